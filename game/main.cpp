// petalia: the game. `petalia --help` lists the options.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "engine/app/AppOptions.h"
#include "engine/app/FrameLoop.h"
#include "engine/backend/sdl/SdlApp.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Extension.h"
#include "engine/platform/Random.h"
#include "engine/platform/Storage.h"
#include "game/Main.h"
#include "game/app/AutoPlayer.h"
#include "game/app/Automation.h"
#include "game/app/ProgramOptions.h"
#include "game/app/Runtime.h"
#include "game/desktop/DesktopAds.h"
#include "game/desktop/DesktopExtensions.h"
#include "game/desktop/DesktopOfferwalls.h"
#include "game/desktop/DesktopPush.h"
#include "engine/backend/sdl/LibnotifyNotifier.h"
#include "game/embedded/EmbeddedServer.h"
#include "game/net/ServerSettings.h"

namespace {

using petalia::Main;

/// How long a headless frame waits for the server's answers, and how long quitting waits for
/// the last request: a request's own time-out ends it before either.
constexpr double kAnswerWaitSeconds = 15.0;
constexpr double kQuitWaitSeconds = 12.0;

int fail(int code, const std::string& message) {
    std::fprintf(stderr, "petalia: %s\n", message.c_str());
    return code;
}

std::filesystem::path defaultAssetDir(const char* argv0) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", error);
    const std::filesystem::path bin = error ? std::filesystem::path(argv0).parent_path() : program.parent_path();
    return bin.parent_path() / "assets";
}

