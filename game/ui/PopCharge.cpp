#include "game/ui/PopCharge.h"

#include "engine/anim/Ease.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Quad.h"
#include "game/manager/SoundIds.h"
#include "game/Assets.h"
#include "game/Main.h"
#include "game/app/Runtime.h"
#include "game/objects/hud/NumObj.h"
#include "game/util/Touches.h"

namespace petalia {

namespace {

constexpr float kFirstRowY = -88;
constexpr float kBannerColumn = 95;
constexpr float kBannerRow = 30;
constexpr float kOpenSeconds = 0.3;
constexpr int kGoldFrame = 2;
constexpr int kRubyFrame = 3;

std::unique_ptr<engine::MovieClip> clip(const char* prefix) {
    auto made = std::make_unique<engine::MovieClip>(Assets::frames(Assets::getPopup(), prefix));
    made->stop();
    made->setCurrentFrame(0);
    made->alignPivotToCenter();
    return made;
}

std::unique_ptr<engine::Image> picture(const std::string& name) {
    auto image = std::make_unique<engine::Image>(Assets::picture(Assets::getPopup(), name));
    image->alignPivotToCenter();
    return image;
}

}  // namespace

PopCharge::PopCharge(PopChargeActions actions) : _actions(std::move(actions)) {
    setName("popCharge");
    auto dim = std::make_unique<engine::Quad>(2000.0f, 1000.0f, engine::colors::BLACK);
    dim->setPosition(-1000.0f, -500.0f);
    dim->setAlpha(0.3f);
    addChild(std::move(dim));
    addChild(picture("popImage0000"));
    addChild(picture("commonImg0000"))->setTouchable(false);

    for (std::size_t i = 0; i < _rows.size(); ++i) {
        auto row = std::make_unique<engine::Sprite>();
        row->setY(kFirstRowY + ROW_STEP * static_cast<float>(i));
        auto selection = clip("chargeBox");
        selection->setName("chargeBox" + std::to_string(i));
        _boxes[i] = row->addChild(std::move(selection));
        const auto icon = [&](int frame, float x) {
            engine::MovieClip* made = row->addChild(clip("chargeIcon"));
            made->setCurrentFrame(frame);
            made->setX(x);
            made->setTouchable(false);
        };
        const auto number = [&](int value, float x) {
            NumObj* shown = row->addChild(std::make_unique<NumObj>(6, false, "numTxt", 1));
            shown->setNum(value);
            shown->setPosition(x, -9);
            shown->setTouchable(false);
        };
        icon(kRubyFrame, -150);
        number(RATES[i].rubies, -132);
        row->addChild(picture("chargeArrow0000"))->setTouchable(false);
        icon(kGoldFrame, 28);
        number(RATES[i].gold, 46);
        _rows[i] = addChild(std::move(row));
    }
    for (int k = 1; k <= 4; ++k) {
        // Korean banners on the even frames, English on the odd ones.
        const int frame = Main::isKorean() ? 2 * k - 2 : 2 * k - 1;
        auto made = picture("freeBanner000" + std::to_string(frame));
        made->setName("freeBanner" + std::to_string(k));
        made->setPosition(k % 2 == 1 ? -kBannerColumn : kBannerColumn, k <= 2 ? -kBannerRow : kBannerRow);
        made->setVisible(false);
        _banners[static_cast<std::size_t>(k - 1)] = addChild(std::move(made));
    }
    _goldTab = addChild(clip("chargeGold"));
    _goldTab->setName("chargeGold");
    _goldTab->setPosition(-70, -140);
    _freeTab = addChild(clip("chargeFree"));
    _freeTab->setName("chargeFree");
    _freeTab->setPosition(70, -140);
    auto button = [&](const char* up, const char* down, const char* name, float x) {
        auto made = std::make_unique<engine::Button>(Assets::picture(Assets::getPopup(), up), "",
                                                     Assets::picture(Assets::getPopup(), down));
        made->setName(name);
        made->alignPivotToCenter();
        made->setPosition(x, 150);
        return addChild(std::move(made));
    };
    _ok = button("okBtn0000", "okBtn0001", "chargeOk", -70);
    _cancel = button("cancelBtn0000", "cancelBtn0001", "chargeCancel", 70);
    setPosition(400, 240);
    setVisible(false);
}

PopCharge::~PopCharge() = default;

void PopCharge::init(const std::string& type) {
    setTab(type == "free" ? "free" : "gold");
    detachHandlers();
    attachHandlers();
    setScale(0.5f);
    engine::Juggler& juggler = runtime().juggler();
    juggler.removeTweens(this);
    juggler.tween(this, kOpenSeconds, {{"scaleX", 1.0f}, {"scaleY", 1.0f}},
                  engine::TweenOptions().withEase(&engine::Ease::backOut));
    if (_actions.playSound) _actions.playSound(sfx::POPUP_OPEN);
    _open = true;
    setVisible(true);
}

void PopCharge::setTab(const std::string& type) {
    _type = type;
    const bool gold = type == "gold";
    _goldTab->setCurrentFrame(gold ? 0 : 1);
    _freeTab->setCurrentFrame(gold ? 1 : 0);
    for (engine::Sprite* row : _rows) row->setVisible(gold);
    for (engine::Image* banner : _banners) banner->setVisible(!gold);
    select(2);
}

void PopCharge::select(int row) {
    _boxSelect = row;
    for (std::size_t i = 0; i < _boxes.size(); ++i) _boxes[i]->setCurrentFrame(static_cast<int>(i) == row ? 1 : 0);
}

void PopCharge::attachHandlers() {
    const auto onTouch = [this](engine::DisplayObject* target, std::function<void()> then) {
        _listeners.push_back(listenTouchBegan(target, std::move(then)));
    };
    for (std::size_t i = 0; i < _boxes.size(); ++i) onTouch(_boxes[i], [this, i] { select(static_cast<int>(i)); });
    for (int k = 1; k <= 4; ++k) {
        onTouch(banner(k), [this, k] {
            if (_actions.openOfferwall) _actions.openOfferwall(k);
        });
    }
    onTouch(_goldTab, [this] {
        if (_type != "gold") setTab("gold");
    });
    onTouch(_freeTab, [this] {
        if (_type != "free") setTab("free");
    });
    _listeners.push_back(_ok->listen(engine::Event::TRIGGERED, [this](engine::Event&) { confirm(); }));
    _listeners.push_back(_cancel->listen(engine::Event::TRIGGERED, [this](engine::Event&) { close(); }));
}

void PopCharge::detachHandlers() { _listeners.clear(); }

void PopCharge::confirm() {
    if (_type != "gold") {
        close();
        return;
    }
    const Rate& rate = RATES[static_cast<std::size_t>(_boxSelect)];
    const int rubies = _actions.getRuby ? _actions.getRuby() : 0;
    if (rate.rubies > rubies) {
        if (_actions.showMessage) _actions.showMessage("link_rubycharge");
        return;
    }
    if (_actions.exchange) _actions.exchange(_boxSelect + 1);
}

void PopCharge::close() {
    detachHandlers();
    _open = false;
    engine::Juggler& juggler = runtime().juggler();
    juggler.removeTweens(this);
    juggler.tween(this, kOpenSeconds, {{"scaleX", 0.5f}, {"scaleY", 0.5f}},
                  engine::TweenOptions().withEase(&engine::Ease::backIn));
    juggler.delayedCall(
        [this] {
            if (!_open) setVisible(false);
        },
        kOpenSeconds, lifeWatch());
    if (_type == "free" && _actions.refreshRuby) _actions.refreshRuby();
    if (_actions.playSound) _actions.playSound(sfx::POPUP_CLOSE);
}

}  // namespace petalia
