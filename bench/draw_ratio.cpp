// Frame time of the engine drawing 300 images from one atlas against a bare SDL2 program
// drawing the same 300 quads with the same texture, in one run, on the software renderer of
// a window of SDL's dummy video driver (so it runs without a screen). Prints both frame times
// and their ratio.
//
//   bench_draw_ratio [--frames-per-round N] [--rounds N]   (--help lists the flags)

#include "engine/app/AppOptions.h"
#include "engine/app/FrameLoop.h"
#include "engine/backend/sdl/SdlGraphicsDevice.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/texture/Texture.h"
#include "engine/texture/TextureAtlas.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 480;
constexpr int kQuads = 300;
constexpr int kCell = 48;
constexpr int kCellsPerRow = 4;
constexpr int kPageSize = kCell * kCellsPerRow;

struct Sprite {
    float x;
    float y;
    int cell;
};

// A page of 16 round, coloured pictures with soft edges, so every quad blends.
std::vector<std::uint8_t> makeAtlasPixels() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kPageSize * kPageSize * 4));
    for (int y = 0; y < kPageSize; ++y) {
        for (int x = 0; x < kPageSize; ++x) {
            const int cell = (y / kCell) * kCellsPerRow + x / kCell;
            const float dx = static_cast<float>(x % kCell) - kCell / 2.0f + 0.5f;
            const float dy = static_cast<float>(y % kCell) - kCell / 2.0f + 0.5f;
            const float edge = std::clamp(kCell / 2.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            std::uint8_t* p = &pixels[static_cast<std::size_t>((y * kPageSize + x) * 4)];
            p[0] = static_cast<std::uint8_t>(80 + cell * 10);
            p[1] = static_cast<std::uint8_t>(200 - cell * 8);
            p[2] = static_cast<std::uint8_t>(120 + (cell % 4) * 30);
            p[3] = static_cast<std::uint8_t>(edge * 255.0f);
        }
    }
    return pixels;
}

std::vector<Sprite> makeSprites() {
    std::vector<Sprite> sprites;
    for (int i = 0; i < kQuads; ++i) {
        sprites.push_back(Sprite{static_cast<float>((i * 37) % (kWindowWidth - kCell)),
                                 static_cast<float>((i * 53) % (kWindowHeight - kCell)), i % 16});
    }
    return sprites;
}

// The bare program: fills one vertex array from the sprite list and draws it in one call.
class BareScene {
public:
    BareScene(SDL_Renderer* renderer, SDL_Texture* texture, std::vector<Sprite> sprites)
        : _renderer(renderer), _texture(texture), _sprites(std::move(sprites)) {}

    void frame() {
        _vertices.clear();
        _indices.clear();
        const SDL_Color white{255, 255, 255, 255};
        for (const Sprite& s : _sprites) {
            const float u0 = static_cast<float>((s.cell % kCellsPerRow) * kCell) / kPageSize;
            const float v0 = static_cast<float>((s.cell / kCellsPerRow) * kCell) / kPageSize;
            const float u1 = u0 + static_cast<float>(kCell) / kPageSize;
            const float v1 = v0 + static_cast<float>(kCell) / kPageSize;
            const float x1 = s.x + kCell;
            const float y1 = s.y + kCell;
            const int first = static_cast<int>(_vertices.size());
            _vertices.push_back({{s.x, s.y}, white, {u0, v0}});
            _vertices.push_back({{x1, s.y}, white, {u1, v0}});
            _vertices.push_back({{x1, y1}, white, {u1, v1}});
            _vertices.push_back({{s.x, y1}, white, {u0, v1}});
            for (const int k : {0, 1, 2, 0, 2, 3}) {
                _indices.push_back(first + k);
            }
        }
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        SDL_RenderGeometry(_renderer, _texture, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                           static_cast<int>(_indices.size()));
        SDL_RenderPresent(_renderer);
    }

private:
    SDL_Renderer* _renderer;
    SDL_Texture* _texture;
    std::vector<Sprite> _sprites;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

// The engine: a stage of 300 Images from one atlas; each frame is a whole frame of the loop
// (input, enter-frame, juggler, display list, painter).
class EngineScene {
public:
    EngineScene(SDL_Renderer* renderer, const std::vector<Sprite>& sprites)
        : _painter(renderer), _device(renderer), _stage(_loop.stage()) {
        _loop.setGraphics(&_painter, &_device, nullptr);
        _stage.setFullScreenSize(kWindowWidth, kWindowHeight);
        _stage.setColor(0x000000);
        _atlas = std::make_unique<engine::TextureAtlas>(_device.createTexture(kPageSize, kPageSize, makeAtlasPixels()));
        for (int cell = 0; cell < 16; ++cell) {
            _atlas->addRegion("ball" + std::to_string(100 + cell),
                              engine::Rectangle{static_cast<float>((cell % kCellsPerRow) * kCell),
                                                static_cast<float>((cell / kCellsPerRow) * kCell), kCell, kCell});
        }
        for (const Sprite& s : sprites) {
            auto* image = _stage.addChild(
                std::make_unique<engine::Image>(_atlas->getTexture("ball" + std::to_string(100 + s.cell))));
            image->setPosition(s.x, s.y);
        }
    }

