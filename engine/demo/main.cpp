// engine-demo: one scene with every kind of display object, for looking at the engine.
//
//   engine-demo [--headless] [--frames N] [--screenshot FRAME:FILE.png]... [--touch-script FILE]
//               [--fullscreen] [--window WxH] [--data DIR] [--font FILE.ttf]
//
// --data names the folder with the Dragon_1 skeleton files (by default the conformance copy in
// the source tree this program was built from); --font a TrueType font (default Nanum Gothic).

#include "engine/app/AppOptions.h"
#include "engine/app/FrameLoop.h"
#include "engine/backend/sdl/SdlApp.h"
#include "engine/demo/DemoScene.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr const char* kFontName = "demo";

// The source tree is where this file was compiled from.
std::filesystem::path defaultDataDir() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "tests" / "data" /
           "conformance" / "dragonbones";
}

/// The value after `flag` in the arguments the engine left over.
std::optional<std::string> valueOf(const engine::AppOptions& options, const std::string& flag) {
    for (std::size_t i = 0; i + 1 < options.rest.size(); ++i) {
        if (options.rest[i] == flag) {
            return options.rest[i + 1];
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    const engine::AppOptionsResult parsed = engine::parseAppOptions(argc, argv);
    if (!parsed.options) {
        std::fprintf(stderr, "engine-demo: %s\n", parsed.error.c_str());
        return 2;
    }
    const engine::AppOptions& options = *parsed.options;
    try {
        engine::sdl::SdlApp app(engine::sdl::SdlAppConfig::fromOptions(options, "Petalia engine demo"));
        if (const auto font = valueOf(options, "--font")) {
            app.fonts().registerFont(kFontName, *font);
        } else if (!app.fonts().registerSystemFont(kFontName)) {
            std::fprintf(stderr, "engine-demo: Nanum Gothic is not installed; pass --font FILE.ttf\n");
        }
        engine::FrameLoop loop;
        loop.setKeepAwake(true);
        const demo::DemoScene scene(loop, app.graphics(), kFontName,
                                    valueOf(options, "--data").value_or(defaultDataDir().string()));
        return app.run(loop, options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "engine-demo: %s\n", error.what());
        return 1;
    }
}
