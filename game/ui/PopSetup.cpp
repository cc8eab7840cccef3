#include "game/ui/PopSetup.h"

#include <algorithm>
#include <utility>

#include "engine/anim/Juggler.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "engine/platform/Log.h"
#include "engine/platform/PixelImage.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/texture/Texture.h"
#include "game/Assets.h"
#include "game/Main.h"
#include "game/app/Runtime.h"
#include "game/manager/SoundMgr.h"
#include "game/ui/PopMsgCatalogue.h"
#include "game/ui/PopupKit.h"
#include "game/util/KestoUtil.h"
#include "game/util/Touches.h"

namespace petalia {
namespace {

// Stage points: the popup covers the stage from its origin and stretches about its centre.
constexpr float kCentreX = 400, kCentreY = 240;
constexpr float kBoardY = 256, kTitleY = 44;
constexpr float kBackX = 24, kBackY = 18;
constexpr float kThumbX = 100, kThumbY = 104, kThumbSize = 80;
constexpr float kNoteX = 70, kNoteY = 188, kNoteWidth = 140, kNoteHeight = 34, kNoteSize = 11;
constexpr float kCustnoX = 230, kCustnoY = 104, kCustnoWidth = 300, kCustnoHeight = 32, kCustnoSize = 18;
constexpr float kLabelX = 230, kLabelY = 158;
constexpr float kFieldX = 330, kFieldY = 152, kFieldWidth = 200, kFieldHeight = 38, kFieldSize = 16;
constexpr float kSaveX = 590, kSaveY = 171;
constexpr float kRowLabelX = 230, kRowLabelWidth = 140, kRowLabelHeight = 30, kRowLabelSize = 17;
constexpr float kSoundY = 262, kPushY = 322, kSwitchX = 440;
constexpr float kSideButtonsX = 610;
constexpr double kOpenSeconds = 0.2;
constexpr engine::Color kCustnoBar = 0xb9a3e3;
constexpr engine::Color kWhite = 0xFFFFFF;
constexpr engine::Color kInk = 0x5a3a2a;

const char* languageOf(const char* korean, const char* english) {
    return Main::isKorean() ? korean : english;
}

}  // namespace

PopSetup::PopSetup(PopSetupActions actions, engine::PlatformServices* platform)
    : _actions(std::move(actions)), _platform(platform) {
    setName("PopSetup");
    setVisible(false);
    setPivotX(kCentreX);
    setPivotY(kCentreY);
    setPosition(kCentreX, kCentreY);
    popup::picture(*this, "panImg0000", 0, 0)->setTouchable(true);
    popup::picture(*this, "optionImg0000", kCentreX, kBoardY);
    popup::picture(*this, "optionTxt0000", kCentreX, kTitleY);

    _thumb = popup::picture(*this, "defaultThumb0000", kThumbX, kThumbY);
    _defaultThumb = _thumb->texture();
    _thumb->setName("setupThumb");
    _thumb->setTouchable(true);
    onTouchEnded(_thumb, [this] { pickPicture(); });
    _pictureNote = popup::text(*this, kNoteX, kNoteY, kNoteWidth, kNoteHeight, kNoteSize, kInk);

    auto bar = std::make_unique<engine::Quad>(kCustnoWidth, kCustnoHeight, kCustnoBar);
    bar->setPosition(kCustnoX, kCustnoY);
    bar->setTouchable(false);
    addChild(std::move(bar));
    _custno = popup::text(*this, kCustnoX, kCustnoY, kCustnoWidth, kCustnoHeight, kCustnoSize, kWhite);
    _label = popup::frames(*this, "txtEdit", kLabelX, kLabelY);

    _saveBtn = popup::button(*this, "saveBtn", "saveBtn0000", "", kSaveX, kSaveY, [this] { save(); });
    _soundLabel = popup::text(*this, kRowLabelX, kSoundY - kRowLabelHeight / 2, kRowLabelWidth,
                              kRowLabelHeight, kRowLabelSize, kInk);
    _soundBtn =
        popup::button(*this, "soundBtn", "onoffBtn0000", "", kSwitchX, kSoundY, [this] { switchSound(); });
    _pushLabel = popup::text(*this, kRowLabelX, kPushY - kRowLabelHeight / 2, kRowLabelWidth, kRowLabelHeight,
                             kRowLabelSize, kInk);
    _pushBtn =
        popup::button(*this, "pushBtn", "onoffBtn0000", "", kSwitchX, kPushY, [this] { switchPush(); });
    _resetBtn =
        popup::button(*this, "resetBtn", "resetBtn0000", "", kSideButtonsX, kSoundY, [this] { reset(); });
    _howtoBtn =
        popup::button(*this, "howtoBtn", "howtoBtn0000", "", kSideButtonsX, kPushY, [this] { howto(); });
    _backBtn = popup::button(*this, "setupBackBtn", "backBtn0000", "backBtn0001", kBackX, kBackY,
                             [this] { back(); });

    if (_platform != nullptr) {
        engine::TextInput& field = _platform->textInput();
        field.setOnFocusIn([this] {
            // A focused field starts empty, hint or old nickname alike.
            if (_open && _platform != nullptr) _platform->textInput().setText("");
        });
    }
}

PopSetup::~PopSetup() {
    if (_platform != nullptr) {
        engine::TextInput& field = _platform->textInput();
        field.setOnFocusIn({});
        if (_open) field.hide();
    }
}

std::string PopSetup::fieldText() const {
    return _platform != nullptr ? _platform->textInput().text() : std::string();
}

void PopSetup::init() {
    _open = true;
    popup::open(*this, popup::Grow::Vertical, kOpenSeconds);
    // The field is laid over the screen once the popup has stretched open.
    if (engine::Juggler* tweens = popup::juggler()) {
        if (_fieldCall != 0) tweens->removeByID(_fieldCall);
        _fieldCall = tweens->delayedCall(
            [this] {
                _fieldCall = 0;
                if (_open) showField();
            },
            kOpenSeconds, lifeWatch());
    } else {
        showField();
    }
    requestPicture();
    _custno->setText((Main::isKorean() ? "고객번호 " : "No. ") +
                     (_actions.custno ? _actions.custno() : std::string()));
    const std::string nick = _actions.nick ? _actions.nick() : std::string();
    if (_platform != nullptr)
        _platform->textInput().setText(nick.empty() ? languageOf(KOREAN_HINT, ENGLISH_HINT) : nick);
    _label->setCurrentFrame(Main::isKorean() ? 0 : 1);
    _soundLabel->setText(languageOf("사운드", "Sound"));
    _pushLabel->setText(languageOf("알림", "Push"));
    _pictureNote->setText(
        languageOf("사진을 누르거나\n창에 끌어다 놓으세요", "Tap, or drop a\npicture on the window"));
    if (const auto* atlas = popup::atlas()) {
        const bool soundOn = SoundMgr::hasInstance() && SoundMgr::getInstance().volume() == 1;
        _soundBtn->setUpState(Assets::picture(*atlas, soundOn ? "onoffBtn0000" : "onoffBtn0001"));
        const bool pushOn = _actions.pushActive && _actions.pushActive() == "1";
        _pushBtn->setUpState(Assets::picture(*atlas, pushOn ? "onoffBtn0000" : "onoffBtn0001"));
    }
    popup::playCSound(SoundMgr::C_POP_OPEN);
}

void PopSetup::showField() {
    if (_platform == nullptr) return;
    engine::TextInputLayout layout;
    layout.x = kFieldX;
    layout.y = kFieldY;
    layout.width = kFieldWidth;
    layout.height = kFieldHeight;
    layout.fontName = "Nanum";
    layout.fontSize = kFieldSize;
    layout.bold = true;
    layout.color = engine::colors::WHITE;
    layout.centered = true;
    layout.maxChars = NICK_CHARS;
    _platform->textInput().show(layout);
}

void PopSetup::hideField() {
    if (_platform != nullptr) _platform->textInput().hide();
}

void PopSetup::save() {
    if (!isOpen()) return;
    const std::string text = fieldText();
    if (KestoUtil::h_check(text) == KestoUtil::NICK_BAD) {
        hideField();
        if (_actions.showPopup) _actions.showPopup("non_special", ShowNickField([this] { showField(); }));
        return;
    }
    if (_actions.nick && text != _actions.nick()) {
        if (_actions.setNick) _actions.setNick(text);
        popup::playCSound(SoundMgr::C_CLICK);
    }
}

void PopSetup::back() {
    if (!isOpen()) return;
    if (!_actions.nick || _actions.nick().empty()) {
        hideField();
        if (_actions.showPopup) _actions.showPopup("inputNick", ShowNickField([this] { showField(); }));
        return;
    }
    popup::playCSound(SoundMgr::C_CLICK);
    closePopup();
    if (_actions.level && _actions.level() == 1 && _actions.startFirstDay) _actions.startFirstDay();
}

void PopSetup::switchSound() {
    if (!isOpen() || !SoundMgr::hasInstance()) return;
    SoundMgr& sound = SoundMgr::getInstance();
    sound.setVolume(sound.volume() == 1 ? 0 : 1);
    sound.saveVolume();
    if (const auto* atlas = popup::atlas()) {
        _soundBtn->setUpState(Assets::picture(*atlas, sound.volume() == 1 ? "onoffBtn0000" : "onoffBtn0001"));
    }
    popup::playCSound(SoundMgr::C_CLICK);
}

void PopSetup::switchPush() {
    if (!isOpen()) return;
    popup::playCSound(SoundMgr::C_CLICK);
    const bool on = !(_actions.pushActive && _actions.pushActive() == "1");
    if (_actions.setPush) _actions.setPush(on);
    if (const auto* atlas = popup::atlas())
        _pushBtn->setUpState(Assets::picture(*atlas, on ? "onoffBtn0000" : "onoffBtn0001"));
}

void PopSetup::reset() {
    if (!isOpen()) return;
    popup::playCSound(SoundMgr::C_CLICK);
    hideField();
    if (_actions.showPopup) _actions.showPopup("reset", ShowNickField([this] { showField(); }));
}

void PopSetup::howto() {
    if (!isOpen()) return;
    popup::playCSound(SoundMgr::C_CLICK);
    closePopup();
    if (_actions.showHowto) _actions.showHowto();
}

void PopSetup::closePopup() {
    _open = false;
    if (_fieldCall != 0) {
        if (engine::Juggler* tweens = popup::juggler()) tweens->removeByID(_fieldCall);
        _fieldCall = 0;
    }
    hideField();
    popup::close(*this, popup::Grow::Vertical, kOpenSeconds);
}

void PopSetup::destroy() {
    _open = false;
    hideField();
    setVisible(false);
}

// --- the profile picture ----------------------------------------------------------------------

engine::PixelImage PopSetup::profileSquare(const engine::PixelImage& photo) {
    if (photo.empty()) return {};
    const int shorter = std::min(photo.width, photo.height);
    // The shorter side becomes 60; the longer one in proportion, rounded down.
    const auto along = [&](int side) {
        return static_cast<int>(static_cast<long long>(side) * PICTURE_SHORT_SIDE / shorter);
    };
    const engine::PixelImage scaled = photo.scaled(along(photo.width), along(photo.height));
    return scaled.cropped((scaled.width - PICTURE_SIDE) / 2, (scaled.height - PICTURE_SIDE) / 2, PICTURE_SIDE,
                          PICTURE_SIDE);
}

void PopSetup::pickPicture() {
    if (!isOpen() || _platform == nullptr) return;
    popup::playCSound(SoundMgr::C_CLICK);
    if (!_platform->hasPhotoLibrary()) return;
    _platform->pickPhoto(PICK_MAX_SIDE, engine::whileAlive(lifeWatch(), [this](std::optional<engine::PixelImage> photo) {
        if (photo) takePicture(*photo);
    }));
}

void PopSetup::takePicture(const engine::PixelImage& photo) {
    if (_platform == nullptr) return;
    const engine::PixelImage square = profileSquare(photo);
    auto jpeg = _platform->imageCodec().encodeJpeg(square, PICTURE_QUALITY);
    if (!jpeg) {
        _platform->showToast(languageOf("사진을 읽을 수 없습니다.", "That picture cannot be read."));
        return;
    }
    if (!_actions.uploadPicture) return;
    _pictureState = "uploading";
    _actions.uploadPicture(std::move(*jpeg), engine::whileAlive(lifeWatch(), [this](bool stored) {
        if (stored) {
            requestPicture();
            return;
        }
        _pictureState = "refused";
        if (_platform != nullptr) {
            _platform->showToast(languageOf("서버가 사진을 받지 않았습니다. 다른 사진을 골라 주세요.",
                                            "The server did not take the picture. Please pick another one."));
        }
    }));
}

void PopSetup::requestPicture() {
    if (!_actions.loadPicture) return;
    _actions.loadPicture(engine::whileAlive(lifeWatch(), [this](std::optional<engine::PixelImage> picture) {
        // A picture that cannot be fetched leaves the one shown.
        if (!picture || picture->empty() || !hasRuntime()) return;
        auto source = runtime().graphics.createTexture(picture->width, picture->height, picture->rgba, "profile");
        if (!source) return;
        _thumb->setTexture(engine::Texture::fromSource(std::move(source)));
        _thumb->setWidth(kThumbSize);
        _thumb->setHeight(kThumbSize);
        _pictureState = "server";
    }));
}

nlohmann::json PopSetup::describe() const {
    if (!isOpen()) return nullptr;
    const bool fieldShown = _platform != nullptr && _platform->textInput().isShown();
    return {{"custno", _actions.custno ? _actions.custno() : std::string()},
            {"nick", _actions.nick ? _actions.nick() : std::string()},
            {"field", _platform != nullptr ? _platform->textInput().displayText() : std::string()},
            {"fieldShown", fieldShown},
            {"fieldFocused", _platform != nullptr && _platform->textInput().hasFocus()},
            {"sound", SoundMgr::hasInstance() && SoundMgr::getInstance().volume() == 1},
            {"push", _actions.pushActive ? _actions.pushActive() == "1" : false},
            {"picture", _pictureState}};
}

}  // namespace petalia