    void frame() { (void)_loop.runFrame(); }

    [[nodiscard]] std::size_t drawCalls() const { return _painter.batcher().drawCalls(); }

private:
    engine::sdl::SdlPainter _painter;
    engine::sdl::SdlGraphicsDevice _device;
    engine::FrameLoop _loop;
    engine::Stage& _stage;
    std::unique_ptr<engine::TextureAtlas> _atlas;
};

template <class Scene>
double secondsFor(Scene& scene, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        scene.frame();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<std::uint8_t> readOutput(SDL_Renderer* renderer) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWindowWidth * kWindowHeight * 4));
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kWindowWidth * 4);
    return pixels;
}

}  // namespace

int main(int argc, char** argv) {
    const engine::ProgramDescription program{
        "bench_draw_ratio",
        "Frame time of the engine drawing 300 atlas images against bare SDL2 drawing the same quads.",
        {{"--frames-per-round", "N", "frames each side draws per round (default 200)"},
         {"--rounds", "N", "rounds, taken in turns by the two sides (default 5)"}},
        false,
        {},
    };
    const engine::CommandLine commandLine = engine::readCommandLine(argc, argv, program);
    if (!commandLine.options) {
        return commandLine.exitCode;
    }
    int frames = 200;
    int rounds = 5;
    for (const auto& [flag, target] : {std::pair{"--frames-per-round", &frames}, std::pair{"--rounds", &rounds}}) {
        if (const auto value = commandLine.options->value(flag)) {
            const std::optional<int> number = engine::parsePositiveWhole(*value);
            if (!number) {
                return engine::refuseCommandLine(program, std::string(flag) + " needs a positive whole number, got '" + *value + "'");
            }
            *target = *number;
        }
    }
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("draw ratio", 0, 0, kWindowWidth, kWindowHeight, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "no software renderer: %s\n", SDL_GetError());
        return 1;
    }

    const std::vector<Sprite> sprites = makeSprites();
    const std::vector<std::uint8_t> atlasPixels = makeAtlasPixels();
    SDL_Texture* bareTexture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
    SDL_UpdateTexture(bareTexture, nullptr, atlasPixels.data(), kPageSize * 4);
    SDL_SetTextureBlendMode(bareTexture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(bareTexture, SDL_ScaleModeLinear);

    int exitCode = 0;
    {
        BareScene bare(renderer, bareTexture, sprites);
        EngineScene engineScene(renderer, sprites);

        // Both draw the same picture, or the comparison means nothing.
        bare.frame();
        const auto barePicture = readOutput(renderer);
        engineScene.frame();
        const auto enginePicture = readOutput(renderer);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < barePicture.size(); ++i) {
            differing += std::abs(barePicture[i] - enginePicture[i]) > 2 ? 1 : 0;
        }

        double bareSeconds = 0.0;
        double engineSeconds = 0.0;
        const std::size_t callsBefore = engineScene.drawCalls();
        for (int round = 0; round < rounds; ++round) {  // interleaved, so drift hits both alike
            bareSeconds += secondsFor(bare, frames);
            engineSeconds += secondsFor(engineScene, frames);
        }
        const double total = static_cast<double>(frames) * rounds;
        const double bareMs = bareSeconds * 1000.0 / total;
        const double engineMs = engineSeconds * 1000.0 / total;
        std::printf("renderer: software, window %d x %d, %d quads from one %d x %d texture, %d frames each\n",
                    kWindowWidth, kWindowHeight, kQuads, kPageSize, kPageSize, static_cast<int>(total));
        std::printf("picture channels differing between the two: %zu of %zu\n", differing, barePicture.size());
        std::printf("engine geometry calls per frame: %.2f\n",
                    static_cast<double>(engineScene.drawCalls() - callsBefore) / total);
        std::printf("bare SDL2 frame: %.3f ms\n", bareMs);
        std::printf("engine frame:    %.3f ms\n", engineMs);
        std::printf("ratio engine/bare: %.3f (goal: at most 1.3)\n", engineMs / bareMs);
        if (differing != 0) {
            exitCode = 3;
        }
    }
    SDL_DestroyTexture(bareTexture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return exitCode;
}
