#include "engine/backend/sdl/GeometryBatcher.h"

#include "tests/engine/sdl/SoftwareCanvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::sdl {
namespace {

std::array<SDL_Vertex, 4> squareAt(float x, float y, float size) {
    const SDL_Color white{255, 255, 255, 255};
    return {SDL_Vertex{{x, y}, white, {0, 0}}, SDL_Vertex{{x + size, y}, white, {1, 0}},
            SDL_Vertex{{x + size, y + size}, white, {1, 1}}, SDL_Vertex{{x, y + size}, white, {0, 1}}};
}

TEST(GeometryBatcher, ThreeHundredQuadsOfOneTextureAreOneDrawCall) {
    testing::SoftwareCanvas canvas(320, 200);
    ASSERT_NE(canvas.renderer(), nullptr) << SDL_GetError();
    canvas.clear(0, 0, 0);
    SDL_Texture* red = canvas.solidTexture(8, 8, 0xFF0000);
    GeometryBatcher batcher(canvas.renderer());

    for (int i = 0; i < 300; ++i) {
        batcher.addQuad(red, squareAt(static_cast<float>((i % 30) * 10), static_cast<float>((i / 30) * 10), 8));
    }
    EXPECT_EQ(batcher.drawCalls(), 0U);
    EXPECT_EQ(batcher.pendingQuads(), 300U);
    batcher.flush();
    batcher.flush();  // an empty batch draws nothing

    EXPECT_EQ(batcher.drawCalls(), 1U);
    EXPECT_EQ(canvas.rgbAt(4, 4), 0xFF0000U);      // first quad
    EXPECT_EQ(canvas.rgbAt(294, 94), 0xFF0000U);   // last quad
    EXPECT_EQ(canvas.rgbAt(9, 9), 0x000000U);      // gap between quads
    SDL_DestroyTexture(red);
}

TEST(GeometryBatcher, SplitsWhereTheTextureChanges) {
    testing::SoftwareCanvas canvas(100, 20);
    ASSERT_NE(canvas.renderer(), nullptr) << SDL_GetError();
    canvas.clear(0, 0, 0);
    SDL_Texture* red = canvas.solidTexture(4, 4, 0xFF0000);
    SDL_Texture* blue = canvas.solidTexture(4, 4, 0x0000FF);
    GeometryBatcher batcher(canvas.renderer());

    // red red blue blue (untextured) red: four runs, so four calls
    const std::vector<SDL_Texture*> sequence{red, red, blue, blue, nullptr, red};
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        batcher.addQuad(sequence[i], squareAt(static_cast<float>(i * 10), 0, 8));
    }
    batcher.flush();

    EXPECT_EQ(batcher.drawCalls(), 4U);
    EXPECT_EQ(canvas.rgbAt(14, 4), 0xFF0000U);
    EXPECT_EQ(canvas.rgbAt(24, 4), 0x0000FFU);
    EXPECT_EQ(canvas.rgbAt(44, 4), 0xFFFFFFU);  // a quad without texture shows its vertex colour
    EXPECT_EQ(canvas.rgbAt(54, 4), 0xFF0000U);
    SDL_DestroyTexture(red);
    SDL_DestroyTexture(blue);
}

}  // namespace
}  // namespace engine::sdl
