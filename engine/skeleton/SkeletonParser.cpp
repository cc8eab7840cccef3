#include "engine/skeleton/SkeletonParser.h"

#include "engine/platform/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace engine::skeleton {

namespace {

using Json = nlohmann::json;

// Bounds that keep hostile data from overflowing frame arithmetic or the display indices.
constexpr double kMaxFrames = 1.0e6;
constexpr double kMaxFrameRate = 1000.0;
constexpr double kMaxCoordinate = 1.0e7;
constexpr double kMaxPlayTimes = 1.0e6;

// Thrown inside this file only; the two entry points turn it into an error text.
struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw DataError(where + ": " + what); }

const Json* member(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

double number(const Json& object, const char* key, double fallback, const std::string& where,
              double low = -kMaxCoordinate, double high = kMaxCoordinate) {
    const Json* value = member(object, key);
    if (value == nullptr) return fallback;
    if (!value->is_number()) fail(where, std::string("'") + key + "' must be a number");
    const double result = value->get<double>();
    if (!std::isfinite(result) || result < low || result > high) fail(where, std::string("'") + key + "' is out of range");
    return result;
}

int wholeNumber(const Json& object, const char* key, int fallback, const std::string& where, double low, double high) {
    return static_cast<int>(std::floor(number(object, key, fallback, where, low, high)));
}

bool flag(const Json& object, const char* key, bool fallback, const std::string& where) {
    const Json* value = member(object, key);
    if (value == nullptr) return fallback;
    if (!value->is_boolean()) fail(where, std::string("'") + key + "' must be true or false");
    return value->get<bool>();
}

std::string text(const Json& object, const char* key, const std::string& where, bool required) {
    const Json* value = member(object, key);
    if (value == nullptr) {
        if (required) fail(where, std::string("'") + key + "' is missing");
        return {};
    }
    if (!value->is_string()) fail(where, std::string("'") + key + "' must be a text");
    return value->get<std::string>();
}

const Json& objectAt(const Json& value, const std::string& where) {
    if (!value.is_object()) fail(where, "must be an object");
    return value;
}

// An optional array member; absent reads as empty.
const Json& list(const Json& object, const char* key, const std::string& where) {
    static const Json empty = Json::array();
    const Json* value = member(object, key);
    if (value == nullptr) return empty;
    if (!value->is_array()) fail(where, std::string("'") + key + "' must be a list");
    return *value;
}

TransformData readTransform(const Json& owner, const std::string& where) {
    TransformData transform;
    const Json* raw = member(owner, "transform");
    if (raw == nullptr) return transform;
    const std::string at = where + " transform";
    const Json& object = objectAt(*raw, at);
    transform.x = number(object, "x", 0.0, at);
    transform.y = number(object, "y", 0.0, at);
    transform.skX = number(object, "skX", 0.0, at);
    transform.skY = number(object, "skY", 0.0, at);
    transform.scX = number(object, "scX", 1.0, at);
    transform.scY = number(object, "scY", 1.0, at);
    return transform;
}

// Orders the bones so that every parent precedes its children; refuses unknown parents and loops.
std::vector<BoneData> readBones(const Json& armature, const std::string& where) {
    struct RawBone {
        BoneData bone;
        std::string parentName;
    };
    std::vector<RawBone> raw;
    std::unordered_map<std::string, std::size_t> byName;
    for (const Json& entry : list(armature, "bone", where)) {
        const std::string at = where + " bone " + std::to_string(raw.size());
        const Json& object = objectAt(entry, at);
        RawBone item;
        item.bone.name = text(object, "name", at, true);
        item.parentName = text(object, "parent", at, false);
        item.bone.transform = readTransform(object, at);
        item.bone.inheritRotation = flag(object, "inheritRotation", true, at);
        item.bone.inheritScale = flag(object, "inheritScale", true, at);
        if (!byName.emplace(item.bone.name, raw.size()).second) fail(at, "bone '" + item.bone.name + "' appears twice");
        raw.push_back(std::move(item));
    }

    std::vector<int> parentOf(raw.size(), -1);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i].parentName.empty()) continue;
        const auto parent = byName.find(raw[i].parentName);
        if (parent == byName.end()) fail(where, "bone '" + raw[i].bone.name + "' names unknown parent '" + raw[i].parentName + "'");
        parentOf[i] = static_cast<int>(parent->second);
    }

    // Depth of each bone, walking up iteratively; a walk longer than the bone count is a loop.
    std::vector<int> depth(raw.size(), -1);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        std::vector<std::size_t> path;
        int cursor = static_cast<int>(i);
        while (cursor >= 0 && depth[static_cast<std::size_t>(cursor)] < 0) {
            path.push_back(static_cast<std::size_t>(cursor));
            if (path.size() > raw.size()) fail(where, "bone '" + raw[i].bone.name + "' is its own ancestor");
            cursor = parentOf[static_cast<std::size_t>(cursor)];
        }
        int next = cursor < 0 ? 0 : depth[static_cast<std::size_t>(cursor)] + 1;
        for (auto step = path.rbegin(); step != path.rend(); ++step) depth[*step] = next++;
    }

    std::vector<std::size_t> order(raw.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t l, std::size_t r) { return depth[l] < depth[r]; });
    std::vector<int> newIndex(raw.size());
    for (std::size_t i = 0; i < order.size(); ++i) newIndex[order[i]] = static_cast<int>(i);

    std::vector<BoneData> bones;
    bones.reserve(raw.size());
    for (const std::size_t oldIndex : order) {
        BoneData bone = std::move(raw[oldIndex].bone);
        bone.parent = parentOf[oldIndex] < 0 ? -1 : newIndex[static_cast<std::size_t>(parentOf[oldIndex])];
        bones.push_back(std::move(bone));
    }
    return bones;
}

