#include "engine/skeleton/Armature.h"

#include "engine/platform/MissingNames.h"

#include "engine/skeleton/Timeline.h"
#include "engine/skeleton/WorldClock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::skeleton {

namespace {

bool passedBy(double keyframe, double from, double to, bool includeEnd) {
    return keyframe >= from && (keyframe < to || (includeEnd && keyframe <= to));
}

// How far off a clock step a playhead may be and still count as on it, in steps.
constexpr double kStepTolerance = 1e-6;
// Longer animations (over four minutes) are posed live.
constexpr double kMaxBakedSteps = 8192;
// Playheads and distinct poses kept for one step: clock steps that add up differently land a
// hair apart, and mostly still show the same pose.
constexpr std::size_t kPlayheadsPerStep = 64;
constexpr std::size_t kPosesPerStep = 4;

}  // namespace

Armature::Armature(std::shared_ptr<const SkeletonData> data, const ArmatureData& armature)
    : _armature(armature), _animation(*this, armature), _data(std::move(data)) {
    setName(armature.name);
    _bones.reserve(armature.bones.size());
    for (const BoneData& bone : armature.bones) {
        Bone* parent = bone.parent < 0 ? nullptr : _bones[static_cast<std::size_t>(bone.parent)].get();
        _bones.push_back(std::make_unique<Bone>(bone, parent, *this));
    }
    _slots.reserve(armature.slots.size());
    _placementStart.reserve(armature.slots.size());
    for (std::size_t i = 0; i < armature.slots.size(); ++i) {
        const SlotData& slot = armature.slots[i];
        Bone& bone = *_bones[static_cast<std::size_t>(slot.bone)];
        Sprite* node = addChild(std::make_unique<Sprite>());
        _slots.push_back(std::make_unique<Slot>(*this, slot, bone, *node));
        bone.attach(*_slots.back());
        _placementStart.push_back(_placementCount);
        _placementCount += i < armature.slotDisplays.size() ? armature.slotDisplays[i].size() : 0;
    }
}

Armature::~Armature() {
    if (_clock != nullptr) _clock->remove(this);
}

Bone* Armature::getBone(std::string_view name) const {
    const int index = _armature.findBone(name);
    if (index < 0) {
        reportMissingName(NameKind::Bone, name, "armature '" + _armature.name + "'");
        return nullptr;
    }
    return _bones[static_cast<std::size_t>(index)].get();
}

Slot* Armature::getSlot(std::string_view name) const {
    const int index = _armature.findSlot(name);
    if (index < 0) {
        reportMissingName(NameKind::Slot, name, "armature '" + _armature.name + "'");
        return nullptr;
    }
    return _slots[static_cast<std::size_t>(index)].get();
}

void Armature::advanceTime(double seconds) {
    // Nothing up to here runs outside code, so this armature is still alive.
    catchUp();
    if (_poseSettled && !heard()) {
        _animation.skipAhead(seconds);
    } else {
        _animation.advance(seconds);
        updatePose();
    }
    if (_nested.empty() && _pendingEvents.empty()) return;
    const auto life = lifeWatch();
    // A nested armature's listener may destroy this one: look again after each. Dormant ones
    // owe the time and are not visited.
    const double step = seconds > 0.0 ? seconds : 0.0;
    for (std::size_t i = 0; i < _nested.size(); ++i) {
        if (_nestedAsleep[i] != 0) continue;
        Armature& nested = *_nested[i];
        if (nested.dormant()) {
            _nestedAsleep[i] = 1;
            continue;
        }
        nested.catchUp();
        nested._hostTime += step;  // paid by the advance below
        nested.advanceTime(seconds);
        if (life.expired()) return;
    }
    _nestedTime += step;
    if (_pendingEvents.empty()) return;
    // Listeners may start animations here (which queues nothing), advance this armature
    // again, or destroy it: the events still queued then go unsent.
    const auto events = std::exchange(_pendingEvents, {});
    for (const auto& [type, data] : events) {
        dispatchEventWith(type, false, data);
        if (life.expired()) return;
    }
}

void Armature::adopt(Armature& nested) {
    nested._host = this;
    nested._placeInHost = _nested.size();
    _nested.push_back(&nested);
    _nestedAsleep.push_back(0);
}

void Armature::listenersChanged(std::string_view type, int delta) {
    Sprite::listenersChanged(type, delta);
    _heard = hasEventListener(LOOP_COMPLETE) || hasEventListener(COMPLETE) || hasEventListener(FRAME_EVENT);
    wake();
}

void Armature::payTimeOwed() {
    // Only dormant time is ever owed: its animation moves nothing and nobody hears it, and its
    // parts (all asleep) owe the same time.
    const double owed = _host->_nestedTime - _hostTime;
    _hostTime = _host->_nestedTime;
    _animation.skipAhead(owed);
    _nestedTime += owed;
}

