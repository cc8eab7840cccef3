/*
 * Builds the whole cast as one Skeleton, holding pictures drawn with cairo and armatures that
 * refer to them and to each other by name, and poses single members of it onto a canvas. Each
 * CharacterPlan is turned into small nested armatures, one per body part, whose animations pick a
 * picture by costume number, plus a body armature with the bones, slots and movements. Goods,
 * tools and critters are built once and shared by the hands that carry them. Since the links are
 * plain strings, a name made in one place must be spelled the same where it is looked up.
 */
#include "characters/Cast.h"

#include <cmath>
#include <functional>
#include <stdexcept>

#include "characters/Held.h"
#include "characters/Parts.h"

namespace assetgen::characters {

namespace {

using palette::hex;

// ---- pictures ------------------------------------------------------------------------------

template <class Box>
void addPicture(Skeleton& skeleton, const std::string& name, const Box& box, const std::function<void(const Canvas&)>& draw) {
    // Draws one picture into its own canvas, sized from a box in points times the skeleton's
    // resolution, so the resolution must be set before the first call. Sizes round up so a
    // fraction of a pixel at the right or bottom edge is not cut off.
    const double k = skeleton.resolution;
    const int width = static_cast<int>(std::ceil((box.right - box.left) * k));
    const int height = static_cast<int>(std::ceil((box.bottom - box.top) * k));
    // The last two values say where the drawing's origin lies as a fraction of the rounded size.
    // The wing box runs from -28 to 28 and -24 to 16, so at 3 pixels a point it is 168 by 120
    // pixels with the origin at 84/168 = 0.5 and 72/120 = 0.6.
    auto picture = std::make_unique<Picture>(Picture{Canvas(width, height), -box.left * k / width, -box.top * k / height});
    {
        // The inner block ends this guard while the picture still belongs to this function, before
        // the pointer is moved into the map.
        SavedState keep(picture->canvas.cr());
        cairo_scale(picture->canvas.cr(), k, k);
        // Coming after the scale, this offset is in points, so the box's top left corner falls on
        // pixel 0, 0 and the draw functions can work around their own origin.
        cairo_translate(picture->canvas.cr(), -box.left, -box.top);
        draw(picture->canvas);
    }
    // A second picture of the same name would leave displays pointing at the wrong drawing, so it
    // stops the build. A caller that may ask for a picture again has to look for it first, as
    // faceArmature does.
    if (!skeleton.pictures.emplace(name, std::move(picture)).second) throw std::logic_error("picture twice: " + name);
}

// ---- poses ---------------------------------------------------------------------------------

BoneOffset turn(double degrees) { return {.rotation = degrees}; }
// Positive y points down, as in cairo, so raising a bone takes a negative y.
BoneOffset shift(double x, double y, double degrees = 0) { return {.x = x, .y = y, .rotation = degrees}; }

// The body and both legs raised by `rise` points, the legs kicked apart by `kick` degrees.
void liftBody(Pose& p, double rise, double kick = 0) {
    // The legs are root bones, not children of the body, so they must be raised along with it. The
    // three entries are replaced whole: an offset set earlier for the body or a leg is lost.
    p.bones["body"] = shift(0, -rise);
    p.bones["leg1"] = shift(0, -rise, kick);
    p.bones["leg2"] = shift(0, -rise, -kick);
}

/// An animation whose pose is a smooth function of its progress t (0 to 1), sampled at `keys`
/// evenly spaced keyframes and blended in between.
Animation sampled(const std::string& name, int playTimes, int frames, int keys, const std::function<Pose(double)>& at) {
    // Makes keys + 1 keyframes, the last one at t = 1 with no length, which closes the movement.
    // The poses are computed before this returns and only they are stored, so the callers' lambdas
    // may capture locals by reference.
    Animation a{name, playTimes, {}, true};
    int used = 0;
    for (int k = 0; k <= keys; ++k) {
        // Each boundary is rounded down from the exact division, so uneven lengths spread out
        // without drifting: 10 frames over 4 keys start at 0, 2, 5 and 7, with lengths 2, 3, 2 and
        // 3.
        const int next = k == keys ? frames : frames * (k + 1) / keys;
        const int start = frames * k / keys;
        // The progress comes from the rounded start frame, not from k / keys, so a pose belongs to
        // the exact frame it is shown on.
        a.keys.push_back({k == keys ? 0 : next - start, at(static_cast<double>(start) / frames)});
        used += a.keys.back().frames;
    }
    // The lengths run from boundary to boundary and so add up for a positive number of keys; this
    // catches a change to the rounding above that breaks it.
    if (used != frames) throw std::logic_error("keyframes of " + name + " do not add up");
    return a;
}

/// A one-frame animation that shows display `index` of `slot` (-1 shows nothing).
Animation showing(const std::string& name, const std::string& slot, int index) {
    Pose p;
    p.displays[slot] = index;
    // The pose is given twice, for one frame and as the closing key without length, the same shape
    // sampled produces. The false turns blending off, since there is nothing to blend between.
    return Animation{name, 0, {{1, p}, {0, p}}, false};
}

// One full turn in radians: sin(t * kTau) passes through one cycle as t goes from 0 to 1 and ends
// where it began, which lets a repeated animation join up.
constexpr double kTau = 2 * M_PI;

// ---- the character rigs ----------------------------------------------------------------------

struct CharacterPlan {
    // Plans are filled in by position in castPlans, so a field added in the middle shifts the
    // flags after it. The name also steers the code: addCharacter and workerAnimations compare it
    // to choose movements and tools.
    std::string name;        // armature name, also the prefix of its nested armatures
    std::string pictureStem; // Korean name of the character in picture names
    std::vector<Look> looks; // by picture number, from `firstNumber`
    // Offsets both the picture names and the costume animations: three looks from 1 give "i1" to
    // "i3", while one look from 0 gives "i0".
    int firstNumber = 1;
    bool splitHead = false;  // the shopkeeper: back hair "head1" and face "head2"
    bool wings = false;
    bool hose = false;
    // Also selects the shopkeeper's animations in addCharacter and makes "item1" the bone that
    // carry moves.
    bool hands = false;      // two hand bones "item1", "item2" (the shopkeeper)
    bool item = false;       // one goods or tool bone "item"
    // Must contain "d", which faceArmature sets as the default animation.
    std::vector<std::pair<std::string, Expression>> faces;  // face animation name → expression
};

const std::string kHead = "head";

// The shared walk and idle go through this, because turning "head" on a split head would move no
// bone of that name; "head2" also takes the back hair along as its child.
std::string headBone(const CharacterPlan& plan) { return plan.splitHead ? "head2" : kHead; }
std::string holdingBone(const CharacterPlan& plan) { return plan.hands ? "item1" : "item"; }

// The costume armature of one bone: a slot "part" whose display follows the picture number.
Armature costumeArmature(const CharacterPlan& plan, const std::string& bone, const std::vector<std::string>& pictures) {
    // The list of pictures must not be empty, as the default animation is taken from the first
    // one.
    Armature a;
    a.name = plan.name + "_" + bone;
    a.bones.push_back({"part", "", {}});
    Slot slot{"part", "part", {}};
    // The flag tells what the name refers to: false for a picture, true for a nested armature.
    for (const std::string& picture : pictures) slot.displays.push_back({picture, false, {}});
    a.slots.push_back(slot);
    // Animation names count from firstNumber but display indices count from 0, so with firstNumber
    // 1 the animation "i2" shows display 1.
    for (size_t i = 0; i < pictures.size(); ++i)
        a.animations.push_back(showing("i" + std::to_string(plan.firstNumber + static_cast<int>(i)), "part", static_cast<int>(i)));
    a.defaultAnimation = a.animations.front().name;
    return a;
}

Armature faceArmature(Skeleton& skeleton, const CharacterPlan& plan) {
    // Faces are drawn from the first look only, so a character keeps the same set of expressions
    // in whatever costume it wears.
    Armature a;
    a.name = plan.name + "_face";
    a.bones.push_back({"part", "", {}});
    Slot slot{"part", "part", {}};
    // Returns the display index of an expression, drawing its picture and adding a display only
    // when there is none yet. Two animations with the same expression therefore share one display
    // instead of tripping the duplicate check in addPicture.
    const auto facePicture = [&](Expression e, const std::string& label) {
        const std::string name = plan.pictureStem + "_얼굴_" + label;
        if (!skeleton.pictures.count(name))
            addPicture(skeleton, name, kHeadBox, [&](const Canvas& c) { drawFace(c, plan.looks.front(), e); });
        for (size_t i = 0; i < slot.displays.size(); ++i)
            if (slot.displays[i].name == name) return static_cast<int>(i);
        slot.displays.push_back({name, false, {}});
        return static_cast<int>(slot.displays.size() - 1);
    };
    // Asked for before the loop because the standing animations need its index; it becomes display
    // 0.
    const int blink = facePicture(Expression::Blink, "눈감음");
    for (const auto& [animation, expression] : plan.faces) {
        // Blink has no entry, being handled above. An expression without a label makes the lookup
        // below throw rather than yield a nameless picture.
        static const std::map<Expression, std::string> labels = {
            {Expression::Plain, "기본"},   {Expression::Working, "작업"}, {Expression::Happy, "웃음"},
            {Expression::Pleased, "기쁨"}, {Expression::Annoyed, "짜증"}, {Expression::Angry, "화남"},
            {Expression::Upset, "실망"}};
        const int shown = facePicture(expression, labels.at(expression));
        Pose open, closed;
        open.displays["part"] = shown;
        closed.displays["part"] = blink;
        if (expression == Expression::Plain || expression == Expression::Annoyed) {
            // A blink now and then keeps a standing character alive.
            a.animations.push_back(Animation{animation, 0, {{66, open}, {5, closed}, {0, open}}, false});
        } else {
            a.animations.push_back(Animation{animation, 0, {{1, open}, {0, open}}, false});
        }
    }
    // The slot is copied in here, so this has to wait until the loop has added the last display.
    a.slots.push_back(slot);
    a.defaultAnimation = "d";
    return a;
}

// ---- what hands hold -----------------------------------------------------------------------

std::string plantPictureName(const std::string& animation) {
    // The first letter alone decides, with anything but A and H counted as a pot, so the name must
    // not be empty. "H3" becomes "화환H3".
    const char kind = animation.front();
    return std::string(kind == 'A' ? "꽃다발" : kind == 'H' ? "화환" : "화분") + animation;
}

// Gives the name under which drawHeldPictures stores the picture, so a number outside 1 to 3 names
// a picture that is not drawn there. A tool without an entry in the map throws.
std::string toolPictureName(Tool tool, int n) {
    static const std::map<Tool, std::string> names = {{Tool::Seed, "씨앗"},      {Tool::Sundries, "잡화"},
                                                      {Tool::WateringCan, "물뿌리개"}, {Tool::Tonic, "영양제"},
                                                      {Tool::Sprayer, "분무기"},   {Tool::Pesticide, "살충제"}};
    return names.at(tool) + std::to_string(n);
}

// Drives the pictures, the held item names and the matching in flowerArmature together. A tool
// added here also needs a name in toolPictureName.
constexpr Tool kTools[] = {Tool::Seed, Tool::Sundries, Tool::WateringCan, Tool::Tonic, Tool::Sprayer, Tool::Pesticide};

// The counts of bunches, pots and wreaths must match plantAnimationNames, because flowerArmature
// refers to one picture per name there. The draw functions for plants take an index from 0 while
// the names count from 1, so drawBunch(c, 0) makes "A1".
void drawHeldPictures(Skeleton& skeleton) {
    for (int i = 0; i < 33; ++i)
        addPicture(skeleton, plantPictureName("A" + std::to_string(i + 1)), kBunchBox, [i](const Canvas& c) { drawBunch(c, i); });
    for (int i = 0; i < 68; ++i)
        addPicture(skeleton, plantPictureName("B" + std::to_string(i + 1)), kPotBox, [i](const Canvas& c) { drawPottedPlant(c, i); });
    for (int i = 0; i < 7; ++i)
        addPicture(skeleton, plantPictureName("H" + std::to_string(i + 1)), kWreathBox, [i](const Canvas& c) { drawWreath(c, i); });
    for (Tool tool : kTools)
        for (int n = 1; n <= 3; ++n)
            addPicture(skeleton, toolPictureName(tool, n), kToolBox, [tool, n](const Canvas& c) { drawTool(c, tool, n); });
    // A basket or wrapper is split into a back and a front picture so that flowers can stand
    // between them. They use the same box as the bunches and so share their origin. This makes 4 x
    // 2 x 2 = 16 pictures.
    for (int n = 1; n <= 4; ++n)
        for (bool wrapper : {false, true})
            for (bool front : {false, true})
                addPicture(skeleton, std::string(wrapper ? "포장지" : "바구니") + std::to_string(n) + (front ? "_앞" : "_뒤"),
                           kBunchBox, [=](const Canvas& c) { drawWrapping(c, wrapper, n, front); });
    for (int f = 0; f < 2; ++f) {
        addPicture(skeleton, "벌레" + std::to_string(f + 1), kCritterBox, [f](const Canvas& c) { drawPest(c, f); });
        addPicture(skeleton, "나비" + std::to_string(f + 1), kCritterBox, [f](const Canvas& c) { drawButterfly(c, f); });
    }
}

// A nested armature with one slot "item" and an animation per name; `pictureOf` maps a name to
// its picture, or to nothing for names that show nothing here.
Armature pickerArmature(const std::string& name, const std::vector<std::string>& animations,
                        const std::function<std::string(const std::string&)>& pictureOf) {
    // Every name gets an animation, even one that shows nothing, so the same name can be sent to
    // several pickers and each shows only its own share.
    Armature a;
    a.name = name;
    a.bones.push_back({"item", "", {}});
    Slot slot{"item", "item", {}};
    for (const std::string& animation : animations) {
        const std::string picture = pictureOf(animation);
        int index = -1;
        if (!picture.empty()) {
            // Taken before the push, so it is the index the new display is about to get. It can
            // lag behind the animation's own position, as names without a picture add no display.
            index = static_cast<int>(slot.displays.size());
            slot.displays.push_back({picture, false, {}});
        }
        a.animations.push_back(showing(animation, "item", index));
    }
    a.slots.push_back(slot);
    // The list of names has to include "empty"; heldItemNames supplies it for both callers.
    a.defaultAnimation = "empty";
    return a;
}

// A reverse search starting at position 0 can match only at the very beginning, so the rest of the
// string is not scanned.
bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// "b1".."b4" and "w1".."w4": a basket or paper wrapping by picture number.
bool isWrapping(const std::string& name) { return name.size() == 2 && (name[0] == 'b' || name[0] == 'w'); }

// Lists the plants first and then the held items, and turns each name into the picture it shows.
Armature flowerArmature() {
    std::vector<std::string> names = plantAnimationNames();
    const std::vector<std::string> held = heldItemNames();
    names.insert(names.end(), held.begin(), held.end());
    return pickerArmature("flower", names, [](const std::string& n) -> std::string {
        for (Tool tool : kTools) {
            const std::string stem = toolTexture(tool);
            // The length check allows exactly one character after the stem, so a longer tool name
            // that begins with another tool's stem is not taken for it. That character is the
            // digit 1 to 3.
            if (startsWith(n, stem) && n.size() == stem.size() + 1) return toolPictureName(tool, n.back() - '0');
        }
        // The test is on a lowercase b, so the wrapping "b1" shows nothing here while the potted
        // plant "B1" goes on to its own picture.
        if (n == "empty" || isWrapping(n)) return "";  // baskets and wrappers show on the wrapping bones
        return plantPictureName(n);
    });
}

// Called once for the back half and once for the front half, which share the same animation names.
// "b2" shows "바구니2_뒤" in one and "바구니2_앞" in the other; tools and "empty" show nothing in either.
Armature wrappingArmature(const std::string& name, bool front) {
    return pickerArmature(name, heldItemNames(), [front](const std::string& n) -> std::string {
        if (!isWrapping(n)) return "";
        return std::string(n[0] == 'w' ? "포장지" : "바구니") + n[1] + (front ? "_앞" : "_뒤");
    });
}

Armature bugArmature() {
    Armature a;
    a.name = "bug";
    a.bones.push_back({"item", "", {}});
    // The order fixes the numbers used below: displays 0 and 1 are the crawling frames, 2 and 3
    // the butterfly's.
    a.slots.push_back({"item", "item", {{"벌레1", false, {}}, {"벌레2", false, {}}, {"나비1", false, {}}, {"나비2", false, {}}}});
    a.animations.push_back(sampled("bug", 0, 24, 8, [](double t) {
        Pose p;
        // With 8 keys t * 8 is the key number, so the two pictures alternate from key to key. The
        // closing key gives 8 % 2 = 0, the picture the loop starts with.
        p.displays["item"] = static_cast<int>(t * 8) % 2;
        p.bones["item"] = shift(std::sin(t * kTau) * 3, 0, std::sin(t * kTau) * 15);
        return p;
    }));
    a.animations.push_back(sampled("fly", 0, 48, 16, [](double t) {
        Pose p;
        p.displays["item"] = 2 + static_cast<int>(t * 16) % 2;
        // While x swings out and back once, the height makes four humps. At t = 1/8 the butterfly
        // is about 6.4 to the right and at its full height of 5.
        p.bones["item"] = shift(std::sin(t * kTau) * 9, -std::abs(std::sin(t * kTau * 2)) * 5, std::sin(t * kTau) * 12);
        return p;
    }));
    a.animations.push_back(showing("empty", "item", -1));
    a.defaultAnimation = "empty";
    return a;
}

// The goods bones every hand carries: wrapping behind, flowers, wrapping in front, critter.
void addGoodsBones(Armature& a) {
    // The bones may come in any order that suits, but the slots below are listed from back to
    // front, which keeps the flowers between the two wrapping halves. The slots name armatures
    // that buildSkeleton adds.
    a.bones.push_back({"flower", "", {}});
    a.bones.push_back({"bug", "", {.x = 6, .y = -20}});
    a.bones.push_back({"basket1", "", {}});
    a.bones.push_back({"basket2", "", {}});
    a.slots.push_back({"basket1", "basket1", {{"basket1", true, {}}}});
    a.slots.push_back({"flower", "flower", {{"flower", true, {}}}});
    a.slots.push_back({"basket2", "basket2", {{"basket2", true, {}}}});
    a.slots.push_back({"bug", "bug", {{"bug", true, {}}}});
}

// Has no animations of its own; what it shows is decided by the nested pickers. One copy serves
// the shopkeeper, the customers and the delivery worker.
Armature handArmature() {
    Armature a;
    a.name = "hand";
    addGoodsBones(a);
    return a;
}

// A worker's tool bone: the goods bones plus the tools by picture number (2 adds the pesticide).
Armature toolArmature(const std::string& name, Tool tool) {
    Armature a;
    a.name = name;
    addGoodsBones(a);
    // Both tool slots hang on the "flower" bone and come after the goods, so they follow that bone
    // and sit in front of them.
    a.slots.push_back({"tool", "flower", {{toolPictureName(tool, 1), false, {}}}});
    a.slots.push_back({"pesticide", "flower", {{toolPictureName(Tool::Pesticide, 1), false, {.x = 9, .y = 3}}}});
    Pose one, two;
    // Each pose states both slots, so changing from "i2" back to "i1" hides the pesticide again.
    one.displays = {{"tool", 0}, {"pesticide", -1}};
    two.displays = {{"tool", 0}, {"pesticide", 0}};
    // The names are the same as the costume animations of the two tool workers, so one costume
    // name such as "i2" sets both the clothes and the tools.
    a.animations.push_back(Animation{"i1", 0, {{1, one}, {0, one}}, false});
    a.animations.push_back(Animation{"i2", 0, {{1, two}, {0, two}}, false});
    a.defaultAnimation = "i1";
    return a;
}

// ---- body animations -------------------------------------------------------------------------

struct Motion {
    // Only a reference, so the plan must outlive the Motion; the animation functions use theirs
    // while the caller still holds the plan.
    const CharacterPlan& plan;
    std::map<std::string, int> displays;  // held for the whole animation

