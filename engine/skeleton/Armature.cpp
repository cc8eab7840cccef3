#include "engine/skeleton/Armature.h"

#include "engine/platform/MissingNames.h"

#include "engine/skeleton/Timeline.h"
#include "engine/skeleton/WorldClock.h"

#include <algorithm>

namespace engine::skeleton {

namespace {

bool passedBy(double keyframe, double from, double to, bool includeEnd) {
    return keyframe >= from && (keyframe < to || (includeEnd && keyframe <= to));
}

}  // namespace

Armature::Armature(std::shared_ptr<const SkeletonData> data, const ArmatureData& armature)
    : _data(std::move(data)), _armature(armature), _animation(*this, armature) {
    setName(armature.name);
    _bones.reserve(armature.bones.size());
    for (const BoneData& bone : armature.bones) {
        Bone* parent = bone.parent < 0 ? nullptr : _bones[static_cast<std::size_t>(bone.parent)].get();
        _bones.push_back(std::make_unique<Bone>(bone, parent));
    }
    _slots.reserve(armature.slots.size());
    for (const SlotData& slot : armature.slots) {
        Bone& bone = *_bones[static_cast<std::size_t>(slot.bone)];
        Sprite* node = addChild(std::make_unique<Sprite>());
        _slots.push_back(std::make_unique<Slot>(slot, bone, *node));
        bone.attach(*_slots.back());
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
    _animation.advance(seconds);
    updatePose();
    if (_nested.empty() && _pendingEvents.empty()) return;
    const auto life = lifeWatch();
    // A nested armature's listener may destroy this one: look again after each.
    for (std::size_t i = 0; i < _nested.size(); ++i) {
        _nested[i]->advanceTime(seconds);
        if (life.expired()) return;
    }
    if (_pendingEvents.empty()) return;
    // Listeners may start animations here (which queues nothing), advance this armature
    // again, or destroy it: the events still queued then go unsent.
    const auto events = std::exchange(_pendingEvents, {});
    for (const auto& [type, data] : events) {
        dispatchEventWith(type, false, data);
        if (life.expired()) return;
    }
}

void Armature::animationStarted() {
    for (const auto& slot : _slots) slot->resetDisplayIndex();
    const AnimationData* animation = _animation.current();
    _startsChildAnimations = std::any_of(animation->slots.begin(), animation->slots.end(), [](const SlotTimelineData& timeline) {
        return std::any_of(timeline.display.begin(), timeline.display.end(),
                           [](const DisplayKeyframe& key) { return !key.childAnimation.empty(); });
    });
    _hasFrameEvents = !animation->events.empty();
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

void Armature::updatePose() {
    const AnimationData* animation = _animation.current();
    const double frame = _animation.currentFrame();
    // Without bone timelines every bone takes its bind pose; after one such pass the bones
    // already hold it (only posing moves them), and parts that only swap pictures do this every frame.
    const bool atRest = animation == nullptr || animation->bones.empty();
    if (!atRest || !_bonesAtRest) {
        std::vector<TransformData>& poses = _poseScratch;
        poses.clear();
        for (const auto& bone : _bones) poses.push_back(bone->data().transform);
        if (animation != nullptr) {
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
        for (std::size_t i = 0; i < _bones.size(); ++i) _bones[i]->pose(poses[i]);
    }
    _bonesAtRest = atRest;
    if (animation != nullptr) {
        for (const SlotTimelineData& timeline : animation->slots) {
            // Parts that only swap pictures have one key per timeline: no search for it.
            const DisplayKeyframe* key =
                timeline.display.size() == 1 ? &timeline.display.front() : displayKeyframeAt(timeline.display, frame);
            if (key != nullptr) {
                _slots[static_cast<std::size_t>(timeline.slot)]->setDisplayIndex(key->displayIndex);
            }
        }
    }
    for (const auto& slot : _slots) slot->updateTransform();
}

}  // namespace engine::skeleton
