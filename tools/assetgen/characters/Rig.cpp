/*
 * Turns an in-memory skeleton into DragonBones JSON and also draws it posed through cairo. The
 * JSON path runs from skeletonJson through armatureJson to the bones, slots, skin and animations,
 * while drawPose samples one animation at a frame, builds a matrix per bone and paints the slots,
 * calling itself for nested armatures. Both paths read keys through offsetAt and displaysOf, so a
 * bone or slot that a key leaves out means the same in the file and in the drawing. Pictures have
 * to be in the skeleton before the JSON is built, and bones have to be listed after their parents
 * before anything is drawn.
 */
#include "characters/Rig.h"

#include <cmath>
#include <set>
#include <stdexcept>

namespace assetgen::characters {

namespace {

using Json = nlohmann::ordered_json;

// Two decimals keep the JSON short and the output identical from run to run.
double rounded(double v) {
    // For example, 1.239 becomes 1.24, while -0.004 rounds to negative zero and leaves as plain 0.
    const double r = std::round(v * 100.0) / 100.0;
    return r == 0.0 ? 0.0 : r;  // no "-0.0"
}

// Defaults are left out, so an identity transform gives an empty object. The tests look at the
// unrounded value, so an x of 0.001 is still written, as 0. Equal skews on both axes make a pure
// rotation.
Json transformJson(const Transform& t) {
    Json j = Json::object();
    if (t.x != 0) j["x"] = rounded(t.x);
    if (t.y != 0) j["y"] = rounded(t.y);
    if (t.rotation != 0) {
        j["skX"] = rounded(t.rotation);
        j["skY"] = rounded(t.rotation);
    }
    if (t.scaleX != 1) j["scX"] = rounded(t.scaleX);
    if (t.scaleY != 1) j["scY"] = rounded(t.scaleY);
    return j;
}

// A bone the key does not name gets the neutral offset: no shift, no turn, scale 1.
BoneOffset offsetAt(const Key& key, const std::string& bone) {
    const auto it = key.pose.bones.find(bone);
    return it == key.pose.bones.end() ? BoneOffset{} : it->second;
}

// The display each slot shows at every key: a key that does not name a slot keeps the previous one.
std::vector<int> displaysOf(const Animation& animation, const std::string& slot) {
    // The result has one entry per key, so it can be indexed like the keys. Before the first
    // mention a slot shows display 0: keys giving nothing, 2, nothing, -1 yield 0, 2, 2, -1.
    std::vector<int> shown;
    int current = 0;
    for (const Key& key : animation.keys) {
        const auto it = key.pose.displays.find(slot);
        if (it != key.pose.displays.end()) current = it->second;
        shown.push_back(current);
    }
    return shown;
}

Json animationJson(const Animation& animation) {
    Json j;
    j["name"] = animation.name;
    j["duration"] = animation.duration();
    j["playTimes"] = animation.playTimes;

    // Sets drop repeated names and sort them, which keeps the order of the timelines stable.
    std::set<std::string> boneNames, slotNames;
    for (const Key& key : animation.keys) {
        for (const auto& [name, offset] : key.pose.bones) boneNames.insert(name);
        for (const auto& [name, shown] : key.pose.displays) slotNames.insert(name);
    }
    auto keyFrame = [&](const Key& key) {
        Json frame;
        frame["duration"] = key.frames;
        // A tweenEasing of 0 means linear blending; without the field the value holds until the
        // next frame. The closing key of zero length has nothing to blend towards.
        if (animation.smooth && key.frames > 0) frame["tweenEasing"] = 0;
        return frame;
    };
    Json bones = Json::array();
    for (const std::string& name : boneNames) {
        // A channel is written only if some key departs from neutral, but then it gets a frame for
        // every key, so its durations still add up to the animation's.
        bool moves = false, turns = false, scales = false;
        for (const Key& key : animation.keys) {
            const BoneOffset o = offsetAt(key, name);
            moves |= o.x != 0 || o.y != 0;
            turns |= o.rotation != 0;
            scales |= o.scaleX != 1 || o.scaleY != 1;
        }
        Json timeline;
        timeline["name"] = name;
        Json translate = Json::array(), rotate = Json::array(), scale = Json::array();
        for (const Key& key : animation.keys) {
            const BoneOffset o = offsetAt(key, name);
            Json t = keyFrame(key), r = keyFrame(key), s = keyFrame(key);
            t["x"] = rounded(o.x);
            t["y"] = rounded(o.y);
            r["rotate"] = rounded(o.rotation);
            s["x"] = rounded(o.scaleX);
            s["y"] = rounded(o.scaleY);
            translate.push_back(t);
            rotate.push_back(r);
            scale.push_back(s);
        }
        if (moves) timeline["translateFrame"] = translate;
        if (turns) timeline["rotateFrame"] = rotate;
        if (scales) timeline["scaleFrame"] = scale;
        if (moves || turns || scales) bones.push_back(timeline);
    }
    if (!bones.empty()) j["bone"] = bones;

    Json slots = Json::array();
    for (const std::string& name : slotNames) {
        const std::vector<int> shown = displaysOf(animation, name);
        Json frames = Json::array();
        for (size_t k = 0; k < animation.keys.size(); ++k) {
            // Neighbouring keys that show the same display merge into one step.
            if (!frames.empty() && frames.back()["value"] == shown[k]) {
                // Adding the lengths keeps later steps on time: keys of 4, 4, 2 and 0 frames
                // showing 0, 0, 1, 1 become 8 frames of 0 and 2 of 1.
                frames.back()["duration"] = frames.back()["duration"].get<int>() + animation.keys[k].frames;
                continue;
            }
            Json frame;
            frame["duration"] = animation.keys[k].frames;
            frame["value"] = shown[k];
            frames.push_back(frame);
        }
        slots.push_back(Json{{"name", name}, {"displayFrame", frames}});
    }
    if (!slots.empty()) j["slot"] = slots;
    return j;
}

Json armatureJson(const Skeleton& skeleton, const Armature& armature) {
    Json j;
    j["name"] = armature.name;
    j["type"] = "Armature";
    j["frameRate"] = Skeleton::kFrameRate;
    Json bones = Json::array();
    for (const Bone& bone : armature.bones) {
        Json b;
        b["name"] = bone.name;
        if (!bone.parent.empty()) b["parent"] = bone.parent;
        b["transform"] = transformJson(bone.rest);
        bones.push_back(b);
    }
    j["bone"] = bones;
    Json slots = Json::array(), skinSlots = Json::array();
    for (const Slot& slot : armature.slots) {
        slots.push_back(Json{{"name", slot.name}, {"parent", slot.bone}});
        Json displays = Json::array();
        for (const Display& display : slot.displays) {
            Json d;
            d["name"] = display.name;
            if (display.armature) {
                d["type"] = "armature";
            } else {
                const auto it = skeleton.pictures.find(display.name);
                // A missing picture stops the export here, whereas drawPose just leaves it out.
                if (it == skeleton.pictures.end()) throw std::runtime_error("no picture " + display.name);
                d["pivot"] = Json{{"x", rounded(it->second->pivotX)}, {"y", rounded(it->second->pivotY)}};
            }
            d["transform"] = transformJson(display.transform);
            displays.push_back(d);
        }
        skinSlots.push_back(Json{{"name", slot.name}, {"display", displays}});
    }
    j["slot"] = slots;
    // The skin repeats the slots by name, since the displays belong to the skin and the slot list
    // holds only names and parent bones.
    j["skin"] = Json::array({Json{{"name", "default"}, {"slot", skinSlots}}});
    Json animations = Json::array();
    for (const Animation& animation : armature.animations) animations.push_back(animationJson(animation));
    j["animation"] = animations;
    if (!armature.defaultAnimation.empty())
        j["defaultActions"] = Json::array({Json{{"gotoAndPlay", armature.defaultAnimation}}});
    return j;
}

// The keyframe pair around `frame` and the blend between them.
struct Sample {
    // Both point into the animation's own keys, so they last only as long as that vector is
    // unchanged; they stay null when it has no keys.
    const Key* from = nullptr;
    const Key* to = nullptr;
    double blend = 0;
};

// Walks the keys, summing their lengths, until one contains the frame. With keys of 10, 20 and 0
// frames, frame 15 falls in the second key at blend (15 - 10) / 20 = 0.25, and frame 10 already
// belongs to it. From frame 30 on the last key is held.
Sample sampleAt(const Animation& animation, double frame) {
    Sample s;
    double start = 0;
    for (size_t k = 0; k < animation.keys.size(); ++k) {
        const Key& key = animation.keys[k];
        const bool last = k + 1 == animation.keys.size();
        if (last || frame < start + key.frames) {
            s.from = &key;
            s.to = last ? &key : &animation.keys[k + 1];
            s.blend = (last || key.frames == 0 || !animation.smooth) ? 0 : (frame - start) / key.frames;
            return s;
        }
        start += key.frames;
    }
    return s;
}

// Needs a sample with keys set. Angles blend as plain numbers, so going from 350 to 10 degrees
// turns back through 180.
BoneOffset blendOffsets(const Sample& s, const std::string& bone) {
    const BoneOffset a = offsetAt(*s.from, bone), b = offsetAt(*s.to, bone);
    const double t = s.blend;
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.rotation + (b.rotation - a.rotation) * t,
            a.scaleX + (b.scaleX - a.scaleX) * t, a.scaleY + (b.scaleY - a.scaleY) * t};
}

// Points are scaled first, then rotated, then moved, as cairo applies the latest call first. The
// change stays on the context, so callers save and restore around it.
void applyTransform(cairo_t* cr, double x, double y, double rotationDegrees, double sx, double sy) {
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rotationDegrees * M_PI / 180.0);
    cairo_scale(cr, sx, sy);
}

}  // namespace

