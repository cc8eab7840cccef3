// A busy day drawn for real, headless: SDL's software renderer on a hidden window of the dummy
// video driver, every place planted, every item at its highest level, the shopkeeper never
// idle. Each frame of the game (input, enter-frame, juggler, display list, painter) is timed,
// then a bare SDL2 program draws the same quads from the same textures into the same
// renderer: it builds one vertex array per frame from a plain list of sprites and draws each
// run of one texture with one SDL_RenderGeometry call. Prints both frame times and their
// ratio, and what the engine drew per frame.
//
//   bench_day_draw [--frames N] [--assets DIR] [--window WxH]   (--help lists the flags)

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/FakeAudio.h"
#include "engine/backend/headless/FakeHttpClient.h"
#include "engine/backend/headless/FakePlatformServices.h"
#include "engine/backend/sdl/InProcessApp.h"
#include "engine/backend/sdl/SdlGraphicsDevice.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/platform/Random.h"
#include "engine/platform/Storage.h"
#include "engine/render/Painter.h"
#include "engine/texture/Texture.h"
#include "game/Assets.h"
#include "game/app/Runtime.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/PlantMgr.h"
#include "game/objects/FloorObject.h"
#include "game/screens/InGame.h"

#include "BenchFlags.h"
#include "Stopwatch.h"
#include "DayBench.h"

namespace {

using petalia::InGame;
using petalia::ShopDay;
using bench::Clock;
using bench::millisecondsSince;

constexpr double kGoalRatio = 1.1;

// What the bare program keeps per sprite: its texture (null for a plain colour) and corners.
struct Sprite {
    SDL_Texture* texture;
    std::array<SDL_Vertex, 4> corners;  // round the quad
};

SDL_Color vertexColor(const engine::PaintQuad& quad, engine::Color color) {
    const auto channel = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    return SDL_Color{channel(static_cast<float>(engine::redOf(color))), channel(static_cast<float>(engine::greenOf(color))),
                     channel(static_cast<float>(engine::blueOf(color))), channel(quad.alpha * 255.0f)};
}

Sprite spriteOf(SDL_Texture* texture, const engine::PaintQuad& quad, SDL_Color color) {
    const auto at = [&](int i) {
        return SDL_Vertex{{quad.corners[static_cast<std::size_t>(i)].x, quad.corners[static_cast<std::size_t>(i)].y}, color,
                          {quad.uvs[static_cast<std::size_t>(i)].x, quad.uvs[static_cast<std::size_t>(i)].y}};
    };
    return Sprite{texture, {at(0), at(1), at(3), at(2)}};  // the painter's corners run TL, TR, BL, BR
}

// Passes every call to the engine's SDL painter and keeps the frame's quads as sprites for the
// bare program, with counts of what else the frame asked for.
class SpriteRecorder final : public engine::Painter {
public:
    explicit SpriteRecorder(engine::sdl::SdlPainter& painter) : _painter(painter) {}

    void beginFrame(int widthPx, int heightPx, engine::Color clearColor) override {
        _sprites.clear();
        _clips = 0;
        _masks = 0;
        _painter.beginFrame(widthPx, heightPx, clearColor);
    }
    void drawTexturedQuad(const engine::Texture& texture, const engine::PaintQuad& quad) override {
        if (auto* page = dynamic_cast<engine::sdl::SdlTextureSource*>(texture.source().get())) {
            if (SDL_Texture* sdlTexture = page->sdlTexture()) _sprites.push_back(spriteOf(sdlTexture, quad, vertexColor(quad, quad.color)));
        }
        _painter.drawTexturedQuad(texture, quad);
    }
    void drawColoredQuad(const engine::PaintQuad& quad) override {
        _sprites.push_back(spriteOf(nullptr, quad, vertexColor(quad, quad.colorTransform.apply(quad.color))));
        _painter.drawColoredQuad(quad);
    }
    void pushClipRect(const engine::Rectangle& deviceRect) override {
        ++_clips;
        _painter.pushClipRect(deviceRect);
    }
    void popClipRect() override { _painter.popClipRect(); }
    void pushMask(const engine::Texture& mask, const engine::PaintQuad& maskQuad) override {
        ++_masks;
        _painter.pushMask(mask, maskQuad);
    }
    void popMask() override { _painter.popMask(); }
    void endFrame() override { _painter.endFrame(); }

    [[nodiscard]] const std::vector<Sprite>& sprites() const { return _sprites; }
    [[nodiscard]] int clips() const { return _clips; }
    [[nodiscard]] int masks() const { return _masks; }

private:
    engine::sdl::SdlPainter& _painter;
    std::vector<Sprite> _sprites;
    int _clips = 0;
    int _masks = 0;
};

// The bare program's frame: clear, one vertex array, one geometry call per run of a texture.
class BareFrame {
public:
    explicit BareFrame(SDL_Renderer* renderer) : _renderer(renderer) {}

    int draw(const std::vector<Sprite>& sprites, SDL_Color clear) {
        SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, 255);
        SDL_RenderClear(_renderer);
        int calls = 0;
        std::size_t first = 0;
        while (first < sprites.size()) {
            std::size_t end = first;
            _vertices.clear();
            _indices.clear();
            while (end < sprites.size() && sprites[end].texture == sprites[first].texture) {
                const int base = static_cast<int>(_vertices.size());
                _vertices.insert(_vertices.end(), sprites[end].corners.begin(), sprites[end].corners.end());
                for (const int k : {0, 1, 2, 0, 2, 3}) _indices.push_back(base + k);
                ++end;
            }
            SDL_RenderGeometry(_renderer, sprites[first].texture, _vertices.data(), static_cast<int>(_vertices.size()),
                               _indices.data(), static_cast<int>(_indices.size()));
            ++calls;
            first = end;
        }
        SDL_RenderPresent(_renderer);
        return calls;
    }

private:
    SDL_Renderer* _renderer;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

struct Totals {
    double engineMs = 0;
    double bareMs = 0;
    long long quads = 0;
    long long coloured = 0;
    long long bareCalls = 0;
    long long clips = 0;
    long long masks = 0;
    int frames = 0;
};

}  // namespace

