#include "game/objects/hud/InterLow.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/anim/Ease.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/event/TouchEvent.h"
#include "game/Assets.h"
#include "game/Main.h"
#include "game/app/Runtime.h"
#include "game/objects/hud/MgrObj.h"
#include "game/objects/hud/NumObj.h"

namespace petalia {

namespace {

// Where "interLow0000" leaves room for its pieces, in points from its top-left corner; a
// number's point is the top-left of its leftmost place. The clock's colon is drawn into the
// picture between the minutes and the seconds.
constexpr float kLevelX = 10, kLevelY = 17;
constexpr float kGoldIconX = 208, kGoldIconY = 20;
constexpr float kGoldX = 226, kGoldY = 10;
constexpr float kRubyIconX = 358, kRubyIconY = 20;
constexpr float kRubyX = 376, kRubyY = 10;
constexpr float kClockIconX = 498, kClockIconY = 20;
constexpr float kMinutesX = 518, kMinutesY = 10;
constexpr float kSecondsX = 540, kSecondsY = 10;
constexpr float kRightButtonX = 770;  // back, pause or settings
// The bar's buttons rest on the stage's bottom edge, so none of their picture falls off it.
constexpr float kBarHeight = 40;
constexpr float kRubyBoxX = 338, kClockBoxX = 478, kBoxTop = 4;
// The bars show through the picture's two windows; a bar's origin is its vertical middle.
constexpr float kBarX = 55, kExpBarY = 13, kPopBarY = 29;
// Play stands left of settings; information left of back.
constexpr float kPlayX = 676, kInfoX = 700;
// The icon board is a slim strip resting on the bar's top edge in the floor's lower right
// corner, right of the counter and above the play and settings buttons, so the counter, the
// phone and the mat (and their markers) stay in view and within reach.
constexpr float kBoardX = 628, kPanelY = -35, kIconLeft = 2, kIconTop = -32;
constexpr float kIconSize = 42;
// The view selector stands above the strip's right end, its menu rising from there.
constexpr float kSelectorX = 52, kSelectorY = -119;
constexpr float kPressedGrowth = 1.2F;
constexpr double kBoardSlide = 0.5;

// The frames here are variants by language or state, not an animation, so the clip is stopped and
// waits for setCurrentFrame().
std::unique_ptr<engine::MovieClip> stillClip(const std::string& prefix) {
    auto clip = std::make_unique<engine::MovieClip>(Assets::frames(Assets::getAtlas(), prefix));
    clip->stop();
    return clip;
}

// Turns a display object about its visible middle and puts that middle at (x, y).
void centreOn(engine::DisplayObject& object, float x, float y) {
    // Bounds are taken in the object's own coordinates, so they do not depend on where it stands.
    // A picture 40 by 30 with its corner at 0 gets the pivot (20, 15), and a later setScale() then
    // grows it evenly around (x, y).
    const engine::Rectangle bounds = object.getBounds(&object);
    object.setPivot(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    object.setPosition(x, y);
}

}  // namespace

InterLow::InterLow(InterLowActions actions) : _actions(std::move(actions)) {
    engine::TextureAtlas& atlas = Assets::getAtlas();
    _expBar = addChild(std::make_unique<BigBar>(0));
    _expBar->setPosition(kBarX, kExpBarY);
    _popBar = addChild(std::make_unique<BigBar>(1));
    _popBar->setPosition(kBarX, kPopBarY);
    addChild(std::make_unique<engine::Image>(Assets::picture(atlas, "interLow0000")))->setTouchable(false);
    // The ruby and clock boxes show only with their numbers; the clock's box draws its colon.
    const auto box = [&](const char* name, float x) {
        engine::Image* picture = addChild(std::make_unique<engine::Image>(Assets::picture(atlas, name)));
        picture->setPosition(x, kBoxTop);
        picture->setTouchable(false);
        return picture;
    };
    _rubyBox = box("rubyBox0000", kRubyBoxX);
    _clockBox = box("clockBox0000", kClockBoxX);

    _rubyIcon = addChild(stillClip("iconRuby"));
    _rubyIcon->setPosition(kRubyIconX, kRubyIconY);
    _rubyIcon->setTouchable(false);
    _goldIcon = addChild(stillClip("iconGold"));
    _goldIcon->setName("iconGold");
    _goldIcon->setPosition(kGoldIconX, kGoldIconY);
    _goldIcon->addEventListener(engine::TouchEvent::TOUCH, [this](engine::Event& event) {
        auto& touch = static_cast<engine::TouchEvent&>(event);
        if (_mode != "shop" || touch.getTouch(_goldIcon, engine::TouchPhase::BEGAN) == nullptr) return;
        if (_actions.showPopup) _actions.showPopup("gold");
    });
    _clockIcon = addChild(stillClip("iconClock"));
    _clockIcon->setPosition(kClockIconX, kClockIconY);
    _clockIcon->setTouchable(false);

    _levelNum = addChild(std::make_unique<NumObj>(2, false, "numILv"));
    _levelNum->setPosition(kLevelX, kLevelY);
    _rubyNum = addChild(std::make_unique<NumObj>(5, false));
    _rubyNum->setPosition(kRubyX, kRubyY);
    _goldNum = addChild(std::make_unique<NumObj>(7, false));
    _goldNum->setPosition(kGoldX, kGoldY);
    _minNum = addChild(std::make_unique<NumObj>(1, false));
    _minNum->setPosition(kMinutesX, kMinutesY);
    _secNum = addChild(std::make_unique<NumObj>(2, true));
    _secNum->setPosition(kSecondsX, kSecondsY);

    _backBtn = addButton("backBtn", "backBtn0000", "backBtn0001", kRightButtonX);
    _backBtn->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { call(_actions.backHome); });
    _pauseBtn = addButton("pauseBtn", "pauseBtn0000", "pauseBtn0001", kRightButtonX);
    _pauseBtn->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { call(_actions.pauseGame); });
    _setupBtn = addButton("setupBtn", "setupBtn0000", "setupBtn0001", kRightButtonX);
    _setupBtn->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) {
        if (_actions.showPopup) _actions.showPopup("setup");
    });
    _infoBtn = addButton("infoBtn", "infoBtn0000", "infoBtn0000", kInfoX);
    growWhilePressed(_infoBtn);
    _infoBtn->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { call(_actions.showPopManage); });
    _playBtn = addButton("playBtn", "playBtn0000", "playBtn0000", kPlayX);
    growWhilePressed(_playBtn);
    _playBtn->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { call(_actions.saveEndShop); });

    auto board = std::make_unique<engine::Sprite>();
    board->setName("iconBoard");
    board->setPosition(kBoardX, BOARD_HIDDEN_Y);
    board->setVisible(false);
    engine::Image* panel = board->addChild(std::make_unique<engine::Image>(Assets::picture(atlas, "iconPan0000")));
    panel->setY(kPanelY);
    panel->setTouchable(false);
    _board = addChild(std::move(board));
    _rankIcon = addIcon(*_board, "rankIcon", "rankIcon", [this] {
        if (_actions.showPopup) _actions.showPopup("rank");
    });
    _inviteIcon = addIcon(*_board, "inviteIcon", "inviteIcon", [this] { invite(); });
    _freeIcon = addIcon(*_board, "freeIcon", "freeIcon", [this] {
        if (_actions.showPopup) _actions.showPopup("free");
    });
    _bbsIcon = addIcon(*_board, "bbsIcon", "bbsIcon", [this] { call(_actions.linkBoard); });
    _plantIcon = addIcon(*_board, "plantBtn", "plantBtn", [this] { call(_actions.showPopManage); });
    _mgrObj = _board->addChild(std::make_unique<MgrObj>([this](const std::string& view) { toggleItem(view); }));
    _mgrObj->setPosition(kSelectorX, kSelectorY);
}

