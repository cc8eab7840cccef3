#include "engine/platform/MissingNames.h"

#include "engine/skeleton/Factory.h"
#include "engine/sound/SilentAudio.h"
#include "engine/texture/AssetManager.h"
#include "engine/texture/TextureAtlas.h"
#include "tests/engine/skeleton/SkeletonFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr const char* kSkeleton = R"({"name": "kit", "armature": [{"name": "clerk",
  "bone": [{"name": "root"}], "slot": [{"name": "face", "parent": "root"}],
  "animation": [{"name": "idle", "duration": 2}]}]})";

struct Fixture {
    Fixture() {
        auto page = skeleton_test::blankPage(16, 16, "shop");
        auto owned = std::make_unique<TextureAtlas>(page);
        owned->addRegion("rose_01", {0, 0, 4, 4});
        owned->addRegion("rose_02", {4, 0, 4, 4});
        atlas = assets.addTextureAtlas("shop", std::move(owned));
        if (!factory.parseSkeletonData(kSkeleton)) throw std::runtime_error("skeleton refused");
        clerk = factory.buildArmature("clerk");
    }
    AssetManager assets;
    TextureAtlas* atlas = nullptr;
    skeleton::Factory factory;
    std::unique_ptr<skeleton::Armature> clerk;
    SilentAudio audio;
};

TEST(MissingNames, EveryLookupByNameSaysWhatItDidNotFind) {
    Fixture f;
    skeleton_test::DebugLogCapture log;
    clearMissingNames();

    // Found: nothing to say.
    EXPECT_NE(f.atlas->getTexture("rose_01"), nullptr);
    EXPECT_EQ(f.assets.getTextures("rose_").size(), 2U);
    EXPECT_NE(f.clerk->getBone("root"), nullptr);
    EXPECT_TRUE(f.clerk->animation().play("idle"));
    // Quiet probes.
    EXPECT_EQ(f.atlas->findTexture("tulip"), nullptr);
    EXPECT_FALSE(f.clerk->animation().hasAnimation("dance"));
    EXPECT_LT(f.clerk->armatureData().findBone("tail"), 0);
    EXPECT_FALSE(f.audio.hasSound("bell"));
    EXPECT_EQ(missingNameCount(), 0U);
    EXPECT_EQ(log.lines, "");

    const struct {
        std::function<bool()> lookup;  // true when it came back empty
        MissingName expected;
        const char* line;
    } cases[] = {
        {[&] { return f.atlas->getTexture("tulip") == nullptr; }, {NameKind::Texture, "tulip", "atlas 'shop'"},
         "missing texture 'tulip' in atlas 'shop'"},
        {[&] { return f.atlas->getTextures("lily_").empty(); }, {NameKind::TexturePrefix, "lily_", "atlas 'shop'"},
         "missing clip prefix 'lily_' in atlas 'shop'"},
        {[&] { return f.assets.getTexture("tulip") == nullptr; }, {NameKind::Texture, "tulip", "the asset manager"},
         "missing texture 'tulip' in the asset manager"},
        {[&] { return f.assets.getTextures("lily_").empty(); }, {NameKind::TexturePrefix, "lily_", "the asset manager"},
         "missing clip prefix 'lily_' in the asset manager"},
        {[&] { return f.assets.getTextureAtlas("garden") == nullptr; }, {NameKind::Atlas, "garden", "the asset manager"},
         "missing atlas 'garden' in the asset manager"},
        {[&] { return f.factory.buildArmature("florist") == nullptr; }, {NameKind::Armature, "florist", "the skeleton factory"},
         "missing armature 'florist' in the skeleton factory"},
        {[&] { return !f.clerk->animation().play("dance"); }, {NameKind::Animation, "dance", "armature 'clerk'"},
         "missing animation 'dance' in armature 'clerk'"},
        {[&] { return f.clerk->getBone("tail") == nullptr; }, {NameKind::Bone, "tail", "armature 'clerk'"},
         "missing bone 'tail' in armature 'clerk'"},
        {[&] { return f.clerk->getSlot("hat") == nullptr; }, {NameKind::Slot, "hat", "armature 'clerk'"},
         "missing slot 'hat' in armature 'clerk'"},
        {[&] { return f.audio.play("bell") == 0; }, {NameKind::Sound, "bell", ""}, "missing sound 'bell'"},
    };
    std::vector<MissingName> expected;
    std::string lines;
    for (const auto& c : cases) {
        EXPECT_TRUE(c.lookup()) << c.line;
        expected.push_back(c.expected);
        lines += std::string(c.line) + "\n";
    }
    EXPECT_EQ(log.lines, lines);  // one line each, nothing more
    EXPECT_EQ(missingNames(), expected);
    EXPECT_EQ(missingNameCount(), expected.size());
    clearMissingNames();
    EXPECT_TRUE(missingNames().empty());
}

}  // namespace
}  // namespace engine
