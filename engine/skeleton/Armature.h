#pragma once

#include "engine/anim/Animatable.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/Slot.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::skeleton {

class WorldClock;

/// A skeleton built from skeleton data: bones, slots drawn in slot order as children of this
/// container, and its animation. Made by `Factory::buildArmature`. Nested armatures shown by
/// its slots are owned by it and advance with it.
///
/// Events sent to the armature itself (they do not bubble), each with the animation's name as
/// its `std::string` data, except frame events whose data is the event's name:
/// `LOOP_COMPLETE` after every pass, then `COMPLETE` after the last pass of a finite run,
/// `FRAME_EVENT` when the playhead reaches a keyframe that carries events. They are sent at the
/// end of `advanceTime`, after the new pose is set; listeners may start other animations,
/// take armatures out of their clock, or destroy any armature (the sending one, its host, the
/// clock's owner): the events still queued for a destroyed armature go unsent.
///
/// Poses of animations with bone timelines are worked out once per clock step (1/30 s) and
/// kept in the animation's data: a playhead that lands on a step again copies the bones'
/// matrices, the display indices and the slot placements kept for it. Playheads a hair apart
/// on one step share a kept pose when their bones' local poses enter the matrices alike (the
/// bones then keep the local poses of their own playhead). An armature whose animation (or
/// none) cannot move anything (no bone timeline, at most one display key per slot, no events,
/// nothing starting nested animations) and that nobody listens to is posed once; after that its advances only move the playhead,
/// and a nested one whose own nested armatures (if any) all sleep so too is not even visited: it
/// keeps the time it owes (to its nested armatures as well) and moves its playhead when it or
/// one of them is next asked about or changed.
class Armature : public Sprite, public Animatable {
public:
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view LOOP_COMPLETE = "loopComplete";
    static constexpr std::string_view FRAME_EVENT = "frameEvent";

    /// Builds the bones and empty slots of `armature`, which must belong to `data`;
    /// `Factory` fills in the displays.
    Armature(std::shared_ptr<const SkeletonData> data, const ArmatureData& armature);
    /// Leaves the clock it was added to.
    ~Armature() override;

    [[nodiscard]] const ArmatureData& armatureData() const { return _armature; }
    [[nodiscard]] Animation& animation() { return _animation; }
    [[nodiscard]] const Animation& animation() const { return _animation; }

    /// The bone or slot called `name`, or null (reported as a missing name; probe quietly with
    /// `armatureData().findBone` / `findSlot`). Owned by the armature.
    [[nodiscard]] Bone* getBone(std::string_view name) const;
    [[nodiscard]] Slot* getSlot(std::string_view name) const;
    /// Bones with parents before children; slots in drawing order.
    [[nodiscard]] const std::vector<std::unique_ptr<Bone>>& bones() const { return _bones; }
    [[nodiscard]] const std::vector<std::unique_ptr<Slot>>& slots() const { return _slots; }

    /// Advances the animation by `seconds` (scaled by the animation's time scale), sets the
    /// new pose, advances the nested armatures by the same time, then sends the events.
    /// Zero only refreshes the pose.
    void advanceTime(double seconds) override;

    /// The clock this armature was added to, or null.
    [[nodiscard]] WorldClock* clock() const { return _clock; }

    /// Clock steps per second of animation time at which poses are kept.
    static constexpr double BAKE_STEPS_PER_SECOND = 30.0;

private:
    friend class Animation;
    friend class Bone;
    friend class Factory;
    friend class Slot;
    friend class WorldClock;

    // Hooks of the animation.
    void animationStarted();
    // Called for every pass of every armature: most have nothing to report, and say so inline.
    void keyframesPassed(double from, double to, bool includeEnd) {
        if (_startsChildAnimations || _hasFrameEvents) reportKeyframes(from, to, includeEnd);
    }
    void passFinished(bool last) {
        if (_heard && (hasEventListener(LOOP_COMPLETE) || (last && hasEventListener(COMPLETE)))) queuePassEvents(last);
    }
    void reportKeyframes(double from, double to, bool includeEnd);
    void queuePassEvents(bool last);

