#pragma once
// The game drawn for real in this process: SDL's software renderer from the generated pictures,
// with fake sound, HTTP and platform services.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/backend/headless/FakeAudio.h"
#include "engine/backend/headless/FakeHttpClient.h"
#include "engine/backend/headless/FakePlatformServices.h"
#include "engine/backend/sdl/InProcessApp.h"
#include "engine/platform/Random.h"
#include "engine/platform/Storage.h"
#include "game/Assets.h"
#include "game/app/Runtime.h"

namespace petalia::test {

/// Whether this build generated the pictures (a build without them skips the picture tests).
inline bool picturesGenerated() {
    return std::filesystem::exists(std::filesystem::path(PETALIA_ASSET_DIR) / "atlas.ptex");
}

/// Where the day's pictures are kept for looking at: PETALIA_DAY_PICTURES, else a folder of this
/// process in the temporary folder (the same test may run at the same time in another build).
inline std::filesystem::path picturesFolder() {
    const char* chosen = std::getenv("PETALIA_DAY_PICTURES");
    const std::filesystem::path folder =
        chosen != nullptr ? std::filesystem::path(chosen)
                          : std::filesystem::temp_directory_path() / ("petalia-day-pictures-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

/// A window `scale` times the stage's size and the game's runtime on it, its private storage in
/// `folder`, every random draw `draws` unless pushed. The asset registry keeps its textures per
/// graphics device, so it starts afresh with the window and is emptied before the window goes.
struct PictureWorld {
    PictureWorld(int scale, const std::string& name, const std::filesystem::path& folder, double draws)
        : app(800 * scale, 480 * scale, name),
          freshAssets(),
          platform(folder / "platform"),
          storage(folder / "data"),
          random({}, draws),
          runtime{app.loop(), app.sdl().graphics(), app.sdl().fonts(), audio, http, platform, storage, random,
                  PETALIA_ASSET_DIR},
          scope(runtime) {}

    struct FreshAssets {
        FreshAssets() { Assets::dispose(); }
        ~FreshAssets() { Assets::dispose(); }
        FreshAssets(const FreshAssets&) = delete;
        FreshAssets& operator=(const FreshAssets&) = delete;
    };

    engine::sdl::InProcessApp app;
    FreshAssets freshAssets;
    engine::FakeAudio audio;
    engine::FakeHttpClient http;
    engine::FakePlatformServices platform;
    engine::FileStorage storage;
    engine::ScriptedRandom random;
    Runtime runtime;
    RuntimeScope scope;
};

}  // namespace petalia::test
