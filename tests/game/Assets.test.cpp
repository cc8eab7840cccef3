#include "game/Assets.h"

#include <gtest/gtest.h>

#include "tests/game/ShellWorld.h"
#include "engine/texture/AssetManager.h"
#include "engine/texture/TextureAtlas.h"

namespace {

using petalia::Assets;

TEST(Assets, AtlasesAndTexturesAreMadeOnceAndRegistered) {
    petalia::testing::ShellWorld world("assets");
    EXPECT_EQ(&Assets::getAtlas(), &Assets::getAtlas());
    EXPECT_EQ(Assets::getTexture("logo"), Assets::getTexture("logo"));
    EXPECT_EQ(Assets::sAssets().getTextureAtlas("atlas"), &Assets::getAtlas());
    EXPECT_EQ(Assets::sAssets().getTextureAtlas("popup"), &Assets::getPopup());
    EXPECT_EQ(Assets::sAssets().getTextureAtlas("bg"), &Assets::getBg());
    EXPECT_EQ(Assets::sAssets().getTextureAtlas("adfree"), nullptr);
    EXPECT_NE(Assets::getAdfree().getTexture("xBtnA0000"), nullptr);
    EXPECT_EQ(Assets::frames(Assets::getAtlas(), "title").size(), 2u);
    EXPECT_EQ(Assets::getTexture("noSuchBitmap"), nullptr);
    EXPECT_TRUE(Assets::create("TermsText").has_value());
    EXPECT_FALSE(Assets::create("noSuchResource").has_value());
}

TEST(Assets, TheScaleFactorIsOneOrTwoAndDropsTheTextures) {
    petalia::testing::ShellWorld world("assets-scale");
    const auto before = Assets::getTexture("logo");
    Assets::setContentScaleFactor(1.4);
    EXPECT_EQ(Assets::contentScaleFactor(), 1);
    EXPECT_NE(Assets::getTexture("logo"), before) << "cached textures are dropped";
    Assets::setContentScaleFactor(1.5);
    EXPECT_EQ(Assets::contentScaleFactor(), 2);
    Assets::setContentScaleFactor(1);
    EXPECT_EQ(Assets::contentScaleFactor(), 1);
}

}  // namespace