    // Poses start from here so that every keyframe repeats the displays, and a front view does not
    // inherit what a back view has hidden.
    Pose base() const {
        Pose p;
        p.displays = displays;
        return p;
    }
    // Arms bent to hold something in front, the goods kept upright.
    void carry(Pose& p, double sway = 0) const {
        // Seen from behind the goods go lower still, so they peek out below her hair.
        const bool fromBehind = displays.count("face") && displays.at("face") == -1;
        const double lift = fromBehind ? 10 : 18;
        p.bones["arm1"] = turn(-lift + sway);
        p.bones["arm2"] = turn(lift - sway);
        // A hand bone turns back by its arm's turn so the goods stay upright, held at the hip and
        // out to the side, so the face shows over and beside them.
        p.bones[holdingBone(plan)] = shift(-3, fromBehind ? 12 : 7, lift - sway);
        if (plan.hands) p.bones["item2"] = shift(3, fromBehind ? 12 : 7, -lift + sway);
    }
    Animation walk(const std::string& name, bool carrying) const {
        return sampled(name, 0, 16, 8, [this, carrying](double t) {
            // The step s swings the legs once per loop, while bob peaks twice, when the legs pass
            // each other. At t = 0.25 s is 1: leg1 is turned 24 degrees, leg2 is turned -24 and
            // lifted by 1.2, and the body is at its lowest.
            const double s = std::sin(t * kTau), bob = std::abs(std::cos(t * kTau));
            Pose p = base();
            p.bones["leg1"] = shift(0, -1.2 * std::max(0.0, -s), 24 * s);
            p.bones["leg2"] = shift(0, -1.2 * std::max(0.0, s), -24 * s);
            p.bones["body"] = shift(0, -1.8 * bob, 2 * s);
            p.bones[headBone(plan)] = turn(-2.5 * s);
            if (carrying) {
                // The sway follows the step, so carried goods move with the walk without swinging
                // as far as free arms do.
                carry(p, 4 * s);
            } else {
                p.bones["arm1"] = turn(-26 * s);
                p.bones["arm2"] = turn(-26 * s);
            }
            wingBeat(p, t * 4);
            return p;
        });
    }
    Animation idle(const std::string& name, bool carrying) const {
        return sampled(name, 0, 48, 8, [this, carrying](double t) {
            const double s = std::sin(t * kTau);
            Pose p = base();
            // 1 - cos starts and ends at 0 and is never negative, so the breath only lifts and
            // stretches the body. Halfway through it is 1.2 higher and 3 percent taller.
            p.bones["body"] = {.y = -0.6 * (1 - std::cos(t * kTau)), .scaleY = 1 + 0.015 * (1 - std::cos(t * kTau))};
            p.bones[headBone(plan)] = turn(1.5 * s);
            if (carrying) {
                carry(p);
            } else {
                p.bones["arm1"] = turn(2 * s);
                p.bones["arm2"] = turn(-2 * s);
            }
            wingBeat(p, t * 2);
            return p;
        });
    }
    void wingBeat(Pose& p, double beats) const {
        // Width goes between 1 and 0.6. Callers pass a whole number of beats over t = 0 to 1, so
        // the wings end as wide as they began. Six beats over twelve keys put the keys half a beat
        // apart, alternating between the two extremes.
        if (plan.wings) p.bones["wing"] = {.scaleX = 0.8 + 0.2 * std::cos(beats * kTau)};
    }
};

std::vector<Animation> shopkeeperAnimations(const CharacterPlan& plan) {
    // The two views must set the same three slots, or switching between them would leave a part of
    // the other view showing. The back hair "head1" is in neither list because it stays visible in
    // both.
    const Motion front{plan, {{"face", 0}, {"head2", 0}, {"body_back", -1}}};
    const Motion back{plan, {{"face", -1}, {"head2", -1}, {"body_back", 0}}};
    std::vector<Animation> all = {front.idle("df", false), front.walk("wf", false), back.walk("wb", false),
                                  front.idle("df1", true), front.walk("wf1", true), back.walk("wb1", true)};
    // Packing: both hands busy in front, the head bent over the work.
    all.push_back(sampled("work", 0, 12, 4, [&](double t) {
        const double s = std::sin(t * kTau);
        Pose p = front.base();
        p.bones["arm1"] = turn(-48 + 12 * s);
        p.bones["arm2"] = turn(48 + 12 * s);
        // Each hand takes back its arm's 12-degree swing, so the two turns add up to a steady -8
        // on this side and 8 on the other, and the goods do not rock with the work.
        p.bones["item1"] = turn(40 - 12 * s);
        p.bones["item2"] = turn(-40 - 12 * s);
        p.bones["head2"] = turn(3 * s);
        p.bones["body"] = shift(0, 0.6 * std::abs(s));
        return p;
    }));
    // The day's end: a happy hop with both arms up.
    all.push_back(sampled("good", 0, 24, 8, [&](double t) {
        // Half a sine wave: one hop from the ground and back over the loop. The arms stay up
        // between hops, at 140 degrees, and reach 155 at the top.
        const double hop = std::sin(t * M_PI);
        Pose p = front.base();
        liftBody(p, 4 * hop, 8 * hop);
        p.bones["arm1"] = turn(140 + 15 * hop);
        p.bones["arm2"] = turn(-140 - 15 * hop);
        p.bones["item1"] = turn(-140);
        p.bones["item2"] = turn(140);
        p.bones["head2"] = turn(4 * std::sin(t * kTau));
        return p;
    }));
    return all;
}

std::vector<Animation> customerAnimations(const CharacterPlan& plan) {
    // The item bone exists in both cases; only the display hides it until the customer has been
    // served.
    const Motion plain{plan, {{"item", -1}}};
    const Motion holding{plan, {{"item", 0}}};
    std::vector<Animation> all = {plain.walk("walk", false), plain.idle("d", false)};
    // Getting impatient: hands on the hips, a foot taps; then stamping with fists up.
    all.push_back(sampled("ang1", 0, 16, 4, [&](double t) {
        Pose p = plain.base();
        // Cutting off the negative half leaves one tap per loop. The four keys give 0, 1, 0, 0 and
        // then 0 again, so the foot is up at frame 4 and rests from frame 8 to 16.
        const double tap = std::max(0.0, std::sin(t * kTau));
        p.bones["arm1"] = turn(28);
        p.bones["arm2"] = turn(-28);
        p.bones["leg2"] = shift(0, -2 * tap, -10 * tap);
        p.bones["head"] = turn(-3);
        return p;
    }));
    all.push_back(sampled("ang2", 0, 8, 4, [&](double t) {
        const double s = std::sin(t * kTau);
        Pose p = plain.base();
        p.bones["body"] = shift(1.2 * s, 0);
        // Both arms add the same swing, so the raised fists shake to the same side together, along
        // with the body.
        p.bones["arm1"] = turn(120 + 15 * s);
        p.bones["arm2"] = turn(-120 + 15 * s);
        // Each leg rises in its own half of the cycle, so one foot is always down.
        p.bones["leg1"] = shift(0, -2 * std::max(0.0, s));
        p.bones["leg2"] = shift(0, -2 * std::max(0.0, -s));
        p.bones["head"] = turn(4 * s);
        return p;
    }));
    // Giving up: slumped, head hanging.
    all.push_back(sampled("bad", 0, 32, 4, [&](double t) {
        Pose p = plain.base();
        p.bones["body"] = shift(0, 1.5);
        // The head hangs from the body bone, so its 1.5 comes on top of the body's and it sinks by
        // 3 in all.
        p.bones["head"] = shift(0, 1.5, 8 + 2 * std::sin(t * kTau));
        p.bones["arm1"] = turn(-4);
        p.bones["arm2"] = turn(4);
        return p;
    }));
    // Served: holding the goods up with a little bounce.
    all.push_back(sampled("good", 0, 16, 4, [&](double t) {
        // The absolute value turns one cycle into two bounces; the keys give 0, 1, 0, 1, 0.
        const double hop = std::abs(std::sin(t * kTau));
        Pose p = holding.base();
        // carry touches only the arms and the hand, and liftBody only the body and legs, so
        // neither overwrites the other.
        holding.carry(p);
        liftBody(p, 2.5 * hop);
        p.bones["head"] = turn(3 * std::sin(t * kTau));
        return p;
    }));
    return all;
}

std::vector<Animation> workerAnimations(const CharacterPlan& plan) {
    // No displays are given, so a worker's slots keep what they show by default.
    const Motion m{plan, {}};
    std::vector<Animation> all = {m.idle("d", false)};
    if (plan.name != "alba3") all.push_back(m.walk("walk", false));
    const bool toolWorker = plan.name == "alba1" || plan.name == "alba2";
    if (toolWorker) {
        // Spraying or watering: the tool arm held out and tipped, a few pumps, then back to rest.
        const auto tending = [&](const std::string& name, double reach, int pumps) {
            return sampled(name, 1, 36, 12, [=](double t) {
                const double raise = std::sin(t * M_PI);
                // Multiplying by raise lets the pumping fade in and out with the arm, so the
                // animation begins and ends at rest.
                const double pump = std::sin(t * kTau * pumps) * raise;
                Pose p = m.base();
                p.bones["arm1"] = turn(-reach * raise + 10 * pump);
                // The hand turns back only a little, which leaves the tool tipped. With a reach of
                // 70, halfway through, the arm is at -70 and the hand at 28 - 20 = 8, so the tool
                // leans 62 degrees from its resting angle.
                p.bones["item"] = turn(reach * raise * 0.4 - 20 * raise);
                p.bones["arm2"] = turn(-12 * raise);
                p.bones["head"] = turn(-4 * raise);
                p.bones["body"] = shift(0, 0.8 * raise);
                return p;
            });
        };
        all.push_back(tending("work", 70, 3));
        if (plan.name == "alba2") all.push_back(tending("work2", 95, 4));
    }
    if (plan.name == "alba3") {
        // Four ways to call customers in: a wave, a cheer, a twirl and a flight.
        all.push_back(sampled("work1", 1, 48, 12, [&](double t) {
            const double up = std::sin(t * M_PI);
            Pose p = m.base();
            // The waving is scaled by up as well, so it is widest with the arm at the top and gone
            // at both ends. Twelve keys over three waves give four keys a wave, enough to catch
            // both extremes.
            p.bones["arm2"] = turn(-150 * up + 25 * std::sin(t * kTau * 3) * up);
            p.bones["head"] = turn(-5 * up);
            m.wingBeat(p, t * 6);
            return p;
        }));
        all.push_back(sampled("work2", 1, 48, 12, [&](double t) {
            // One and a half cycles made positive give three hops, with the feet on the ground at
            // t = 0, 1/3, 2/3 and 1.
            const double hop = std::abs(std::sin(t * kTau * 1.5));
            Pose p = m.base();
            liftBody(p, 5 * hop, 10 * hop);
            p.bones["arm1"] = turn(150 * hop);
            p.bones["arm2"] = turn(-150 * hop);
            m.wingBeat(p, t * 6);
            return p;
        }));
        all.push_back(sampled("work3", 1, 48, 12, [&](double t) {
            // A twirl: she narrows to half her width, never to a sliver, and shows her other side
            // at the turn, with a small hop.
            const double turning = std::cos(t * kTau);
            const double spin = (turning < 0 ? -1 : 1) * (0.5 + 0.5 * std::abs(turning));
            const double hop = 4 * std::sin(t * M_PI);
            Pose p = m.base();
            // Body and legs are separate roots, so each needs the same hop and width to stay
            // together.
            p.bones["body"] = {.y = -hop, .scaleX = spin};
            p.bones["leg1"] = {.y = -hop, .scaleX = spin};
            p.bones["leg2"] = {.y = -hop, .scaleX = spin};
            p.bones["head"] = {.scaleX = spin};
            p.bones["arm1"] = turn(60 * std::sin(t * M_PI));
            p.bones["arm2"] = turn(-60 * std::sin(t * M_PI));
            m.wingBeat(p, t * 6);
            return p;
        }));
        all.push_back(sampled("work4", 1, 48, 12, [&](double t) {
            const double lift = std::sin(t * M_PI);
            Pose p = m.base();
            liftBody(p, 10 * lift, 15 * lift);
            p.bones["arm1"] = turn(70 * lift);
            p.bones["arm2"] = turn(-70 * lift);
            m.wingBeat(p, t * 10);
            return p;
        }));
    }
    // The goods held high (the delivery worker) or a cheer at the day's end; it ends at rest.
    all.push_back(sampled("good", 1, 36, 12, [&](double t) {
        const double up = std::sin(t * M_PI);
        Pose p = m.base();
        p.bones["arm1"] = turn(150 * up);
        p.bones["arm2"] = turn(-150 * up);
        // Cancels the arm's 150 degrees so that goods held overhead stay upright. The fairy has no
        // item bone, hence the check.
        if (plan.item) p.bones["item"] = turn(-150 * up);
        liftBody(p, 2 * up);
        m.wingBeat(p, t * 6);
        return p;
    }));
    return all;
}

// ---- assembling a character ------------------------------------------------------------------

void addCharacter(Skeleton& skeleton, const CharacterPlan& plan) {
    // Builds the bones first, then goes through the parts from the back of the figure to the
    // front, adding each part's pictures and nested armature and then its slot, so the order of
    // the blocks decides what covers what. The body armature itself is added last.
    const auto pictureName = [&](const std::string& part, size_t index) {
        return plan.pictureStem + "_" + part + std::to_string(plan.firstNumber + static_cast<int>(index));
    };
    // Draws one picture per look and adds the part's armature at the end of the skeleton's list.
    // The copies made for the second leg and arm rely on it being the last entry.
    const auto costume = [&](const std::string& bone, const std::string& part, const PartBox& box,
                             const std::function<void(const Canvas&, const Look&)>& draw) {
        std::vector<std::string> names;
        for (size_t i = 0; i < plan.looks.size(); ++i) {
            names.push_back(pictureName(part, i));
            const Look look = plan.looks[i];
            addPicture(skeleton, names.back(), box, [&](const Canvas& c) { draw(c, look); });
        }
        skeleton.armatures.push_back(costumeArmature(plan, bone, names));
    };

    Armature body;
    body.name = plan.name;
    const std::string head = headBone(plan);
    // Positions of child bones are relative to their parent: the head at -15 on a body at 12 ends
    // up 3 above the origin, and the arms at -12 start level with it.
    body.bones.push_back({"body", "", {.y = 12}});
    body.bones.push_back({head, "body", {.y = -15}});
    if (plan.splitHead) body.bones.push_back({"head1", head, {}});
    body.bones.push_back({"face", head, {}});
    body.bones.push_back({"arm1", "body", {.x = -10, .y = -12, .rotation = 8}});
    body.bones.push_back({"arm2", "body", {.x = 10, .y = -12, .rotation = -8}});
    body.bones.push_back({"leg1", "", {.x = -4.5, .y = 17}});
    body.bones.push_back({"leg2", "", {.x = 4.5, .y = 17}});
    if (plan.hands) {
        // Sits 14 down the arm and undoes the arm's resting turn of 8 degrees, so goods hang
        // upright before any pose is applied.
        body.bones.push_back({"item1", "arm1", {.y = 14, .rotation = -8}});
        body.bones.push_back({"item2", "arm2", {.y = 14, .rotation = 8}});
    }
    if (plan.item) body.bones.push_back({"item", "arm1", {.y = 14, .rotation = -8}});
    if (plan.wings) body.bones.push_back({"wing", "body", {.y = -8}});
    if (plan.hose) body.bones.push_back({"hose", "body", {}});

    // A slot with a single display, the armature of the given name; the optional transform is used
    // for mirroring.
    const auto nested = [](const std::string& slot, const std::string& bone, const std::string& armature,
                           Transform t = {}) { return Slot{slot, bone, {{armature, true, t}}}; };
    const Transform mirrored{.scaleX = -1};
    if (plan.wings) {
        costume("wing", "날개", {-28, -24, 28, 16}, [](const Canvas& c, const Look&) { drawWings(c, palette::kSky); });
        body.slots.push_back(nested("wing", "wing", plan.name + "_wing"));
    }
    // The back hair gets its own slot ahead of the legs and torso, so it falls behind the body.
    // Other characters have it in the head picture instead.
    if (plan.splitHead) {
        costume("head1", "뒷머리", kHeadBox, [](const Canvas& c, const Look& look) { drawHeadFromBehind(c, look); });
        body.slots.push_back(nested("head1", "head1", plan.name + "_head1"));
    }
    costume("leg1", "다리", kLegBox, [](const Canvas& c, const Look& look) { drawLeg(c, look); });
    // Both legs and both arms share pictures through the costume armatures; the right ones are mirrored.
    skeleton.armatures.push_back(skeleton.armatures.back());
    // Renames the copy just added. It keeps the same pictures and animation names, so one costume
    // name changes both legs. Nothing may be added between the costume call and these lines.
    skeleton.armatures.back().name = plan.name + "_leg2";
    body.slots.push_back(nested("leg1", "leg1", plan.name + "_leg1"));
    body.slots.push_back(nested("leg2", "leg2", plan.name + "_leg2", mirrored));
    costume("body", "몸", kTorsoBox, [](const Canvas& c, const Look& look) { drawTorso(c, look); });
    body.slots.push_back(nested("body", "body", plan.name + "_body"));
    if (plan.splitHead) {
        const std::string bowName = plan.pictureStem + "_리본";
        // A plain picture, not a costume armature, so it is the same at every level. It comes
        // after the torso, which it covers when the back view shows it.
        addPicture(skeleton, bowName, kTorsoBox, [&](const Canvas& c) { drawBackView(c, plan.looks.front()); });
        body.slots.push_back({"body_back", "body", {{bowName, false, {}}}});
    }
    if (plan.hose) {
        costume("hose", "호스", {-6, -12, 26, 16}, [](const Canvas& c, const Look& look) { drawHose(c, look.headwearColor); });
        body.slots.push_back(nested("hose", "hose", plan.name + "_hose"));
    }
    costume("arm1", "팔", kArmBox, [](const Canvas& c, const Look& look) { drawArm(c, look); });
    skeleton.armatures.push_back(skeleton.armatures.back());
    skeleton.armatures.back().name = plan.name + "_arm2";
    body.slots.push_back(nested("arm1", "arm1", plan.name + "_arm1"));
    body.slots.push_back(nested("arm2", "arm2", plan.name + "_arm2", mirrored));
    if (plan.splitHead) {
        costume(head, "머리", kHeadBox, [](const Canvas& c, const Look& look) { drawHeadFront(c, look); });
    } else {
        costume(head, "머리", kHeadBox, [](const Canvas& c, const Look& look) {
            drawHairBack(c, look);
            drawHeadFront(c, look);
        });
    }
    body.slots.push_back(nested(head, head, plan.name + "_" + head));
    skeleton.armatures.push_back(faceArmature(skeleton, plan));
    body.slots.push_back(nested("face", "face", plan.name + "_face"));

    // The goods slots come last in each branch, which puts them in front of the face and arms.
    if (plan.hands) {
        body.slots.push_back(nested("item1", "item1", "hand"));
        body.slots.push_back(nested("item2", "item2", "hand"));
        body.animations = shopkeeperAnimations(plan);
        body.defaultAnimation = "df";
    } else if (plan.name == "cus") {
        body.slots.push_back(nested("item", "item", "hand"));
        body.animations = customerAnimations(plan);
        body.defaultAnimation = "d";
    } else {
        if (plan.item) {
            const bool sprays = plan.name == "alba1", waters = plan.name == "alba2";
            // The two tool workers get an armature of their own, whose name must match the one
            // added on the next line; other workers that carry goods share "hand".
            const std::string itemArmature = sprays || waters ? plan.name + "_item" : "hand";
            if (sprays || waters) skeleton.armatures.push_back(toolArmature(itemArmature, sprays ? Tool::Sprayer : Tool::WateringCan));
            body.slots.push_back(nested("item", "item", itemArmature));
        }
        body.animations = workerAnimations(plan);
        body.defaultAnimation = "d";
    }
    skeleton.armatures.push_back(body);
}

// ---- the cast --------------------------------------------------------------------------------

std::vector<CharacterPlan> castPlans() {
    using E = Expression;
    std::vector<CharacterPlan> plans;

    // The shopkeeper: long chestnut hair, a dress and an apron that grow finer with her level.
    CharacterPlan lumi{"lumi", "루미", {}, 1, true, false, false, true, false,
                       {{"d", E::Plain}, {"w", E::Working}, {"g1", E::Happy}}};
    // Holds what the three levels have in common; the copies are taken below once it is complete,
    // so a shared trait has to be set before them.
    Look base;
    base.hairStyle = HairStyle::LongTails;
    base.hair = hex(0xa0623f);
    base.eyes = hex(0x6b3e2e);
    base.lashes = true;
    base.outfit = Outfit::Dress;
    base.apron = true;
    base.shoes = hex(0xc0607a);
    Look lv1 = base, lv2 = base, lv3 = base;
    lv1.top = palette::kPink, lv1.trim = palette::kWhite, lv1.apronColor = palette::kMint;
    lv1.headwear = Headwear::FlowerClip, lv1.headwearColor = palette::kButter;
    lv2.top = palette::kLavender, lv2.trim = palette::kWhite, lv2.apronColor = palette::kCream;
    lv2.headwear = Headwear::Ribbon, lv2.headwearColor = palette::kRose;
    lv3.top = palette::kSky, lv3.trim = palette::kButter, lv3.apronColor = palette::kWhite;
    lv3.headwear = Headwear::FlowerCrown, lv3.headwearColor = palette::kPink, lv3.shoes = hex(0xe0a030);
    lumi.looks = {lv1, lv2, lv3};
    plans.push_back(lumi);

    // Customers: four hair styles on "head", four outfits on the rest.
    CharacterPlan cus{"cus", "손님", {}, 1, false, false, false, false, true,
                      {{"d", E::Plain}, {"a1", E::Annoyed}, {"a2", E::Angry}, {"b", E::Upset}, {"g", E::Pleased}}};
    // The arrays run in parallel, with entry i describing costume number i + 1; a fifth customer
    // needs an entry in each of them and a higher loop limit.
    const Headwear headwear[4] = {Headwear::None, Headwear::Ribbon, Headwear::None, Headwear::None};
    const HairStyle hair[4] = {HairStyle::Spiky, HairStyle::Long, HairStyle::Pigtails, HairStyle::Bun};
    const palette::Rgb hairColor[4] = {hex(0x5a3d2e), hex(0x3a3040), hex(0xe8c070), hex(0xb9b2ad)};
    const Outfit outfit[4] = {Outfit::ShirtAndTrousers, Outfit::Dress, Outfit::Jacket, Outfit::ShirtAndTrousers};
    const palette::Rgb top[4] = {palette::kSky, palette::kButter, palette::kLeaf, palette::kCoral};
    const palette::Rgb bottom[4] = {palette::kNavy, palette::kWhite, hex(0x8a6a50), hex(0x6a6a80)};
    for (int i = 0; i < 4; ++i) {
        // A costume number sets the hair on "head" and the outfit elsewhere, so each look carries both.
        Look look;
        look.hairStyle = hair[i];
        look.hair = hairColor[i];
        look.headwear = headwear[i];
        look.headwearColor = i == 1 ? palette::kSky : palette::kRose;
        look.outfit = outfit[i];
        look.top = top[i];
        look.bottom = bottom[i];
        look.lashes = i == 1 || i == 2;
        look.shoes = i == 1 ? palette::kRose : palette::kWoodDark;
        cus.looks.push_back(look);
    }
    plans.push_back(cus);

    // The bucket worker: a cap and a mint apron; from picture 2 a navy apron.
    CharacterPlan alba1{"alba1", "알바1", {}, 1, false, false, false, false, true, {{"d", E::Plain}, {"w", E::Working}, {"g", E::Pleased}}};
    Look a1;
    a1.hairStyle = HairStyle::Short, a1.hair = hex(0x4a3328), a1.headwear = Headwear::Cap, a1.headwearColor = palette::kLeaf;
    a1.top = palette::kWhite, a1.bottom = hex(0x6a7aa0), a1.apron = true, a1.apronColor = palette::kMint;
    // Copied after the first look is finished, so hair and clothes carry over and only the colours
    // that differ are set.
    Look a1b = a1;
    a1b.apronColor = palette::kNavy, a1b.headwearColor = palette::kNavy;
    alba1.looks = {a1, a1b};
    plans.push_back(alba1);

    // The pot worker: a straw hat, overalls and a garden hose.
    CharacterPlan alba2{"alba2", "알바2", {}, 1, false, false, true, false, true, {{"d", E::Plain}, {"w", E::Working}, {"g", E::Pleased}}};
    Look a2;
    a2.hairStyle = HairStyle::Short, a2.hair = hex(0xc77b4a), a2.headwear = Headwear::StrawHat, a2.headwearColor = palette::kLeaf;
    a2.outfit = Outfit::Overalls, a2.top = palette::kButter, a2.bottom = hex(0x7aa0d0), a2.shoes = hex(0x8a6a50);
    Look a2b = a2;
    a2b.bottom = hex(0x5e9a48), a2b.headwearColor = palette::kRose;
    alba2.looks = {a2, a2b};
    plans.push_back(alba2);

    // The word-of-mouth worker: a fairy with wings and a star clip.
    CharacterPlan alba3{"alba3", "알바3", {}, 1, false, true, false, false, false, {{"d", E::Plain}, {"w", E::Happy}, {"g", E::Pleased}}};
    Look a3;
    a3.hairStyle = HairStyle::Bob, a3.hair = hex(0xf0a0c0), a3.headwear = Headwear::StarClip, a3.headwearColor = palette::kButter;
    a3.outfit = Outfit::Dress, a3.top = palette::kLavender, a3.trim = palette::kWhite, a3.lashes = true, a3.shoes = palette::kPink;
    alba3.looks = {a3};
    plans.push_back(alba3);

    // The delivery worker: a bandana and a jacket; its picture number stays 0.
    CharacterPlan alba4{"alba4", "알바4", {}, 0, false, false, false, false, true, {{"d", E::Plain}, {"g", E::Pleased}}};
    Look a4;
    a4.hairStyle = HairStyle::Short, a4.hair = hex(0x2e2a30), a4.headwear = Headwear::Bandana, a4.headwearColor = palette::kCoral;
    a4.outfit = Outfit::Jacket, a4.top = hex(0xffb070), a4.trim = palette::kWhite, a4.bottom = palette::kNavy;
    // The single look gives the animation "i0" and picture names ending in 0, so this worker has
    // to be asked for with that costume name.
    alba4.looks = {a4};
    plans.push_back(alba4);
    return plans;
}

}  // namespace

// Names count from 1 and their ranges must equal the loops in drawHeldPictures. There are 33 + 68
// + 7 = 108.
std::vector<std::string> plantAnimationNames() {
    std::vector<std::string> names;
    for (int i = 1; i <= 33; ++i) names.push_back("A" + std::to_string(i));
    for (int i = 1; i <= 68; ++i) names.push_back("B" + std::to_string(i));
    for (int i = 1; i <= 7; ++i) names.push_back("H" + std::to_string(i));
    return names;
}

// Gives 6 x 3 tools, 4 baskets, 4 wrappers and "empty", 27 names in all. "empty" has to stay,
// since the pickers built from this list use it as their default.
std::vector<std::string> heldItemNames() {
    std::vector<std::string> names;
    for (Tool tool : kTools)
        for (int n = 1; n <= 3; ++n) names.push_back(toolTexture(tool) + std::to_string(n));
    for (const char* wrapping : {"b", "w"})
        for (int n = 1; n <= 4; ++n) names.push_back(wrapping + std::to_string(n));
    names.push_back("empty");
    return names;
}

Skeleton buildSkeleton(double resolution) {
    Skeleton skeleton;
    // Has to come before the first picture, because addPicture sizes its canvases by it.
    skeleton.resolution = resolution;
    drawHeldPictures(skeleton);
    skeleton.armatures.push_back(flowerArmature());
    skeleton.armatures.push_back(wrappingArmature("basket1", false));
    skeleton.armatures.push_back(wrappingArmature("basket2", true));
    skeleton.armatures.push_back(bugArmature());
    skeleton.armatures.push_back(handArmature());
    // The goods armatures above are added once, outside this loop; the characters refer to them by
    // name and add only their own parts.
    for (const CharacterPlan& plan : castPlans()) addCharacter(skeleton, plan);
    return skeleton;
}

// Built on the first call and kept until the program ends, so later calls cost nothing and the
// reference stays valid. Language rules make the first call safe to reach from several threads,
// and if the build throws, the next call tries again.
const Skeleton& sharedSkeleton() {
    // Drawn at 3 pixels a point, so portraits several times the floor size stay sharp.
    static const Skeleton skeleton = buildSkeleton(3);
    return skeleton;
}

void drawCastMember(cairo_t* cr, const std::string& armature, const std::string& animation, double frame,
                    const std::string& costume, const std::string& face, double x, double y, double scale) {
    // Places one frame of an animation so that x, y marks the point 35 below the skeleton's
    // origin. An unknown armature name throws before the canvas is touched.
    const Skeleton& skeleton = sharedSkeleton();
    const Armature* body = skeleton.find(armature);
    if (!body) throw std::logic_error("no armature " + armature);
    SavedState keep(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    // Applied after the scale, so the 35 grows with the figure: at scale 2 the origin lies 70
    // above y.
    cairo_translate(cr, 0, -35);
    drawPose(cr, skeleton, *body, animation, frame, [&](const std::string& path) -> std::string {
        // Chooses the animation of each nested armature by its path. "face" must be tested first,
        // since it has no slash either and would get the costume name. A top-level part gets a
        // name such as "i2", and anything nested deeper, such as the goods in a hand, gets
        // "empty".
        if (path == "face") return face;
        if (path.find('/') == std::string::npos) return costume;
        return "empty";
    });
}

}  // namespace assetgen::characters