std::vector<SlotData> readSlots(const Json& armature, const ArmatureData& data, const std::string& where) {
    std::vector<SlotData> slots;
    std::unordered_set<std::string> seen;
    for (const Json& entry : list(armature, "slot", where)) {
        const std::string at = where + " slot " + std::to_string(slots.size());
        const Json& object = objectAt(entry, at);
        SlotData slot;
        slot.name = text(object, "name", at, true);
        if (!seen.insert(slot.name).second) fail(at, "slot '" + slot.name + "' appears twice");
        const std::string boneName = text(object, "parent", at, true);
        slot.bone = data.findBone(boneName);
        if (slot.bone < 0) fail(at, "slot '" + slot.name + "' names unknown bone '" + boneName + "'");
        slot.displayIndex = std::max(-1, wholeNumber(object, "displayIndex", 0, at, -kMaxFrames, kMaxFrames));
        slots.push_back(std::move(slot));
    }
    return slots;
}

DisplayData readDisplay(const Json& entry, const std::string& at) {
    const Json& object = objectAt(entry, at);
    DisplayData display;
    display.name = text(object, "name", at, false);
    display.path = text(object, "path", at, false);
    if (display.path.empty()) display.path = display.name;
    const std::string type = text(object, "type", at, false);
    if (type.empty() || type == "image") {
        display.type = DisplayType::Image;
    } else if (type == "armature") {
        display.type = DisplayType::Armature;
    } else {
        display.type = DisplayType::Empty;
    }
    display.transform = readTransform(object, at);
    if (const Json* pivot = member(object, "pivot")) {
        const Json& pivotObject = objectAt(*pivot, at + " pivot");
        display.pivotX = number(pivotObject, "x", 0.5, at + " pivot");
        display.pivotY = number(pivotObject, "y", 0.5, at + " pivot");
    }
    return display;
}

