// Checks the generated character skeletons against the list of armatures, bones and animations
// the game code asks for, by building them with the engine's skeleton runtime.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Factory.h"
#include "engine/skeleton/SkeletonParser.h"
#include "engine/skeleton/Slot.h"
#include "tests/assets/AssetFiles.h"

namespace {

namespace fs = std::filesystem;
using engine::skeleton::Armature;

using assettest::expandRange;
using assettest::kAssets;
using assettest::readFile;
using assettest::textureSize;

// Builds the character armatures through the engine's own factory and holds them against a text
// manifest of armature names, bone sets and animation names. The suite setup loads the manifest,
// the skeleton and the atlas description once into static members that the tests share. A typical
// test builds a fresh top armature, follows a path down to a nested one, plays an animation there,
// advances time on the top armature and then inspects slots or bones.
const fs::path kCharacters = kAssets / "char";
const fs::path kManifest = fs::path(PETALIA_SOURCE_DIR) / "game/assets/manifest-characters.txt";

// Several bones lines for one path add up to a single set, while animations keeps one entry per
// line in file order.
struct Manifest {
    std::vector<std::string> armatures;
    std::map<std::string, std::set<std::string>> bones;                 // path → exact bone set
    std::vector<std::pair<std::string, std::vector<std::string>>> animations;  // path → names
};

// Each line is a keyword, a subject and any number of names. A word starting with '$' stands for
// the names of an earlier define, so a define has to come before its use.
Manifest readManifest() {
    Manifest manifest;
    std::map<std::string, std::vector<std::string>> defines;
    std::istringstream lines(readFile(kManifest));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string keyword, subject, word;
        if (!(words >> keyword)) continue;
        words >> subject;
        std::vector<std::string> names;
        while (words >> word) {
            if (word.front() == '$') {
                // at throws for a list that is not defined yet, rather than quietly adding no
                // names.
                const auto& defined = defines.at(word.substr(1));
                names.insert(names.end(), defined.begin(), defined.end());
            } else {
                for (auto& name : expandRange(word)) names.push_back(name);
            }
        }
        // A later define with the same subject replaces the earlier one, but lines already read
        // keep the names they copied.
        if (keyword == "define") defines[subject] = names;
        else if (keyword == "armature") manifest.armatures.push_back(subject);
        else if (keyword == "bones") manifest.bones[subject].insert(names.begin(), names.end());
        else if (keyword == "animation") manifest.animations.emplace_back(subject, names);
        else ADD_FAILURE() << "unknown manifest line: " << line;
    }
    return manifest;
}

class CharacterManifest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        manifest = new Manifest(readManifest());
        factory = new engine::skeleton::Factory();
        const auto size = textureSize(kCharacters / "char_tex.ptex");
        ASSERT_TRUE(size) << "char_tex.ptex is missing or not a texture file";
        atlasSize = *size;
        // The page gets its size and path but an empty pixel list: the tests look at names,
        // regions and poses and draw nothing.
        auto page = std::make_shared<engine::TextureSource>(size->first, size->second, std::vector<std::uint8_t>{},
                                                            (kCharacters / "char_tex.ptex").string(), "char");
        // Errors are collected here and reported by the first test. Both sets of data go in under
        // "char", the name that the build and lookup calls in the tests pass.
        loadErrors = factory->parseSkeletonData(readFile(kCharacters / "char_ske.json"), "char").error;
        loadErrors += factory->parseTextureAtlasData(readFile(kCharacters / "char_tex.json"), page, "char").error;
    }
    static void TearDownTestSuite() {
        // The armatures are locals of the tests, so they are gone before their factory is deleted.
        delete factory;
        delete manifest;
    }

    // Follows "lumi/item1/flower" from a freshly built armature through the bones' nested armatures.
    static Armature* resolve(Armature& top, const std::string& path, std::string& failure) {
        Armature* at = &top;
        std::istringstream steps(path);
        std::string step;
        // Reads the first step and drops it, as the caller has already built that armature. For
        // "lumi/item1/flower" the loop then visits item1 and flower; for plain "lumi" it does not
        // run and the top armature is returned.
        std::getline(steps, step, '/');
        while (std::getline(steps, step, '/')) {
            const auto* bone = at->getBone(step);
            if (!bone || !bone->childArmature()) {
                failure = path + ": " + at->armatureData().name + " has no bone " + step + " with a nested armature";
                return nullptr;
            }
            at = bone->childArmature();
        }
        // This is a bare pointer into the tree under top, so the caller has to keep top alive
        // while using it.
        return at;
    }
    static std::string topName(const std::string& path) { return path.substr(0, path.find('/')); }

    static Manifest* manifest;
    static engine::skeleton::Factory* factory;
    static std::string loadErrors;
    static std::pair<int, int> atlasSize;
};
Manifest* CharacterManifest::manifest = nullptr;
engine::skeleton::Factory* CharacterManifest::factory = nullptr;
std::string CharacterManifest::loadErrors;
std::pair<int, int> CharacterManifest::atlasSize;

