/*
 * Runs a small two-state menu: collapsed, with only the arrow showing, or open, with a board and
 * three labels. _open is the state and decides which touches count: the arrow's while collapsed,
 * the labels' while open. A touch on the arrow leads to showMenu(), one on a label to pick(),
 * which tells the owner and then closes through hideMenu(). All movement happens on _content and
 * its children, and running tweens on a piece are removed before it gets a new one.
 */
#include "game/objects/hud/MgrObj.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/anim/Ease.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/event/TouchEvent.h"
#include "game/Assets.h"
#include "game/Main.h"
#include "game/app/Runtime.h"

namespace petalia {

namespace {

// The menu's board stands behind the labels from the arrow's top-left corner.
constexpr float kBoardX = -10, kBoardY = 0;
constexpr float kLabelY = 14;
constexpr std::array<const char*, 3> kLabelFrames = {"cText", "dText", "pText"};
// Each further label starts lower and takes longer, so they arrive one after the other. The third
// rests at 14 + 2 * 65 = 144, starts at 244 and needs 0.5 seconds.
constexpr std::array<float, 3> kLabelDrop = {50, 70, 100};
constexpr std::array<double, 3> kLabelSlide = {0.3, 0.4, 0.5};
constexpr double kRiseSeconds = 0.2;
constexpr double kArrowDropSeconds = 0.25;
constexpr float kArrowDrop = 30;
constexpr int kEnglishFrames = 3;

// A name that is not in VIEWS counts as index 0, so the arrow still gets a usable frame.
int viewIndex(const std::string& view) {
    const auto found = std::find(MgrObj::VIEWS.begin(), MgrObj::VIEWS.end(), view);
    return found == MgrObj::VIEWS.end() ? 0 : static_cast<int>(found - MgrObj::VIEWS.begin());
}

std::unique_ptr<engine::MovieClip> stillClip(const char* prefix) {
    auto clip = std::make_unique<engine::MovieClip>(Assets::frames(Assets::getAtlas(), prefix));
    clip->stop();
    return clip;
}

// The cast is unchecked, so this may be called only from listeners for TouchEvent::TOUCH.
bool began(engine::Event& event, engine::DisplayObject* target) {
    return static_cast<engine::TouchEvent&>(event).getTouch(target, engine::TouchPhase::BEGAN) != nullptr;
}

}  // namespace

MgrObj::MgrObj(std::function<void(const std::string& view)> choose) : _choose(std::move(choose)) {
    _content = addChild(std::make_unique<engine::Sprite>());
    _board = _content->addChild(std::make_unique<engine::Image>(Assets::picture(Assets::getAtlas(), "pBoard0000")));
    _board->setPosition(kBoardX, kBoardY);
    _board->setTouchable(false);
    _board->setVisible(false);
    for (std::size_t k = 0; k < _labels.size(); ++k) {
        engine::MovieClip* label = _content->addChild(stillClip(kLabelFrames[k]));
        label->setName(kLabelFrames[k]);
        label->setPosition(0, kLabelY + LABEL_GAP * static_cast<float>(k));
        label->setVisible(false);
        // Copied into a string that the lambda keeps, because pick() passes it on by reference.
        const std::string view = VIEWS[k];
        label->addEventListener(engine::TouchEvent::TOUCH, [this, label, view](engine::Event& event) {
            if (_open && began(event, label)) pick(view);
        });
        _labels[k] = label;
    }
    _arrow = _content->addChild(stillClip("pArrow"));
    _arrow->setName("pArrow");
    _arrow->addEventListener(engine::TouchEvent::TOUCH, [this](engine::Event& event) {
        if (!_open && began(event, _arrow)) showMenu();
    });
}

// For "deco" this gives 1 in Korean and 1 + 3 = 4 otherwise.
int MgrObj::arrowFrame() const { return viewIndex(_view) + (Main::isKorean() ? 0 : kEnglishFrames); }

void MgrObj::showArrow() {
    const int frame = arrowFrame();
    // If the atlas holds fewer arrow frames than expected, the arrow keeps the frame it has.
    if (frame < _arrow->totalFrames()) _arrow->setCurrentFrame(frame);
    _arrow->setVisible(true);
}

// Jumps to the collapsed state without a slide, whatever was running, and does not call _choose.
// The labels' language is chosen only here, so a change of language needs another init().
void MgrObj::init(const std::string& view) {
    engine::Juggler& juggler = runtime().juggler();
    juggler.removeTweens(_content);
    juggler.removeTweens(_arrow);
    _view = view;
    _open = false;
    _content->setY(0);
    _arrow->setY(0);
    _board->setVisible(false);
    const int language = Main::isKorean() ? 0 : 1;
    for (engine::MovieClip* label : _labels) {
        juggler.removeTweens(label);
        if (language < label->totalFrames()) label->setCurrentFrame(language);
        label->setVisible(false);
    }
    showArrow();
}

void MgrObj::showMenu() {
    engine::Juggler& juggler = runtime().juggler();
    // Set before anything moves, so that the labels take touches while they are still sliding in.
    _open = true;
    _arrow->setVisible(false);
    _board->setVisible(true);
    juggler.removeTweens(_content);
    juggler.tween(_content, kRiseSeconds, {{"y", -RISE}});
    for (std::size_t k = 0; k < _labels.size(); ++k) {
        engine::MovieClip* label = _labels[k];
        const float place = kLabelY + LABEL_GAP * static_cast<float>(k);
        juggler.removeTweens(label);
        label->setY(place + kLabelDrop[k]);
        label->setVisible(true);
        juggler.tween(label, kLabelSlide[k], {{"y", place}}, engine::TweenOptions().withEase(&engine::Ease::backOut));
    }
}

void MgrObj::pick(const std::string& view) {
    // The owner hears of the choice first. _view has to change before hideMenu(), since the
    // arrow's frame is worked out from it there.
    if (_choose) _choose(view);
    _view = view;
    hideMenu();
}

void MgrObj::hideMenu() {
    // Without this early return, a call on a collapsed selector would throw the content up to -140
    // and let it fall again.
    if (!_open) {
        showArrow();
        return;
    }
    engine::Juggler& juggler = runtime().juggler();
    _open = false;
    _board->setVisible(false);
    for (engine::MovieClip* label : _labels) {
        juggler.removeTweens(label);
        label->setVisible(false);
    }
    showArrow();
    juggler.removeTweens(_content);
    // The rise may have been interrupted, so the fall starts from the full height. The arrow
    // begins another 30 above that and takes 0.25 seconds against 0.2, so it settles just after
    // the content.
    _content->setY(-RISE);
    juggler.tween(_content, kRiseSeconds, {{"y", 0.0F}}, engine::TweenOptions().withEase(&engine::Ease::backOut));
    juggler.removeTweens(_arrow);
    _arrow->setY(-kArrowDrop);
    juggler.tween(_arrow, kArrowDropSeconds, {{"y", 0.0F}}, engine::TweenOptions().withEase(&engine::Ease::backOut));
}

}  // namespace petalia
