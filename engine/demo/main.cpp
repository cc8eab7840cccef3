// engine-demo: one scene with every kind of display object, for looking at the engine.
// `engine-demo --help` lists the flags.

#include "engine/app/AppOptions.h"
#include "engine/app/FrameLoop.h"
#include "engine/backend/sdl/SdlApp.h"
#include "engine/demo/DemoScene.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kFontName = "demo";
constexpr const char* kProgram = "engine-demo";

// The source tree is where this file was compiled from.
std::filesystem::path defaultDataDir() {
    // The first parent_path drops the file name and the next two drop demo and engine, leaving the
    // folder that holds engine. A relative __FILE__ makes the result depend on the working
    // directory.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "tests" / "data" /
           "conformance" / "dragonbones";
}

const engine::ProgramDescription& description() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const engine::ProgramDescription program{
        kProgram,
        "One scene with every kind of display object, for looking at the engine.",
        {{"--data", "DIR", "the folder with the Dragon_1 skeleton files (default: the copy in the source tree)"},
         {"--font", "FILE.ttf", "a TrueType font for the captions (default: the installed Nanum Gothic)"}},
        true,
        {},
    };
    return program;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const engine::CommandLine commandLine = engine::readCommandLine(argc, argv, description());
    // Without options there is nothing to run, and readCommandLine has already chosen the exit
    // code.
    if (!commandLine.options) {
        return commandLine.exitCode;
    }
    const engine::AppOptions& options = *commandLine.options;
    const std::filesystem::path dataDir = options.value("--data").value_or(defaultDataDir().string());
    // Checked before the app starts, so a wrong folder ends with a clear message; DemoScene on its
    // own would just leave the dragon out.
    for (const char* file : {"Dragon_1_ske.json", "Dragon_1_tex.json", "Dragon_1_tex.png"}) {
        if (!std::filesystem::is_regular_file(dataDir / file)) {
            return fail("no " + std::string(file) + " in the data folder " + dataDir.string() + " (see --data)");
        }
    }
    const std::optional<std::string> font = options.value("--font");
    if (font && !std::filesystem::is_regular_file(*font)) {
        return fail("no font file " + *font);
    }
    try {
        engine::sdl::SdlApp app(engine::sdl::SdlAppConfig::fromOptions(options, "Petalia engine demo"));
        // The font has to be registered under kFontName before the scene is built, since its text
        // fields refer to it by that name.
        if (font) {
            app.fonts().registerFont(kFontName, *font);
        } else if (!app.fonts().registerSystemFont(kFontName)) {
            return fail("Nanum Gothic is not installed; pass --font FILE.ttf");
        }
        // Declared after app and before scene, because locals are destroyed in reverse: the
        // scene's destructor still uses the loop, and its atlas page was made by the app's
        // graphics device.
        engine::FrameLoop loop;
        loop.setKeepAwake(true);
        const demo::DemoScene scene(loop, app.graphics(), kFontName, dataDir);
        return app.run(loop, options);
    } catch (const std::exception& error) {
        return fail(error.what());
    }
}