TEST_F(CharacterManifest, DataAndAtlasLoadAndEveryArmatureBuilds) {
    ASSERT_TRUE(loadErrors.empty()) << loadErrors;
    // Vectors are compared, so the order of the armature lines in the manifest counts as well.
    EXPECT_EQ(manifest->armatures, (std::vector<std::string>{"lumi", "cus", "alba1", "alba2", "alba3", "alba4"}));
    for (const auto& name : manifest->armatures) EXPECT_NE(factory->buildArmature(name, "char"), nullptr) << name;
}

TEST_F(CharacterManifest, ArmaturesHaveExactlyTheBonesTheGameUses) {
    for (const auto& [path, expected] : manifest->bones) {
        auto top = factory->buildArmature(topName(path), "char");
        ASSERT_NE(top, nullptr) << path;
        std::string failure;
        Armature* armature = resolve(*top, path, failure);
        ASSERT_NE(armature, nullptr) << failure;
        std::set<std::string> actual;
        for (const auto& bone : armature->bones()) actual.insert(bone->name());
        // The sets must be equal, so an extra bone without a manifest entry fails just as a
        // missing one does.
        EXPECT_EQ(actual, expected) << path;
    }
}

// Every named animation starts and runs its whole length: loops keep going, finite ones
// complete (the workers wait for that) and report it once.
TEST_F(CharacterManifest, EveryAnimationTheGameNamesPlaysThroughItsLength) {
    size_t played = 0;
    for (const auto& [path, names] : manifest->animations) {
        auto top = factory->buildArmature(topName(path), "char");
        ASSERT_NE(top, nullptr) << path;
        std::string failure;
        Armature* armature = resolve(*top, path, failure);
        ASSERT_NE(armature, nullptr) << failure;
        int completions = 0;
        // Listens on the armature at the end of the path, not on the top one.
        armature->addEventListener(Armature::COMPLETE, [&](engine::Event&) { ++completions; });
        for (const auto& name : names) {
            // One armature plays all the names in turn and the listener keeps counting, so the
            // count starts again for each name.
            completions = 0;
            ASSERT_TRUE(armature->animation().play(name)) << path << " cannot play " << name;
            const auto* data = armature->animation().current();
            ASSERT_NE(data, nullptr);
            EXPECT_GT(data->duration, 0) << path << " " << name;
            // The duration is in frames: 24 frames at 24 a second last 1 s.
            const double seconds = data->duration / armature->armatureData().frameRate;
            // Time goes in at the top armature and reaches the nested one from there. Each step
            // overshoots by a microsecond, so rounding cannot leave a finite animation just short
            // of its end.
            for (int step = 0; step < 4; ++step) top->advanceTime(seconds / 4 + 1e-6);
            // A playTimes of 0 marks an endless loop. Any other animation must be complete after
            // the one length played here.
            if (data->playTimes == 0) {
                EXPECT_TRUE(armature->animation().isPlaying()) << path << " " << name << " should loop";
                EXPECT_EQ(completions, 0) << path << " " << name;
            } else {
                EXPECT_TRUE(armature->animation().isCompleted()) << path << " " << name << " should end";
                EXPECT_EQ(completions, 1) << path << " " << name;
            }
            ++played;
        }
    }
    // Without this, an empty animation list would pass, as the loops would have nothing to check.
    EXPECT_GT(played, 0u);
}

TEST_F(CharacterManifest, EveryPictureADisplayNamesIsInTheAtlas) {
    const auto* data = factory->skeletonData("char");
    ASSERT_NE(data, nullptr);
    for (const auto& armature : data->armatures)
        for (const auto& displays : armature.slotDisplays)
            for (const auto& display : displays) {
                // An image must be in the atlas; any other display type is treated as a nested
                // armature, which must be in the same skeleton data.
                if (display.type == engine::skeleton::DisplayType::Image)
                    EXPECT_NE(factory->getTexture(display.path, "char"), nullptr) << armature.name << " shows " << display.path;
                else
                    EXPECT_NE(data->findArmature(display.path), nullptr) << armature.name << " nests " << display.path;
            }
}