void Armature::animationStarted() {
    for (const auto& slot : _slots) slot->resetDisplayIndex();
    const AnimationData* animation = _animation.current();
    _startsChildAnimations = animation->startsChildAnimations;
    _hasFrameEvents = !animation->events.empty();
    _stillAnimation = animation->movesNothing;
    settle(false);
    _poseHeld = false;
}

void Armature::reportKeyframes(double from, double to, bool includeEnd) {
    const AnimationData* animation = _animation.current();
    if (_hasFrameEvents && hasEventListener(FRAME_EVENT)) {
        for (const EventKeyframe& key : animation->events) {
            if (!passedBy(key.start, from, to, includeEnd)) continue;
            for (const std::string& name : key.names) _pendingEvents.emplace_back(FRAME_EVENT, name);
        }
    }
    if (!_startsChildAnimations) return;
    for (const SlotTimelineData& timeline : animation->slots) {
        for (const DisplayKeyframe& key : timeline.display) {
            if (key.childAnimation.empty() || !passedBy(key.start, from, to, includeEnd)) continue;
            if (Armature* child = _slots[static_cast<std::size_t>(timeline.slot)]->childArmatureAt(key.displayIndex)) {
                child->animation().play(key.childAnimation);
            }
        }
    }
}

void Armature::queuePassEvents(bool last) {
    // Most nested armatures loop unheard; only events someone listens for are queued.
    if (hasEventListener(LOOP_COMPLETE)) _pendingEvents.emplace_back(LOOP_COMPLETE, _animation.lastAnimationName());
    if (last && hasEventListener(COMPLETE)) _pendingEvents.emplace_back(COMPLETE, _animation.lastAnimationName());
}

BakedStep* Armature::bakedStepAt(const AnimationData& animation, double frame) const {
    const double steps = frame * BAKE_STEPS_PER_SECOND / _armature.frameRate;
    if (!(steps >= 0.0) || steps > kMaxBakedSteps) return nullptr;
    const auto index = static_cast<std::size_t>(steps + 0.5);
    if (!(std::abs(steps - static_cast<double>(index)) <= kStepTolerance)) return nullptr;
    auto& byStep = animation.bakedSteps;
    if (byStep.size() <= index) byStep.resize(index + 1);
    return &byStep[index];
}

void Armature::updatePose() {
    const AnimationData* animation = _animation.current();
    const double frame = _animation._frame;  // caught up by the advance
    if (poseHolds(frame)) {
        // Only nodes moved by hand need their placement back.
        for (const auto& slot : _slots) slot->keepPlacement();
        settle(_stillAnimation);
        return;
    }
    // Without bone timelines a pose only picks pictures: a display key is found as fast as a kept pose.
    BakedStep* step = animation != nullptr && !animation->bones.empty() ? bakedStepAt(*animation, frame) : nullptr;
    BakedPose* shown = step != nullptr ? poseStep(*step, *animation, frame) : nullptr;
    if (step == nullptr) poseBones(animation, frame);
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = *_slots[i];
        if (!slot.showsDisplay()) continue;  // nothing to place
        if (shown != nullptr) {
            slot.updateTransform(shown->placements[_placementStart[i] + static_cast<std::size_t>(slot.displayIndex())]);
        } else {
            slot.updateTransform();
        }
    }
    holdPose(animation, frame);
    settle(_stillAnimation);
}

void Armature::holdPose(const AnimationData* animation, double frame) {
    // Nothing but the playhead, display keys from outside (which let go of the hold) and a new
    // animation changes a pose. One that only picks pictures holds until the next display key.
    _poseHeld = true;
    _poseHeldFrom = frame;
    _poseHeldUntil = frame;
    if (animation != nullptr && !animation->bones.empty()) return;
    _poseHeldUntil = std::numeric_limits<double>::infinity();
    if (animation == nullptr) return;
    for (const SlotTimelineData& timeline : animation->slots) {
        const auto next = std::upper_bound(timeline.display.begin(), timeline.display.end(), frame,
                                           [](double at, const DisplayKeyframe& key) { return at < key.start; });
        if (next != timeline.display.end()) _poseHeldUntil = std::min(_poseHeldUntil, next->start);
    }
}

BakedPose* Armature::poseStep(BakedStep& step, const AnimationData& animation, double frame) {
    for (const BakedStep::Playhead& seen : step.playheads) {
        if (seen.frame != frame) continue;
        BakedPose& pose = step.poses[seen.pose];
        replay(pose, animation, frame);
        return &pose;
    }
    sampleLocals(&animation, frame, _poseScratch);
    sampleDisplayKeys(&animation, frame);
    BakedPose* pose = nullptr;
    for (BakedPose& kept : step.poses) {
        if (showsAlike(kept)) {
            pose = &kept;
            replay(kept, animation, frame);
            break;
        }
    }
    if (pose == nullptr) {
        takeSampledPose();
        if (step.poses.size() >= kPosesPerStep) return nullptr;
        pose = &step.poses.emplace_back();
        bake(*pose);
    }
    if (step.playheads.size() < kPlayheadsPerStep) {
        step.playheads.push_back({frame, static_cast<std::size_t>(pose - step.poses.data())});
    }
    return pose;
}

