#pragma once
// A headless world for the game's shell: the frame loop with fake graphics, fonts, audio, HTTP
// and platform services, a private folder of its own, and the generated assets.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/backend/headless/FakeAudio.h"
#include "engine/backend/headless/FakeHttpClient.h"
#include "engine/backend/headless/FakePlatformServices.h"
#include "engine/backend/headless/HeadlessApp.h"
#include "engine/backend/texturefile/TextureFile.h"
#include "engine/platform/Random.h"
#include "engine/platform/Storage.h"
#include "game/Main.h"
#include "game/app/Runtime.h"

namespace petalia::testing {

/// A folder of this process alone: tests run side by side, in this build and in others.
inline std::filesystem::path freshFolder(const std::string& name) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("petalia-shell-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

/// Tells the fake device the size of every generated picture, read from its texture file's header.
inline void registerGeneratedPictures(engine::headless::FakeGraphicsDevice& device, const std::filesystem::path& assets) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".ptex") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::string header(engine::TextureFile::HEADER_BYTES, '\0');
        file.read(header.data(), static_cast<std::streamsize>(header.size()));
        if (const auto size = engine::TextureFile::sizeOf(header)) device.addImage(entry.path().string(), size->first, size->second);
    }
}

class ShellWorld {
public:
    explicit ShellWorld(const std::string& name, int windowWidth = 800, int windowHeight = 480)
        : app(windowWidth, windowHeight),
          folder(freshFolder(name)),
          platform(folder / "platform"),
          storage(folder / "data"),
          runtime{app.loop(), app.device(), app.fonts(), audio, http, platform, storage, random, PETALIA_ASSET_DIR} {
        registerGeneratedPictures(app.device(), PETALIA_ASSET_DIR);
        scope = std::make_unique<RuntimeScope>(runtime);
    }
    ~ShellWorld() {
        main.reset();
        app.stage().removeChildren();
        app.stage().nativeLayer().removeChildren();
        scope.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    /// Starts Main as the program does and runs the logo through.
    void start(std::optional<std::string> locale = "en-US") {
        main = std::make_unique<Main>(std::move(locale));
        main->start();
        app.step(kPastLogoFrames);
    }

    /// A tap at a point of the window in device pixels (where the native layer's forms are).
    void tapDevice(float x, float y) {
        const engine::Point stagePoint = app.stage().deviceToStage({x, y});
        app.tap(stagePoint.x, stagePoint.y);
    }

    /// Frames from the start until the logo is gone and the consent form (or the title) is up.
    static constexpr int kPastLogoFrames = 30;

    engine::headless::HeadlessApp app;
    std::filesystem::path folder;
    engine::FakeAudio audio;
    engine::FakeHttpClient http;
    engine::FakePlatformServices platform;
    engine::FileStorage storage;
    engine::ScriptedRandom random{{}, 0.5};
    Runtime runtime;
    std::unique_ptr<RuntimeScope> scope;
    std::unique_ptr<Main> main;
};

}  // namespace petalia::testing