engine::Button* InterLow::addButton(const std::string& name, const std::string& up, const std::string& down,
                                    float centreX) {
    engine::TextureAtlas& atlas = Assets::getAtlas();
    auto button = std::make_unique<engine::Button>(Assets::picture(atlas, up), "", Assets::picture(atlas, down));
    button->setName(name);
    centreOn(*button, centreX, kBarHeight - button->getBounds(button.get()).height / 2);
    button->setVisible(false);
    return addChild(std::move(button));
}

// Play and information show their own picture while pressed and grow instead of shrinking.
void InterLow::growWhilePressed(engine::Button* button) {
    // Both scales are absolute, so repeated presses cannot add up. The lambda holds the bare
    // button pointer, which is valid because the listener belongs to that same button.
    button->addEventListener(engine::TouchEvent::TOUCH, [button](engine::Event& event) {
        auto& touch = static_cast<engine::TouchEvent&>(event);
        if (touch.getTouch(button, engine::TouchPhase::BEGAN) != nullptr) button->setScale(kPressedGrowth);
        if (touch.getTouch(button, engine::TouchPhase::ENDED) != nullptr) button->setScale(1);
    });
}

std::vector<std::pair<const char*, const NumObj*>> InterLow::numbers() const {
    return {{"level", _levelNum}, {"ruby", _rubyNum}, {"gold", _goldNum}, {"min", _minNum}, {"sec", _secNum}};
}

