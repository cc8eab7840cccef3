#include "game/ui/PopTerms.h"

#include <memory>
#include <numbers>

#include "engine/anim/Juggler.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "engine/event/TouchEvent.h"
#include "engine/platform/Log.h"
#include "game/Assets.h"
#include "game/Main.h"
#include "game/app/Runtime.h"
#include "game/ui/FormClip.h"
#include "game/ui/ScrollText.h"
#include "game/util/Touches.h"

namespace petalia {

namespace {

constexpr engine::Color kBackdrop = 0xFCEFE6;
constexpr engine::Color kInk = 0x5A3E36;
constexpr engine::Color kFrame = 0xE3B7A8;
constexpr engine::Color kTicked = 0x7CC6A4;
constexpr engine::Color kActive = 0xF08A9B;
constexpr engine::Color kInactive = 0xC9BFBB;
constexpr float kBox = 26.0f;

std::unique_ptr<engine::TextField> label(float width, float height, std::string text, float size, bool bold,
                                         engine::Color color = kInk) {
    auto field = std::make_unique<engine::TextField>(width, height, std::move(text), "Nanum", size, color, bold);
    field->setTouchable(false);
    return field;
}

/// A box with a frame; with `tick` filled and carrying a white tick.
std::unique_ptr<engine::Sprite> tickBox(bool tick) {
    auto box = std::make_unique<engine::Sprite>();
    box->addChild(std::make_unique<engine::Quad>(kBox, kBox, tick ? kTicked : kFrame));
    auto inside = std::make_unique<engine::Quad>(kBox - 4, kBox - 4, tick ? kTicked : 0xFFFFFF);
    inside->setPosition(2, 2);
    box->addChild(std::move(inside));
    if (tick) {
        auto shortArm = std::make_unique<engine::Quad>(9, 4, 0xFFFFFF);
        shortArm->setPosition(6, 12);
        shortArm->setRotation(std::numbers::pi_v<float> / 4);
        box->addChild(std::move(shortArm));
        auto longArm = std::make_unique<engine::Quad>(16, 4, 0xFFFFFF);
        longArm->setPosition(9, 18);
        longArm->setRotation(-std::numbers::pi_v<float> / 4);
        box->addChild(std::move(longArm));
    }
    return box;
}

std::unique_ptr<engine::Sprite> okFace(bool active) {
    auto face = std::make_unique<engine::Sprite>();
    face->addChild(std::make_unique<engine::Quad>(140, 40, active ? kActive : kInactive));
    face->addChild(label(140, 40, Main::isKorean() ? "확인" : "OK", 18, true, 0xFFFFFF));
    return face;
}

}  // namespace

PopTerms::PopTerms(Main& main, engine::FontEngine& fonts) : _main(main), _fonts(fonts) { setVisible(false); }

PopTerms::~PopTerms() = default;

void PopTerms::init() {
    // A marker cut short by a crash is no record of consent: ask again.
    if (runtime().storage.readRecord(MARKER_FILE).status == engine::RecordStatus::Ok) {
        _main.initGame();
        return;
    }
    build();
    setVisible(true);
}

void PopTerms::layout(int width, int height) {
    setScaleX(static_cast<float>(width) / DESIGN_WIDTH);
    setScaleY(static_cast<float>(height) / DESIGN_HEIGHT);
}

void PopTerms::build() {
    if (_form != nullptr) return;
    const bool ko = Main::isKorean();
    _form = addChild(std::make_unique<engine::Sprite>());
    _form->addChild(std::make_unique<engine::Quad>(DESIGN_WIDTH, DESIGN_HEIGHT, kBackdrop));
    auto heading = label(DESIGN_WIDTH, 40, ko ? "페탈리아를 시작하기 전에 약관에 동의해 주세요"
                                              : "Please agree to the terms before you start Petalia",
                         17, true);
    heading->setPosition(0, 8);
    _form->addChild(std::move(heading));

    const auto column = [&](float x, const char* title, const char* resource, const char* agree, const char* name) {
        auto caption = label(370, 22, title, 13, true);
        caption->setHAlign(engine::HAlign::LEFT);
        caption->setPosition(x, 48);
        _form->addChild(std::move(caption));
        auto frame = std::make_unique<engine::Quad>(374, 314, kFrame);
        frame->setPosition(x - 2, 70);
        frame->setTouchable(false);
        _form->addChild(std::move(frame));
        const std::string text = Assets::create(resource).value_or(std::string());
        auto area = std::make_unique<ScrollText>(370, 310, text, _fonts, 11);
        area->setPosition(x, 72);
        ScrollText* added = _form->addChild(std::move(area));

        auto box = std::make_unique<FormClip>(tickBox(true), tickBox(false));
        box->setName(name);
        box->setPosition(x, 394);
        FormClip* clip = _form->addChild(std::move(box));
        auto agreeLabel = label(330, kBox, agree, 13, false);
        agreeLabel->setHAlign(engine::HAlign::LEFT);
        agreeLabel->setPosition(x + kBox + 8, 394);
        _form->addChild(std::move(agreeLabel));
        return std::pair{added, clip};
    };
    std::tie(_txt1, _chk1) = column(20, ko ? "서비스 이용약관 (필수)" : "Terms of service (required)", "TermsText",
                                    ko ? "이용약관에 동의합니다" : "I agree to the terms of service", "chk1");
    std::tie(_txt2, _chk2) = column(410, ko ? "개인정보 처리방침 (필수)" : "Privacy policy (required)", "PrivacyText",
                                    ko ? "개인정보 처리방침에 동의합니다" : "I agree to the privacy policy", "chk2");

    auto ok = std::make_unique<FormClip>(okFace(true), okFace(false));
    ok->setName("okBtn");
    ok->setPosition(330, 432);
    _okBtn = _form->addChild(std::move(ok));

    // Consent is given, never assumed: both boxes start unticked and OK inactive.
    _chk1->gotoAndStop(UNTICKED);
    _chk2->gotoAndStop(UNTICKED);
    _okBtn->gotoAndStop(INACTIVE);
    onTouchEnded(_chk1, [this] { onBox(_chk1, _chk2); });
    onTouchEnded(_chk2, [this] { onBox(_chk2, _chk1); });
    onTouchEnded(_okBtn, [this] { onOk(); });
}

void PopTerms::onBox(FormClip* box, FormClip* other) {
    if (box->currentFrame() == TICKED) {
        box->gotoAndStop(UNTICKED);
        _okBtn->gotoAndStop(INACTIVE);
        return;
    }
    box->gotoAndStop(TICKED);
    if (other->currentFrame() == TICKED) _okBtn->gotoAndStop(ACTIVE);
}

void PopTerms::onOk() {
    if (_chk1->currentFrame() != TICKED || _chk2->currentFrame() != TICKED) return;
    _main.initGame();
    close();
}

void PopTerms::close() {
    // A marker that cannot be written only means the form comes back at the next start.
    if (!runtime().storage.writeRecord(MARKER_FILE, "1")) engine::debugLog("the consent marker cannot be written");
    setVisible(false);
    _chk1 = _chk2 = _okBtn = nullptr;
    _txt1 = _txt2 = nullptr;
    // Dropped after this touch has been dispatched: the form's own listener is running now.
    engine::DisplayObject* form = _form;
    _form = nullptr;
    runtime().juggler().delayedCall([this, form] { (void)removeChild(form); }, 0.0, lifeWatch());
}

}  // namespace petalia