// Uses the skin named "default" when there is one, otherwise the first.
std::vector<std::vector<DisplayData>> readSkin(const Json& armature, const ArmatureData& data, const std::string& where) {
    std::vector<std::vector<DisplayData>> displays(data.slots.size());
    const Json& skins = list(armature, "skin", where);
    const Json* chosen = nullptr;
    for (const Json& skin : skins) {
        const Json& object = objectAt(skin, where + " skin");
        const bool isDefault = text(object, "name", where + " skin", false) == "default";
        if (chosen == nullptr || isDefault) chosen = &object;
        if (isDefault) break;
    }
    if (chosen == nullptr) return displays;

    const std::string at = where + " skin";
    for (const Json& entry : list(*chosen, "slot", at)) {
        const Json& object = objectAt(entry, at + " slot");
        const std::string slotName = text(object, "name", at + " slot", true);
        const int slot = data.findSlot(slotName);
        if (slot < 0) {
            debugLog("skeleton: " + at + " names unknown slot '" + slotName + "', skipped");
            continue;
        }
        auto& slotDisplays = displays[static_cast<std::size_t>(slot)];
        slotDisplays.clear();
        const std::string slotAt = at + " slot '" + slotName + "'";
        for (const Json& display : list(object, "display", slotAt)) {
            slotDisplays.push_back(readDisplay(display, slotAt + " display " + std::to_string(slotDisplays.size())));
        }
    }
    return displays;
}

// Reads a keyframe list, accumulating start frames. `readValue` fills the value members.
template <class Keyframe, class ReadValue>
std::vector<Keyframe> readKeyframes(const Json& owner, const char* key, const std::string& where, ReadValue readValue) {
    std::vector<Keyframe> frames;
    double start = 0.0;
    for (const Json& entry : list(owner, key, where)) {
        const std::string at = where + " " + key + " " + std::to_string(frames.size());
        const Json& object = objectAt(entry, at);
        Keyframe frame;
        frame.start = start;
        frame.duration = number(object, "duration", 1.0, at, 0.0, kMaxFrames);
        readValue(object, at, frame);
        start += frame.duration;
        if (start > kMaxFrames) fail(at, "the timeline is too long");
        frames.push_back(std::move(frame));
    }
    return frames;
}

std::vector<TweenKeyframe> readTweenFrames(const Json& owner, const char* key, const std::string& where, double fallback) {
    return readKeyframes<TweenKeyframe>(owner, key, where, [&](const Json& object, const std::string& at, TweenKeyframe& frame) {
        if (member(object, "tweenEasing") != nullptr) frame.tweenEasing = number(object, "tweenEasing", 0.0, at, -kMaxFrames, kMaxFrames);
        const bool isRotation = std::string_view(key) == "rotateFrame";
        frame.a = number(object, isRotation ? "rotate" : "x", fallback, at);
        frame.b = isRotation ? 0.0 : number(object, "y", fallback, at);
    });
}

// Each rotation keyframe is moved by whole turns to lie within half a turn of the one before it,
// so a tween always turns the short way round.
void unwrapRotations(std::vector<TweenKeyframe>& frames) {
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const double previous = frames[i - 1].a;
        double delta = std::fmod(frames[i].a - previous, 360.0);
        if (delta > 180.0) delta -= 360.0;
        if (delta < -180.0) delta += 360.0;
        frames[i].a = previous + delta;
    }
}