int main(int argc, char** argv) {
    bench::Flags flags(argc, argv,
                       {"bench_day_draw",
                        "Frame time of a busy day drawn on SDL's software renderer against bare SDL2 drawing the same quads.",
                        {{"--frames", "N", "frames of the day to draw (default 900)"},
                         {"--assets", "DIR", "the generated assets (default: the build's)"},
                         {"--window", "WxH", "the window's size (default 800x480)"}},
                        false,
                        {}});
    int framesWanted = 900;
    int windowWidth = 800;
    int windowHeight = 480;
    std::string assetDir = PETALIA_ASSET_DIR;
    std::string window;
    if (!flags.ok() || !flags.whole("--frames", framesWanted) || !flags.text("--assets", assetDir) || !flags.text("--window", window)) {
        return flags.exitCode();
    }
    if (!window.empty() && (std::sscanf(window.c_str(), "%dx%d", &windowWidth, &windowHeight) != 2 || windowWidth < 1 ||
                            windowHeight < 1 || windowWidth > 16384 || windowHeight > 16384)) {
        flags.refuse("--window needs WIDTHxHEIGHT, each from 1 to 16384, got '" + window + "'");
        return flags.exitCode();
    }
    const std::filesystem::path assets = assetDir;
    if (!std::filesystem::exists(assets / "atlas.ptex")) {
        std::printf("no pictures under %s: nothing to draw\n", assets.c_str());
        return 1;
    }

    engine::sdl::InProcessApp app(windowWidth, windowHeight, "petalia-day-draw");
    petalia::Assets::dispose();  // its textures belong to this app's renderer
    engine::FakeAudio audio;
    engine::FakeHttpClient http;
    // A folder of this run's own, removed at the end: a day drawn twice at once, or after
    // another, starts the same.
    struct RunFolder {
        std::filesystem::path path;
        ~RunFolder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } const folder{std::filesystem::temp_directory_path() / ("petalia-day-draw-" + std::to_string(::getpid()))};
    engine::FakePlatformServices platform(folder.path / "platform");
    engine::FileStorage storage(folder.path / "data");
    engine::DefaultRandom random(7);
    petalia::Runtime runtime{app.loop(), app.sdl().graphics(), app.sdl().fonts(), audio, http, platform, storage, random,
                             assets};
    petalia::RuntimeScope scope(runtime);

    SpriteRecorder recorder(app.sdl().painter());
    app.loop().setGraphics(&recorder, &app.sdl().graphics(), &app.sdl().fonts());
    BareFrame bare(app.sdl().renderer());

    petalia::ItemMgr items;
    petalia::PlantMgr plants;
    (void)daybench::BusyShop::stock(items, plants);

    auto* game = app.stage().addChild(std::make_unique<InGame>());
    game->day().setLevel(20);
    game->initialize();
    if (!daybench::openTheDay(*game, [&] { app.step(); }, 120)) {
        std::printf("the day did not start\n");
        return 1;
    }

    daybench::ErrandQueue errands(*game);
    const engine::Color stageColor = app.stage().color();
    const SDL_Color clear{engine::redOf(stageColor), engine::greenOf(stageColor), engine::blueOf(stageColor), 255};
    const std::size_t callsBefore = app.sdl().painter().batcher().drawCalls();
    Totals totals;
    while (totals.frames < framesWanted && game->day().gameState() == ShopDay::GAME_PLAY) {
        errands.feed();
        // The two frames alternate, so that the machine's drift falls on both alike.
        const auto engineStart = Clock::now();
        app.step();
        totals.engineMs += millisecondsSince(engineStart);
        const auto bareStart = Clock::now();
        totals.bareCalls += bare.draw(recorder.sprites(), clear);
        totals.bareMs += millisecondsSince(bareStart);

        for (const Sprite& s : recorder.sprites()) (s.texture != nullptr ? totals.quads : totals.coloured) += 1;
        totals.clips += recorder.clips();
        totals.masks += recorder.masks();
        ++totals.frames;
    }
    const double frames = totals.frames;
    const double engineCalls = static_cast<double>(app.sdl().painter().batcher().drawCalls() - callsBefore) / frames;
    const double ratio = totals.engineMs / totals.bareMs;
    std::printf("renderer: software, window %d x %d, %d frames of the day\n", windowWidth, windowHeight, totals.frames);
    std::printf("per frame: %.1f textured quads, %.1f coloured quads, %.2f clips, %.2f masks; geometry calls: engine %.1f, bare %.1f\n",
                totals.quads / frames, totals.coloured / frames, totals.clips / frames, totals.masks / frames, engineCalls,
                totals.bareCalls / frames);
    std::printf("bare SDL2 frame: %.3f ms\n", totals.bareMs / frames);
    std::printf("engine frame:    %.3f ms (the whole frame: input, the day, display list, painter)\n", totals.engineMs / frames);
    std::printf("ratio engine/bare: %.3f (goal: at most %.1f): %s\n", ratio, kGoalRatio, ratio <= kGoalRatio ? "met" : "not met");
    petalia::Assets::dispose();
    return 0;
}