bool Armature::showsAlike(const BakedPose& pose) const {
    if (pose.displayIndices != _displayScratch) return false;
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        if (!_bones[i]->placesAlike(_poseScratch[i], pose.locals[i])) return false;
    }
    return true;
}

void Armature::replay(const BakedPose& pose, const AnimationData& animation, double frame) {
    _owed = {pose.globals.data(), &animation, frame};
    _bonesAtRest = false;
    for (std::size_t i = 0; i < animation.slots.size(); ++i) {
        const int index = pose.displayIndices[i];
        if (index != BakedPose::kNoKey) _slots[static_cast<std::size_t>(animation.slots[i].slot)]->setDisplayIndex(index);
    }
}

void Armature::payOwedPose() const {
    const OwedPose owed = std::exchange(_owed, {});
    sampleLocals(owed.animation, owed.frame, _owedScratch);
    for (std::size_t i = 0; i < _bones.size(); ++i) _bones[i]->take(_owedScratch[i], owed.globals[i]);
}

void Armature::dropOwedPose() {
    if (_owed.globals == nullptr) return;
    _owed = {};
    for (const auto& bone : _bones) bone->forget();
}

void Armature::bake(BakedPose& pose) const {
    pose.locals = _poseScratch;
    pose.globals.clear();
    pose.globals.reserve(_bones.size());
    for (const auto& bone : _bones) pose.globals.push_back(bone->globalMatrix());
    pose.displayIndices = _displayScratch;
    pose.placements.resize(_placementCount);
}

void Armature::poseBones(const AnimationData* animation, double frame) {
    // Without bone timelines every bone takes its bind pose; after one such pass the bones
    // already hold it (only posing moves them), and parts that only swap pictures do this every frame.
    const bool atRest = animation == nullptr || animation->bones.empty();
    if (!atRest || !_bonesAtRest) {
        dropOwedPose();
        sampleLocals(animation, frame, _poseScratch);
        for (std::size_t i = 0; i < _bones.size(); ++i) _bones[i]->pose(_poseScratch[i]);
    }
    _bonesAtRest = atRest;
    sampleDisplayKeys(animation, frame);
    showDisplayKeys(animation);
}

void Armature::takeSampledPose() {
    dropOwedPose();
    for (std::size_t i = 0; i < _bones.size(); ++i) _bones[i]->pose(_poseScratch[i]);
    _bonesAtRest = false;
    showDisplayKeys(_animation.current());
}

void Armature::sampleLocals(const AnimationData* animation, double frame, std::vector<TransformData>& poses) const {
    poses.clear();
    for (const auto& bone : _bones) poses.push_back(bone->data().transform);
    if (animation == nullptr) return;
    for (const BoneTimelineData& timeline : animation->bones) {
        TransformData& pose = poses[static_cast<std::size_t>(timeline.bone)];
        // A bone timeline often moves one or two of the three: the others answer their rest.
        const auto sample = [frame](const std::vector<TweenKeyframe>& keys, TweenSample rest) {
            return keys.empty() ? rest : sampleTween(keys, frame, rest);
        };
        const TweenSample move = sample(timeline.translate, {0.0, 0.0});
        const TweenSample turn = sample(timeline.rotate, {0.0, 0.0});
        const TweenSample scale = sample(timeline.scale, {1.0, 1.0});
        pose.x += move.a;
        pose.y += move.b;
        pose.skX += turn.a;
        pose.skY += turn.a;
        pose.scX *= scale.a;
        pose.scY *= scale.b;
    }
}

void Armature::sampleDisplayKeys(const AnimationData* animation, double frame) {
    _displayScratch.clear();
    if (animation == nullptr) return;
    for (const SlotTimelineData& timeline : animation->slots) {
        // Parts that only swap pictures have one key per timeline: no search for it.
        const DisplayKeyframe* key =
            timeline.display.size() == 1 ? &timeline.display.front() : displayKeyframeAt(timeline.display, frame);
        _displayScratch.push_back(key != nullptr ? key->displayIndex : BakedPose::kNoKey);
    }
}

void Armature::showDisplayKeys(const AnimationData* animation) {
    if (animation == nullptr) return;
    for (std::size_t i = 0; i < animation->slots.size(); ++i) {
        const int index = _displayScratch[i];
        if (index != BakedPose::kNoKey) _slots[static_cast<std::size_t>(animation->slots[i].slot)]->setDisplayIndex(index);
    }
}

}  // namespace engine::skeleton