std::vector<std::pair<const char*, const engine::MovieClip*>> InterLow::icons() const {
    return {{"iconRuby", _rubyIcon},   {"iconGold", _goldIcon},     {"iconClock", _clockIcon},
            {"rankIcon", _rankIcon},   {"inviteIcon", _inviteIcon}, {"freeIcon", _freeIcon},
            {"bbsIcon", _bbsIcon},     {"plantBtn", _plantIcon}};
}

// Only y is set here; x comes from alignBoardIcon(). The action is called untested, and an empty
// std::function would throw, so callers pass a lambda that does its own test of the callback.
engine::MovieClip* InterLow::addIcon(engine::DisplayObjectContainer& parent, const std::string& name,
                                     const std::string& frames, std::function<void()> action) {
    engine::MovieClip* icon = parent.addChild(stillClip(frames));
    icon->setName(name);
    icon->setY(kIconTop);
    icon->addEventListener(engine::TouchEvent::TOUCH, [icon, action = std::move(action)](engine::Event& event) {
        if (static_cast<engine::TouchEvent&>(event).getTouch(icon, engine::TouchPhase::BEGAN) != nullptr) action();
    });
    return icon;
}

void InterLow::init() {
    _view = "char";
    _mgrObj->init(_view);
    engine::Juggler& juggler = runtime().juggler();
    juggler.removeTweens(_board);
    _board->setVisible(true);
    // Untouchable while it slides up across the play and settings buttons: a touch meant for
    // them must not land on a passing icon.
    _board->setTouchable(false);
    _board->setY(BOARD_START_Y);
    juggler.tween(_board, kBoardSlide, {{"y", BOARD_SHOWN_Y}},
                  engine::TweenOptions().withEase(&engine::Ease::circOut).withOnComplete([this] {
                      _board->setTouchable(_mode == "shop");
                  }));
}

// Reverses init(): touches are cut off at once, an open view menu is closed, and the board turns
// invisible only when the slide is over.
void InterLow::hideIconBoard() {
    engine::Juggler& juggler = runtime().juggler();
    juggler.removeTweens(_board);
    // An opening slide may have been cut short, so the board is put at its resting place first and
    // the way down has the same length each time.
    _board->setY(BOARD_SHOWN_Y);
    _board->setTouchable(false);
    _mgrObj->hideMenu();
    // The panel is taller than the bar, so once down it is hidden rather than left over the clock.
    juggler.tween(_board, kBoardSlide, {{"y", BOARD_HIDDEN_Y}},
                  engine::TweenOptions().withEase(&engine::Ease::circIn).withOnComplete([this] { _board->setVisible(false); }));
}

void InterLow::alignBoardIcon(int n) {
    const int gap = n > 1 ? BOARD_SPAN / (n - 1) : 0;
    // Five icons share the strip's width by growing smaller.
    const float scale = std::min(1.0f, static_cast<float>(gap) / kIconSize);
    int k = 0;
    for (engine::MovieClip* icon : {_rankIcon, _inviteIcon, _freeIcon, _bbsIcon, _plantIcon}) {
        if (!icon->visible()) continue;
        icon->setScale(scale);
        icon->setPosition(kIconLeft + static_cast<float>(k * gap), kIconTop + kIconSize * (1 - scale) / 2);
        ++k;
    }
}