AnimationData readAnimation(const Json& entry, const ArmatureData& data, const std::string& where) {
    const Json& object = objectAt(entry, where);
    AnimationData animation;
    animation.name = text(object, "name", where, true);
    const std::string at = where + " '" + animation.name + "'";
    animation.duration = number(object, "duration", 1.0, at, 0.0, kMaxFrames);
    animation.playTimes = wholeNumber(object, "playTimes", 1, at, 0.0, kMaxPlayTimes);

    for (const Json& timeline : list(object, "bone", at)) {
        const Json& timelineObject = objectAt(timeline, at + " bone timeline");
        const std::string boneName = text(timelineObject, "name", at + " bone timeline", true);
        const std::string timelineAt = at + " bone '" + boneName + "'";
        BoneTimelineData bone;
        bone.bone = data.findBone(boneName);
        bone.translate = readTweenFrames(timelineObject, "translateFrame", timelineAt, 0.0);
        bone.rotate = readTweenFrames(timelineObject, "rotateFrame", timelineAt, 0.0);
        bone.scale = readTweenFrames(timelineObject, "scaleFrame", timelineAt, 1.0);
        unwrapRotations(bone.rotate);
        if (bone.bone < 0) {
            debugLog("skeleton: " + timelineAt + " names an unknown bone, skipped");
            continue;
        }
        animation.bones.push_back(std::move(bone));
    }

    for (const Json& timeline : list(object, "slot", at)) {
        const Json& timelineObject = objectAt(timeline, at + " slot timeline");
        const std::string slotName = text(timelineObject, "name", at + " slot timeline", true);
        const std::string timelineAt = at + " slot '" + slotName + "'";
        SlotTimelineData slot;
        slot.slot = data.findSlot(slotName);
        slot.display = readKeyframes<DisplayKeyframe>(timelineObject, "displayFrame", timelineAt,
                                                      [](const Json& frameObject, const std::string& frameAt, DisplayKeyframe& frame) {
            frame.displayIndex = std::max(-1, wholeNumber(frameObject, "value", 0, frameAt, -kMaxFrames, kMaxFrames));
            for (const Json& action : list(frameObject, "actions", frameAt)) {
                const std::string name = text(objectAt(action, frameAt + " action"), "gotoAndPlay", frameAt + " action", false);
                if (!name.empty() && frame.childAnimation.empty()) frame.childAnimation = name;
            }
        });
        if (slot.slot < 0) {
            debugLog("skeleton: " + timelineAt + " names an unknown slot, skipped");
            continue;
        }
        if (!slot.display.empty()) animation.slots.push_back(std::move(slot));
    }

    struct EventFrame {
        double start = 0.0;
        double duration = 0.0;
        std::vector<std::string> names;
    };
    auto eventFrames = readKeyframes<EventFrame>(object, "frame", at, [](const Json& frameObject, const std::string& frameAt, EventFrame& frame) {
        for (const Json& event : list(frameObject, "events", frameAt)) {
            const std::string name = text(objectAt(event, frameAt + " event"), "name", frameAt + " event", false);
            if (!name.empty()) frame.names.push_back(name);
        }
    });
    for (EventFrame& frame : eventFrames) {
        if (!frame.names.empty()) animation.events.push_back(EventKeyframe{frame.start, std::move(frame.names)});
    }
    animation.startsChildAnimations = std::any_of(animation.slots.begin(), animation.slots.end(), [](const SlotTimelineData& timeline) {
        return std::any_of(timeline.display.begin(), timeline.display.end(), [](const DisplayKeyframe& key) { return !key.childAnimation.empty(); });
    });
    animation.movesNothing = animation.bones.empty() && animation.events.empty() && !animation.startsChildAnimations &&
                             std::all_of(animation.slots.begin(), animation.slots.end(),
                                         [](const SlotTimelineData& timeline) { return timeline.display.size() <= 1; });
    return animation;
}

std::string readDefaultAnimation(const Json& armature, const std::string& where) {
    for (const Json& action : list(armature, "defaultActions", where)) {
        const std::string name = text(objectAt(action, where + " default action"), "gotoAndPlay", where + " default action", false);
        if (!name.empty()) return name;
    }
    return {};
}

ArmatureData readArmature(const Json& entry, double topFrameRate, const std::string& where) {
    const Json& object = objectAt(entry, where);
    ArmatureData data;
    data.name = text(object, "name", where, true);
    const std::string at = "armature '" + data.name + "'";
    data.frameRate = number(object, "frameRate", topFrameRate, at, 0.0, kMaxFrameRate);
    if (data.frameRate <= 0.0) fail(at, "'frameRate' must be positive");
    data.bones = readBones(object, at);
    data.slots = readSlots(object, data, at);
    data.slotDisplays = readSkin(object, data, at);
    for (const Json& animation : list(object, "animation", at)) {
        data.animations.push_back(readAnimation(animation, data, at + " animation"));
    }
    data.defaultAnimation = readDefaultAnimation(object, at);
    if (!data.defaultAnimation.empty() && data.findAnimation(data.defaultAnimation) == nullptr) {
        debugLog("skeleton: " + at + " default animation '" + data.defaultAnimation + "' does not exist");
        data.defaultAnimation.clear();
    }
    return data;
}