int run(const engine::AppOptions& engineOptions, const petalia::ProgramOptions& options, const char* argv0) {
    const std::filesystem::path assetDir = options.assetDir.empty() ? defaultAssetDir(argv0) : options.assetDir;
    if (!std::filesystem::exists(assetDir / "fonts" / "Nanum.ttf")) {
        return fail(1, "no generated assets in " + assetDir.string() + " (build the assets target, or pass --assets DIR)");
    }
    std::unique_ptr<engine::sdl::SdlApp> app;
    try {
        app = std::make_unique<engine::sdl::SdlApp>(engine::sdl::SdlAppConfig::fromOptions(engineOptions, "Petalia"));
    } catch (const std::exception& error) {
        return fail(1, std::string("cannot open a window: ") + error.what());  // the hint is in the message
    }
    app->fonts().registerFont("Nanum", (assetDir / "fonts" / "Nanum.ttf").string(),
                              (assetDir / "fonts" / "NanumBold.ttf").string());

    const engine::FileStorage storage(options.dataDir.empty() ? app->services().storage().folder() : options.dataDir);
    engine::DefaultRandom random(options.seed ? *options.seed : std::random_device{}());
    engine::FrameLoop loop;
    petalia::Runtime runtime{loop,         app->graphics(), app->fonts(), app->audio(), app->http(), app->services(),
                             storage,      random,          assetDir};
    const petalia::RuntimeScope installed(runtime);
    petalia::registerDesktopExtensions(engine::ExtensionRegistry::global(), app->services());

    // The servers of this run: the flags over the settings file, or the game's own server.
    petalia::OnlineStart online = petalia::startOnline(options.server, storage, app->services().deviceId(), options.seed);
    for (const std::string& note : online.notes) std::fprintf(stderr, "petalia: %s\n", note.c_str());
    if (!online.error.empty()) return fail(online.exitCode, online.error);
    int code = 0;
    {
        petalia::DesktopAds desktopAds;
        engine::sdl::LibnotifyNotifier notifier("Petalia");
        petalia::DesktopPush desktopPush(&notifier, [&app] { app->raiseWindow(); });
        app->addBetweenFramesTask([&notifier] { notifier.poll(); });
        desktopAds.registerTnk(engine::ExtensionRegistry::global());
        Main main(options.locale);
        main.setPortalBase(petalia::runAddresses().portal);
        main.setDeviceServices({&desktopAds.network(), &desktopPush, petalia::desktopOfferwalls()});
        main.start();
        app->services().setShareToastText(Main::isKorean() ? "초대 메시지를 클립보드에 복사했어요."
                                                            : "The invitation was copied to the clipboard.");
        app->services().setPhotoPickerTexts(
            Main::isKorean() ? engine::PhotoPickerTexts{"사진을 고르거나 창에 끌어다 놓으세요", "취소", "사진 폴더에 사진이 없습니다"}
                             : engine::PhotoPickerTexts{"Pick a picture, or drop one on the window", "Cancel",
                                                        "No pictures in the pictures folder"});
        app->services().setShareChoiceTexts(Main::isKorean() ? "메일" : "Mail", Main::isKorean() ? "클립보드" : "Clipboard");
        app->closeButtonPressesBack();
        if (app->headless()) {
            app->addBetweenFramesTask([&app] {
                if (!petalia::settleRequests(app->http(), kAnswerWaitSeconds)) {
                    std::fprintf(stderr, "petalia: the server has not answered in %.0f s\n", kAnswerWaitSeconds);
                }
            });
        }
        // A dump shows the frame as it was drawn: a request sent in it is still out.
        petalia::StateDumper dumper(options.dumps, main, loop.stage());
        app->addAfterFrameTask([&dumper, &loop, &options] {
            const int frame = loop.frameCount() - 1;
            dumper.afterFrame(frame);
            for (const int press : options.backKeys) {
                if (press == frame) loop.pushInput(engine::input::KeyBack{});
            }
            for (const petalia::FocusLoss& loss : options.focusLosses) {
                if (loss.frame == frame) loop.pushInput(engine::input::FocusLost{});
                if (loss.frame + loss.frames == frame) loop.pushInput(engine::input::FocusGained{});
            }
        });

        std::optional<petalia::AutoPlayer> player;
        if (options.autoplayDays) {
            player.emplace(*options.autoplayDays, main, loop, stdout);
            app->addBetweenFramesTask([&player] { player->afterFrame(); });
        }

        code = app->run(loop, engineOptions);
        // Quitting cleanly: the last request settles or runs into its time-out.
        if (!petalia::settleRequests(app->http(), kQuitWaitSeconds)) {
            std::fprintf(stderr, "petalia: left a server request unanswered\n");
        }
        if (player && player->exitCode() != 0) {
            std::fprintf(stderr, "petalia: the auto-player stopped after %d days: %s\n", player->daysPlayed(),
                         player->failure().c_str());
            code = code == 0 ? player->exitCode() : code;
        } else if (player && !player->finished()) {
            // Quit by the frame limit or by the person watching: the days asked for were not played.
            std::fprintf(stderr, "petalia: the auto-player played %d of %d days\n", player->daysPlayed(),
                         *options.autoplayDays);
            code = code == 0 ? 1 : code;
        }
        for (const std::string& path : dumper.failures()) {
            std::fprintf(stderr, "petalia: cannot write the state dump %s\n", path.c_str());
            code = code == 0 ? 1 : code;
        }
    }
    // The game is gone; its own server finishes the requests in flight and closes its database.
    if (online.server) online.server->stop();
    petalia::unregisterDesktopExtensions(engine::ExtensionRegistry::global());
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    const engine::CommandLine commandLine = engine::readCommandLine(argc, argv, petalia::programDescription());
    if (!commandLine.options) return commandLine.exitCode;
    const engine::AppOptions& engineOptions = *commandLine.options;
    const petalia::ProgramOptionsResult program = petalia::parseProgramOptions(engineOptions);
    if (!program.options) return engine::refuseCommandLine(petalia::programDescription(), program.error);
    for (const auto& dump : program.options->dumps) {
        // As with screenshots, a dump goes only into a folder that exists.
        const std::filesystem::path folder = std::filesystem::path(dump.path).parent_path();
        std::error_code error;
        if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
            return engine::refuseCommandLine(petalia::programDescription(), "--dump-state " + std::to_string(dump.frame) +
                                                                                 ":" + dump.path + ": the folder " +
                                                                                 folder.string() + " does not exist");
        }
    }
    if (engineOptions.frames) {
        for (const auto& dump : program.options->dumps) {
            if (dump.frame >= *engineOptions.frames) {
                return engine::refuseCommandLine(petalia::programDescription(),
                                                 "--dump-state " + std::to_string(dump.frame) + ":" + dump.path +
                                                     " comes after the last frame");
            }
        }
    }
    try {
        return run(engineOptions, *program.options, argv[0]);
    } catch (const std::exception& error) {
        return fail(1, error.what());
    }
}