TEST_F(CharacterManifest, AtlasDescriptionMatchesItsBitmap) {
    const auto atlas = engine::skeleton::parseTextureAtlasJson(readFile(kCharacters / "char_tex.json"));
    ASSERT_TRUE(atlas) << atlas.error;
    EXPECT_EQ(atlas.value->imagePath, "char_tex.ptex");
    // atlasSize was read from the texture file during setup, so this ties the JSON description to
    // the actual bitmap.
    EXPECT_EQ(std::make_pair(atlas.value->width, atlas.value->height), atlasSize);
    EXPECT_LE(std::max(atlasSize.first, atlasSize.second), 2048);
    std::set<std::string> names;
    for (const auto& region : atlas.value->regions) {
        // A repeated name is not inserted, which makes second false.
        EXPECT_TRUE(names.insert(region.name).second) << region.name << " twice";
        EXPECT_GT(region.width, 0) << region.name;
        // A region may end exactly on the edge: x 2000 with width 48 fits a page 2048 wide.
        EXPECT_LE(region.x + region.width, atlasSize.first) << region.name;
        EXPECT_LE(region.y + region.height, atlasSize.second) << region.name;
    }
}

// What a pose must show for the game to read right: the back view hides the face and shows the
// apron bow, customers hold goods only once served, and the goods bones show what they name.
TEST_F(CharacterManifest, PosesShowWhatTheyMean) {
    struct Case {
        std::string path, animation, slot;
        bool shown;
    };
    // Many rows have a counterpart that expects the opposite, so a slot stuck on or off is caught:
    // on flower, B62 shows the item and empty hides it, while w3 shows on basket1 but not on
    // flower.
    const Case cases[] = {
        {"lumi", "wf", "face", true},          {"lumi", "wb", "face", false},
        {"lumi", "wb1", "head2", false},       {"lumi", "wb", "body_back", true},
        {"lumi", "df", "body_back", false},    {"cus", "walk", "item", false},
        {"cus", "ang2", "item", false},        {"cus", "good", "item", true},
        {"lumi/item1/flower", "B62", "item", true}, {"lumi/item1/flower", "empty", "item", false},
        {"lumi/item1/flower", "w3", "item", false}, {"lumi/item1/basket1", "w3", "item", true},
        {"lumi/item1/basket2", "b4", "item", true}, {"lumi/item1/basket2", "tonic2", "item", false},
        {"lumi/item1/bug", "bug", "item", true},    {"lumi/item1/bug", "empty", "item", false},
        {"alba1/item", "i2", "pesticide", true},    {"alba1/item", "i1", "pesticide", false},
    };
    for (const Case& c : cases) {
        // A fresh armature for each row keeps one pose from leaking into the next.
        auto top = factory->buildArmature(topName(c.path), "char");
        ASSERT_NE(top, nullptr) << c.path;
        std::string failure;
        Armature* armature = resolve(*top, c.path, failure);
        ASSERT_NE(armature, nullptr) << failure;
        ASSERT_TRUE(armature->animation().play(c.animation)) << c.path << " " << c.animation;
        // A short step applies the animation's pose before the slot is read, while staying near
        // its start.
        top->advanceTime(0.05);
        const auto* slot = armature->getSlot(c.slot);
        ASSERT_NE(slot, nullptr) << c.path << " has no slot " << c.slot;
        EXPECT_EQ(slot->display() != nullptr, c.shown) << c.path << " " << c.animation << " " << c.slot;
    }
}

// Whatever a hand or goods bone is told to hold shows up: every plant, tool and good on
// "flower" (baskets and wrappers show on the wrapping bones instead), and nothing for "empty".
TEST_F(CharacterManifest, EveryHeldNameShowsSomethingOnTheFlowerBone) {
    size_t checked = 0;
    for (const auto& [path, names] : manifest->animations) {
        // Keeps paths that end in "/flower". The size test must come first: for "cus", the
        // unsigned 3 - 7 would wrap to a huge position and compare would throw.
        if (path.size() < 7 || path.compare(path.size() - 7, 7, "/flower") != 0) continue;
        auto top = factory->buildArmature(topName(path), "char");
        ASSERT_NE(top, nullptr) << path;
        std::string failure;
        Armature* flower = resolve(*top, path, failure);
        ASSERT_NE(flower, nullptr) << failure;
        for (const auto& name : names) {
            // Matches names such as b4 and w3. B62 has a capital letter and three characters, so
            // it is expected to show.
            const bool wrapping = name.size() == 2 && (name[0] == 'b' || name[0] == 'w');
            ASSERT_TRUE(flower->animation().play(name)) << path << " " << name;
            top->advanceTime(0.05);
            bool shown = false;
            for (const auto& slot : flower->slots()) shown |= slot->display() != nullptr;
            EXPECT_EQ(shown, name != "empty" && !wrapping) << path << " " << name;
            ++checked;
        }
    }
    // Catches a manifest or path filter that matches too little, which the loops alone would let
    // pass.
    EXPECT_GT(checked, 400u);
}

