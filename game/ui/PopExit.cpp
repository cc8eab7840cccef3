#include "game/ui/PopExit.h"

#include <memory>

#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/event/TouchEvent.h"
#include "game/Assets.h"
#include "game/Main.h"
#include "game/manager/SoundMgr.h"
#include "game/ui/FormClip.h"
#include "game/util/Touches.h"

namespace petalia {

namespace {

std::unique_ptr<engine::Image> bitmap(const char* name) {
    auto image = std::make_unique<engine::Image>(Assets::getTexture(name));
    image->alignPivotToCenter();
    return image;
}

std::unique_ptr<FormClip> button(const char* frame1, const char* frame2, const char* name) {
    auto clip = std::make_unique<FormClip>(bitmap(frame1), bitmap(frame2));
    clip->setName(name);
    return clip;
}

void playCue(int id) {
    if (SoundMgr::hasInstance()) SoundMgr::getInstance().playCSound(id);
}

}  // namespace

PopExit::PopExit() {
    auto dim = std::make_unique<engine::Quad>(3000.0f, 2000.0f, engine::colors::BLACK);
    dim->setPosition(-1500.0f, -1000.0f);
    dim->setAlpha(DIM_ALPHA);
    addChild(std::move(dim));
    _board = addChild(std::make_unique<engine::Image>(Assets::getTexture("exitBg0006")));
    _text = addChild(std::make_unique<engine::TextField>(440.0f, 120.0f, "", "Nanum", 20.0f, 0x5A3E36, true));
    _text->setTouchable(false);
    _text->setPivot(220.0f, 60.0f);
    _ok = addChild(button("exitOk0001", "exitOk0002", "exitOk"));
    _cancel = addChild(button("exitCancel0001", "exitCancel0002", "exitCancel"));
    setVisible(false);
}

PopExit::~PopExit() = default;

void PopExit::init() {
    if (_open) {
        close();
    } else {
        open();
    }
}

void PopExit::exitFunc() {
    if (_main != nullptr) _main->exitApp();
}

void PopExit::open() {
    engine::Stage* onStage = stage();
    const float screenWidth = onStage != nullptr ? static_cast<float>(onStage->fullScreenWidth()) : 800.0f;
    const float screenHeight = onStage != nullptr ? static_cast<float>(onStage->fullScreenHeight()) : 480.0f;
    _portrait = screenWidth < screenHeight;
    _board->setTexture(Assets::getTexture(_portrait ? "exitBg0005" : "exitBg0006"));
    _board->readjustSize();
    _board->alignPivotToCenter();
    float scale = 1.0f;
    if (_portrait) {
        // The buttons' pictures are wider than the portrait board leaves room for at ±150.
        _ok->setPosition(-150.0f, 280.0f);
        _cancel->setPosition(150.0f, 280.0f);
        _ok->setScale(PORTRAIT_BUTTON_SCALE);
        _cancel->setScale(PORTRAIT_BUTTON_SCALE);
        _text->setPosition(0.0f, 0.0f);
        scale = screenWidth / 480.0f;
    } else {
        // Without the advertising rectangle between them, the buttons sit under the message.
        _ok->setPosition(-150.0f, 110.0f);
        _cancel->setPosition(150.0f, 110.0f);
        _ok->setScale(1.0f);
        _cancel->setScale(1.0f);
        _text->setPosition(0.0f, -30.0f);
        scale = screenHeight / 480.0f;
    }
    _text->setText(Main::isKorean() ? "오늘도 꽃집에 와 주셔서 고마워요!\n다음에 또 만나요." : "Thank you for minding the shop today!\nSee you soon.");
    setScale(scale);
    const int captions = Main::isKorean() ? 1 : 2;
    _ok->gotoAndStop(captions);
    _cancel->gotoAndStop(captions);
    if (_main != nullptr) _main->touchableGame(false);
    if (_okListener == 0) _okListener = onTouchEnded(_ok, [this] { exitFunc(); });
    if (_cancelListener == 0) {
        _cancelListener = onTouchEnded(_cancel, [this] {
            playCue(SoundMgr::C_CLICK);
            close();
        });
    }
    _open = true;
    setVisible(true);
    playCue(SoundMgr::C_WARN);
}

void PopExit::close() {
    if (_okListener != 0) _ok->removeEventListener(_okListener);
    if (_cancelListener != 0) _cancel->removeEventListener(_cancelListener);
    _okListener = _cancelListener = 0;
    if (_main != nullptr) _main->touchableGame(true);
    _open = false;
    setVisible(false);
}

}  // namespace petalia
