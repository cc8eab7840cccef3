#pragma once

#include <functional>

namespace engine {
class DisplayObjectContainer;
}  // namespace engine

namespace petalia {

class FloorClip;
class FloorObject;
class ShopDay;

/// What the tutorial asks of the screen that shows the day: which floor objects answer a
/// touch, and delayed calls that belong to the screen's day.
class TutorialStage {
public:
    virtual ~TutorialStage() = default;
    /// No floor object answers a touch.
    virtual void clearTouches() = 0;
    /// `object` answers a touch as on any day: it is queued for the shopkeeper.
    virtual void allowTouch(FloorObject& object) = 0;
    /// Runs `call` after `seconds`, unless the screen drops its day's calls (or goes) first.
    virtual void later(std::function<void()> call, double seconds) = 0;
};

/// The guided first day of a level-1 player's own shop: the clock stands at 0:00, no customer
/// comes by the clock, and an arrow points at the one object that may be touched next, step by
/// step from spraying a bouquet to serving the day's one customer.
///
/// The day's model keeps `tutoFlag` (customers and plants behave differently while it runs);
/// the steps, the arrow and the one touchable object are kept here.
class Tutorial {
public:
    static constexpr int LAST_STEP = 16;

    /// Both must outlive the tutorial.
    Tutorial(ShopDay& day, TutorialStage& stage);
    ~Tutorial();
    Tutorial(const Tutorial&) = delete;
    Tutorial& operator=(const Tutorial&) = delete;

    /// Puts the arrow (hidden, not touchable) into `layer`, over what is there already. Once,
    /// after the day is set up and before `chkTutorial`.
    void drawArrow(engine::DisplayObjectContainer& layer);

    /// Sets the tutorial up for a level-1 player's own shop, or switches it off on a visit or
    /// from level 2.
    void chkTutorial(bool visiting);
    /// The day has started: the first step is prepared half a second later.
    void dayStarted();
    /// The shopkeeper arrived somewhere, or the tutorial's customer ordered: the next step
    /// (once per step, and only while the tutorial runs).
    void completeTuto();

    /// The current step, 0 to LAST_STEP.
    [[nodiscard]] int tutoStep() const { return _tutoStep; }
    /// The pointer over the floor (null before `drawArrow`).
    [[nodiscard]] const FloorClip* arrow() const { return _arrow; }
    /// The one object that may be touched now: null between steps and in steps without one.
    [[nodiscard]] FloorObject* target() const { return _target; }
    /// What the current step points at ("tool", "bucket", "pot", "table", "counter"), or null.
    [[nodiscard]] const char* targetKind() const;
    /// The tool's item when the current step points at a tool, else 0.
    [[nodiscard]] int tool() const;

private:
    /// Prepares the current step: its forced request, its arrow and its one touchable object.
    void setTutorial();
    /// Hides the arrow and takes every touch away until the step is prepared after `seconds`.
    void setTutorialLater(double seconds);

    ShopDay& _day;
    TutorialStage& _stage;
    FloorClip* _arrow = nullptr;
    int _tutoStep = 0;
    FloorObject* _target = nullptr;
};

}  // namespace petalia