// Walking must look like walking: over one cycle the legs and arms swing both ways.
TEST_F(CharacterManifest, WalkingSwingsLegsAndArms) {
    const std::pair<std::string, std::string> walks[] = {{"lumi", "wf"}, {"lumi", "wb"}, {"lumi", "wf1"}, {"cus", "walk"},
                                                         {"alba1", "walk"}, {"alba2", "walk"}, {"alba4", "walk"}};
    for (const auto& [name, animation] : walks) {
        auto armature = factory->buildArmature(name, "char");
        ASSERT_NE(armature, nullptr) << name;
        ASSERT_TRUE(armature->animation().play(animation));
        const double cycle = armature->animation().current()->duration / armature->armatureData().frameRate;
        std::map<std::string, std::pair<double, double>> range;  // bone → lowest, highest rotation
        for (int step = 0; step < 16; ++step) {
            // Samples the pose at sixteen even points of the cycle. The measured range can be
            // slightly under the true swing, as an extreme may fall between two samples.
            armature->advanceTime(cycle / 16);
            for (const char* bone : {"leg1", "leg2", "arm1"}) {
                const double turn = armature->getBone(bone)->local().skY;
                // Both ends start from the first sample. Starting from 0 would stretch the range
                // of a bone that stays away from 0: samples of 40 and 50 must give 10, not 50.
                auto [it, fresh] = range.try_emplace(bone, turn, turn);
                it->second = {std::min(it->second.first, turn), std::max(it->second.second, turn)};
            }
        }
        // The swing is highest minus lowest, so -20 to 25 counts as 45, and a bone held still
        // gives 0 and fails.
        EXPECT_GT(range["leg1"].second - range["leg1"].first, 30) << name << " " << animation;
        EXPECT_GT(range["leg2"].second - range["leg2"].first, 30) << name << " " << animation;
        // wf1 is also one of the carrying animations in CarriedGoodsStayUpright, so its arm is not
        // asked to swing.
        if (animation != "wf1") {
            EXPECT_GT(range["arm1"].second - range["arm1"].first, 30) << name << " " << animation;
        }
    }
}

// Carried goods stay upright (a pot held crooked would spill): over the whole carrying cycle the
// holding bone points within a few degrees of straight.
TEST_F(CharacterManifest, CarriedGoodsStayUpright) {
    // The third name is the bone whose rotation is measured: item1 on lumi, item on cus.
    const std::tuple<std::string, std::string, std::string> carries[] = {
        {"lumi", "df1", "item1"}, {"lumi", "wf1", "item1"}, {"lumi", "wb1", "item1"}, {"cus", "good", "item"}};
    for (const auto& [name, animation, hand] : carries) {
        auto armature = factory->buildArmature(name, "char");
        ASSERT_NE(armature, nullptr) << name;
        ASSERT_TRUE(armature->animation().play(animation));
        const double cycle = armature->animation().current()->duration / armature->armatureData().frameRate;
        for (int step = 0; step < 12; ++step) {
            armature->advanceTime(cycle / 12);
            // Upright goods keep the bone's x axis pointing right: a turn near 0.
            const double degrees = armature->getBone(hand)->globalRotation() * 180.0 / M_PI;
            // The sign is dropped, so a lean of 10 degrees to either side passes and one of 12
            // fails.
            EXPECT_LT(std::abs(degrees), 12.0) << name << " " << animation << " at step " << step;
        }
    }
}

// A picture number picks a different costume picture on every costume bone.
TEST_F(CharacterManifest, CostumeNumbersShowDifferentPictures) {
    auto lumi = factory->buildArmature("lumi", "char");
    ASSERT_NE(lumi, nullptr);
    // The costume is an armature nested on the body bone, so the animation is played there while
    // time goes in through lumi.
    Armature* body = lumi->getBone("body")->childArmature();
    ASSERT_NE(body, nullptr);
    std::set<int> shown;
    for (const char* costume : {"i1", "i2", "i3"}) {
        ASSERT_TRUE(body->animation().play(costume));
        lumi->advanceTime(0.05);
        // Looks at the first slot only. The set drops repeats, so two costumes with the same
        // picture index leave fewer than three entries.
        shown.insert(body->slots().front()->displayIndex());
    }
    EXPECT_EQ(shown.size(), 3u);
}

// Running the generator again gives byte-identical character files.
TEST_F(CharacterManifest, GeneratorOutputIsDeterministic) {
    const assettest::GeneratorRerun again({"characters"});
    ASSERT_TRUE(again.succeeded()) << again.command();
    // The three files depend on each other: the atlas JSON names char_tex.ptex as its image, and
    // the skeleton names pictures in that atlas.
    for (const char* file : {"char_tex.ptex", "char_tex.json", "char_ske.json"})
        EXPECT_EQ(readFile(again.dir() / "char" / file), readFile(kCharacters / file)) << file << " differs on a rerun";
}

}  // namespace