    void updatePose();
    /// The kept poses of the step `frame` of `animation` is on, or null off a step.
    [[nodiscard]] BakedStep* bakedStepAt(const AnimationData& animation, double frame) const;
    /// Poses the bones and display keys at `frame`, on `step`: from a kept pose when the
    /// playhead or its bones' poses were met there before. Returns the pose the slots are to be
    /// placed from (kept for it now if need be), or null when the step keeps no more.
    BakedPose* poseStep(BakedStep& step, const AnimationData& animation, double frame);
    [[nodiscard]] bool showsAlike(const BakedPose& pose) const;
    /// Shows the display keys of `pose`; its bones are owed until asked for (`settleBones`).
    void replay(const BakedPose& pose, const AnimationData& animation, double frame);
    void bake(BakedPose& pose) const;
    void poseBones(const AnimationData* animation, double frame);
    void takeSampledPose();
    void sampleLocals(const AnimationData* animation, double frame, std::vector<TransformData>& poses) const;
    void sampleDisplayKeys(const AnimationData* animation, double frame);
    void showDisplayKeys(const AnimationData* animation);
    // Hands a replayed pose to the bones: the kept matrices, and the local poses of the playhead
    // worked out again (rarely needed: only live posing and outside questions ask).
    void settleBones() const {
        if (_owed.globals != nullptr) payOwedPose();
    }
    void payOwedPose() const;
    // Live posing works every bone out afresh, so an owed pose is not paid but forgotten.
    void dropOwedPose();
    // A display index changed from outside: the settled pose no longer holds.
    void poseUnsettled() {
        settle(false);
        _poseHeld = false;
    }
    void settle(bool settled) {
        _poseSettled = settled;
        if (!settled) wake();
    }
    // Whether the pose on show is the pose at `frame` too (see `holdPose`).
    [[nodiscard]] bool poseHolds(double frame) const {
        return _poseHeld && (frame == _poseHeldFrom || (frame > _poseHeldFrom && frame < _poseHeldUntil));
    }
    void holdPose(const AnimationData* animation, double frame);
    // Whether its host may leave it out of its advances (see the class). The host notes it
    // once and passes it by without reading it again until `wake` (its pose unsettled or its
    // listeners changed): that spares a visit to every still part on every advance. A host
    // part (a hand holding still pictures) sleeps once all its parts do.
    [[nodiscard]] bool dormant() const {
        return _poseSettled && !heard() && std::all_of(_nestedAsleep.begin(), _nestedAsleep.end(), [](char asleep) { return asleep != 0; });
    }
    // A sleeping host visits none of its parts: one that wakes wakes the hosts above it too.
    void wake() {
        for (Armature* part = this; part->_host != nullptr; part = part->_host) part->_host->_nestedAsleep[part->_placeInHost] = 0;
    }
    void adopt(Armature& nested);
    // Moves the playhead over the time the host advanced while it was left out, once the host
    // itself has caught up with the time it owes (it owes its parts the same).
    void catchUp() {
        if (_host == nullptr) return;
        if (_host->_host != nullptr) _host->catchUp();
        if (_host->_nestedTime > _hostTime) payTimeOwed();
    }
    void payTimeOwed();
    void listenersChanged(std::string_view type, int delta) override;
    // Asked on every advance: kept up to date as listeners come and go.
    [[nodiscard]] bool heard() const { return _heard; }

    // What every advance reads and writes comes first, close together: a tick goes through a
    // few dozen armatures, and each line of one that it touches is a miss by the next tick.
    const ArmatureData& _armature;
    Animation _animation;
    Armature* _host = nullptr;                 // the armature this one is nested in, if any
    double _hostTime = 0.0;                    // the host's _nestedTime this playhead has caught up with
    double _nestedTime = 0.0;                  // seconds passed to the nested armatures so far
    std::size_t _placeInHost = 0;              // its index in the host's _nested
    bool _heard = false;                       // someone listens for its passes or frame events
    bool _startsChildAnimations = false;       // whether the current animation's display keys start any
    bool _hasFrameEvents = false;              // whether the current animation has event keyframes
    bool _bonesAtRest = false;                 // every bone was last posed at its bind pose
    bool _stillAnimation = true;               // the current animation (or none) moves nothing (see the class)
    bool _poseSettled = false;                 // a still animation's pose is on show
    bool _poseHeld = false;                    // the pose on show holds from _poseHeldFrom until _poseHeldUntil
    double _poseHeldFrom = 0.0;
    double _poseHeldUntil = 0.0;
    struct OwedPose {
        const Matrix* globals = nullptr;  // of a kept pose, parallel to the bones; null when nothing is owed
        const AnimationData* animation = nullptr;
        double frame = 0.0;
    };
    mutable OwedPose _owed;                    // a replayed pose the bones have not taken yet
    std::vector<std::unique_ptr<Slot>> _slots;
    std::vector<std::size_t> _placementStart;  // per slot, where its displays begin in BakedPose::placements
    std::vector<Armature*> _nested;  // every nested armature of the slots' displays, in slot order
    std::vector<char> _nestedAsleep; // parallel to _nested: found dormant and not woken since (bytes: read on every advance)
    std::vector<std::pair<std::string_view, std::string>> _pendingEvents;
    // The rest.
    std::shared_ptr<const SkeletonData> _data;
    std::vector<std::unique_ptr<Bone>> _bones;
    std::vector<TransformData> _poseScratch;  // sampled local poses, kept between advances to spare an allocation
    std::vector<int> _displayScratch;         // sampled display keys, parallel to the animation's slot timelines
    mutable std::vector<TransformData> _owedScratch;   // its local poses, while it is paid
    std::size_t _placementCount = 0;           // the displays of every slot
    WorldClock* _clock = nullptr;
};

}  // namespace engine::skeleton