void InterLow::mode(const std::string& m) {
    _mode = m;
    const bool boardOpen = _actions.boardOpen && _actions.boardOpen() == "true";
    _bbsIcon->setVisible(boardOpen);
    alignBoardIcon(boardOpen ? 5 : 4);

    const bool korean = Main::isKorean();
    const auto hasEvt = [this](const std::string& type) { return _actions.hasEvt && _actions.hasEvt(type); };
    _rankIcon->setCurrentFrame(korean ? 0 : 1);
    _inviteIcon->setCurrentFrame((korean ? 0 : 2) + (hasEvt("inviteEvt") ? 0 : 1));
    _freeIcon->setCurrentFrame(korean ? 0 : 1);
    _plantIcon->setCurrentFrame(korean ? 0 : 1);
    _bbsIcon->setCurrentFrame((korean ? 0 : 2) + (hasEvt("boardEvt") ? 0 : 1));
    engine::TextureAtlas& atlas = Assets::getAtlas();
    const auto picture = Assets::picture(atlas, korean ? "playBtn0000" : "playBtn0001");
    _playBtn->setUpState(picture);
    _playBtn->setDownState(picture);
    const auto info = Assets::picture(atlas, korean ? "infoBtn0000" : "infoBtn0001");
    _infoBtn->setUpState(info);
    _infoBtn->setDownState(info);

    const bool shop = m == "shop";
    const bool game = m == "game";
    const bool visit = m == "friend";
    _rubyBox->setVisible(!game);
    _clockBox->setVisible(game);
    _rubyIcon->setVisible(!game);
    _rubyIcon->setCurrentFrame(shop ? 0 : 1);
    _rubyNum->setVisible(!game);
    _goldIcon->setCurrentFrame(shop ? 0 : 1);
    _goldIcon->setTouchable(shop);
    _clockIcon->setVisible(game);
    _minNum->setVisible(game);
    _secNum->setVisible(game);
    _playBtn->setVisible(shop);
    _setupBtn->setVisible(shop);
    _pauseBtn->setVisible(game && _levelNum->num() > 1);
    _backBtn->setVisible(visit);
    _infoBtn->setVisible(visit);
    if (visit) {
        runtime().juggler().removeTweens(_board);
        _board->setVisible(false);
    } else if (shop) {
        _board->setVisible(true);
        _board->setTouchable(!runtime().juggler().containsTweens(_board));  // once it rests
    }
}

// Reached from the selector's menu. _view is updated before the owner is called, so a callback
// that asks view() gets the new one.
void InterLow::toggleItem(const std::string& type) {
    if (type == _view) return;
    _view = type;
    if (_actions.setBuyObj) _actions.setBuyObj(type);
}

void InterLow::invite() {
    call(_actions.sendInviteMsg);
    const bool event = _actions.hasEvt && _actions.hasEvt("inviteEvt");
    if (!event || !_actions.getInvite || !_actions.getInvite()) return;
    if (_actions.setInvite) _actions.setInvite(false);
    if (_actions.claimInvite) _actions.claimInvite();
}

void InterLow::setLevel(int n) {
    _levelNum->setNum(n);
    // The first day has no pause; a level-up during the day brings it back.
    _pauseBtn->setVisible(_mode == "game" && n > 1);
}
bool InterLow::pauseShown() const { return _pauseBtn->visible(); }

// These reach the digits without a check of range: the widths set in the constructor decide what
// fits, so 12 minutes in the single place would show 2.
void InterLow::setRuby(int n) { _rubyNum->setNum(n); }
void InterLow::setGold(int n) { _goldNum->setNum(n); }
void InterLow::setMin(int n) { _minNum->setNum(n); }
void InterLow::setSec(int n) { _secNum->setNum(n); }

void InterLow::setTimer(int minutes, int seconds) {
    setMin(minutes);
    setSec(seconds);
}

}  // namespace petalia