int Animation::duration() const {
    int total = 0;
    for (const Key& key : keys) total += key.frames;
    return total;
}

const Animation* Armature::findAnimation(const std::string& animationName) const {
    for (const Animation& a : animations)
        if (a.name == animationName) return &a;
    return nullptr;
}

const Armature* Skeleton::find(const std::string& armatureName) const {
    for (const Armature& a : armatures)
        if (a.name == armatureName) return &a;
    return nullptr;
}

nlohmann::ordered_json skeletonJson(const Skeleton& skeleton) {
    Json j;
    j["version"] = "5.5";
    j["name"] = "char";
    j["frameRate"] = Skeleton::kFrameRate;
    Json armatures = Json::array();
    for (const Armature& armature : skeleton.armatures) armatures.push_back(armatureJson(skeleton, armature));
    j["armature"] = armatures;
    return j;
}

void drawPose(cairo_t* cr, const Skeleton& skeleton, const Armature& armature, const std::string& animationName,
              double frame, const ChildAnimationChooser& chooseChild, const std::string& pathPrefix) {
    // An unknown or empty name falls back to the default animation; if that is not found either,
    // the rest pose is drawn with each slot's display 0.
    const Animation* animation = armature.findAnimation(animationName);
    if (!animation) animation = armature.findAnimation(armature.defaultAnimation);
    Sample sample;
    if (animation) {
        // The minimum of 1 keeps fmod from dividing by zero for a single-key animation. At frame
        // 30 of a 24-frame animation, a looping one shows frame 6 and a finite one stays at 24.
        const int duration = std::max(1, animation->duration());
        const double local = animation->playTimes == 0 ? std::fmod(frame, duration)
                                                       : std::min(frame, static_cast<double>(duration));
        sample = sampleAt(*animation, local);
    }

    // World matrices of the bones; parents are listed before their children.
    std::map<std::string, cairo_matrix_t> world;
    for (const Bone& bone : armature.bones) {
        cairo_save(cr);
        // A root bone starts from the caller's matrix, so the caller's placement carries into
        // every bone. A parent not yet in the map makes at() throw.
        if (!bone.parent.empty()) cairo_set_matrix(cr, &world.at(bone.parent));
        const BoneOffset o = sample.from ? blendOffsets(sample, bone.name) : BoneOffset{};
        applyTransform(cr, bone.rest.x + o.x, bone.rest.y + o.y, bone.rest.rotation + o.rotation,
                       bone.rest.scaleX * o.scaleX, bone.rest.scaleY * o.scaleY);
        cairo_get_matrix(cr, &world[bone.name]);
        cairo_restore(cr);
    }

    for (const Slot& slot : armature.slots) {
        int shown = 0;
        if (sample.from) {
            const std::vector<int> displays = displaysOf(*animation, slot.name);
            // The pointer's distance from the first key is the key's index. Displays switch at the
            // start of a key and are never blended.
            shown = displays[static_cast<size_t>(sample.from - animation->keys.data())];
        }
        if (shown < 0 || shown >= static_cast<int>(slot.displays.size())) continue;
        const Display& display = slot.displays[static_cast<size_t>(shown)];
        cairo_save(cr);
        cairo_set_matrix(cr, &world.at(slot.bone));
        applyTransform(cr, display.transform.x, display.transform.y, display.transform.rotation,
                       display.transform.scaleX, display.transform.scaleY);
        if (display.armature) {
            if (const Armature* child = skeleton.find(display.name)) {
                const std::string path = pathPrefix + slot.bone;
                // The child gets the same frame number and wraps or clamps it by its own duration.
                // The path grows by one bone per level, as in "item1/" plus "flower".
                drawPose(cr, skeleton, *child, chooseChild(path), frame, chooseChild, path + "/");
            }
        } else if (const auto it = skeleton.pictures.find(display.name); it != skeleton.pictures.end()) {
            const Picture& picture = *it->second;
            // From here one unit is one picture pixel, so the offsets below are in pixels and
            // bring the pivot onto the origin: a width of 54 with pivot 0.5 shifts by -27.
            cairo_scale(cr, 1 / skeleton.resolution, 1 / skeleton.resolution);
            cairo_set_source_surface(cr, picture.canvas.surface(), -picture.pivotX * picture.canvas.width(),
                                     -picture.pivotY * picture.canvas.height());
            cairo_paint(cr);
        }
        cairo_restore(cr);
    }
}

}  // namespace assetgen::characters