void checkNestedArmatures(const SkeletonData& skeleton) {
    for (const ArmatureData& armature : skeleton.armatures) {
        for (const auto& displays : armature.slotDisplays) {
            for (const DisplayData& display : displays) {
                if (display.type == DisplayType::Armature && skeleton.findArmature(display.path) == nullptr) {
                    fail("armature '" + armature.name + "'", "a display names unknown armature '" + display.path + "'");
                }
            }
        }
    }
}

template <class T, class Read>
Parsed<T> parseWith(std::string_view source, const char* what, Read read) {
    Parsed<T> result;
    const Json root = Json::parse(source.begin(), source.end(), nullptr, false);
    if (root.is_discarded()) {
        result.error = std::string(what) + ": not valid JSON";
        return result;
    }
    try {
        result.value = read(objectAt(root, what));
    } catch (const DataError& error) {
        result.error = std::string(what) + ": " + error.what();
    } catch (const Json::exception& error) {
        result.error = std::string(what) + ": " + error.what();
    }
    return result;
}

}  // namespace

Parsed<SkeletonData> parseSkeletonJson(std::string_view source) {
    return parseWith<SkeletonData>(source, "skeleton data", [](const Json& root) {
        SkeletonData skeleton;
        skeleton.name = text(root, "name", "top level", false);
        skeleton.frameRate = number(root, "frameRate", 24.0, "top level", 0.0, kMaxFrameRate);
        if (skeleton.frameRate <= 0.0) fail("top level", "'frameRate' must be positive");
        const Json& armatures = list(root, "armature", "top level");
        if (armatures.empty()) fail("top level", "no armature");
        for (const Json& armature : armatures) {
            ArmatureData data = readArmature(armature, skeleton.frameRate, "armature " + std::to_string(skeleton.armatures.size()));
            if (skeleton.findArmature(data.name) != nullptr) fail("armature '" + data.name + "'", "appears twice");
            skeleton.armatures.push_back(std::move(data));
        }
        checkNestedArmatures(skeleton);
        return skeleton;
    });
}

Parsed<TextureAtlasData> parseTextureAtlasJson(std::string_view source) {
    return parseWith<TextureAtlasData>(source, "texture atlas", [](const Json& root) {
        TextureAtlasData atlas;
        atlas.name = text(root, "name", "top level", false);
        atlas.imagePath = text(root, "imagePath", "top level", false);
        atlas.width = wholeNumber(root, "width", 0, "top level", 0.0, kMaxCoordinate);
        atlas.height = wholeNumber(root, "height", 0, "top level", 0.0, kMaxCoordinate);
        const Json* regions = member(root, "SubTexture");
        if (regions == nullptr) fail("top level", "'SubTexture' is missing");
        for (const Json& entry : list(root, "SubTexture", "top level")) {
            const std::string at = "SubTexture " + std::to_string(atlas.regions.size());
            const Json& object = objectAt(entry, at);
            AtlasRegionData region;
            region.name = text(object, "name", at, true);
            region.x = wholeNumber(object, "x", 0, at, 0.0, kMaxCoordinate);
            region.y = wholeNumber(object, "y", 0, at, 0.0, kMaxCoordinate);
            region.width = wholeNumber(object, "width", 0, at, 0.0, kMaxCoordinate);
            region.height = wholeNumber(object, "height", 0, at, 0.0, kMaxCoordinate);
            region.frameX = wholeNumber(object, "frameX", 0, at, -kMaxCoordinate, kMaxCoordinate);
            region.frameY = wholeNumber(object, "frameY", 0, at, -kMaxCoordinate, kMaxCoordinate);
            region.frameWidth = wholeNumber(object, "frameWidth", 0, at, 0.0, kMaxCoordinate);
            region.frameHeight = wholeNumber(object, "frameHeight", 0, at, 0.0, kMaxCoordinate);
            region.rotated = flag(object, "rotated", false, at);
            atlas.regions.push_back(std::move(region));
        }
        return atlas;
    });
}

}  // namespace engine::skeleton
