#pragma once

#include <filesystem>

#include "engine/platform/Storage.h"

namespace engine {
class Audio;
class FontEngine;
class FrameLoop;
class GraphicsDevice;
class HttpClient;
class Juggler;
class PlatformServices;
class Random;
}  // namespace engine

namespace petalia {

/// The engine services the game runs on, handed over once by the program (or a test) and
/// reached from anywhere in the game through `runtime()`. Nothing here is owned: the program
/// keeps every service alive for as long as its `RuntimeScope` lives.
struct Runtime {
    engine::FrameLoop& loop;
    engine::GraphicsDevice& graphics;
    /// Measures text for layouts the game does itself (the long consent texts).
    engine::FontEngine& fonts;
    engine::Audio& audio;
    engine::HttpClient& http;
    engine::PlatformServices& platform;
    /// The private storage folder (marker, identity and options files, the embedded server's
    /// database); `--data-dir` chooses it.
    const engine::FileStorage& storage;
    /// Every random draw of the game; seeded by `--seed`.
    engine::Random& random;
    /// Where the generated pictures, sounds, fonts and texts are.
    std::filesystem::path assetDir;

    [[nodiscard]] engine::Juggler& juggler() const;
};

/// The installed runtime. Asking while none is installed is a programmer error and throws.
[[nodiscard]] Runtime& runtime();
[[nodiscard]] bool hasRuntime();

/// Installs a runtime for its own lifetime (one at a time).
class RuntimeScope {
public:
    explicit RuntimeScope(Runtime& runtime);
    ~RuntimeScope();
    RuntimeScope(const RuntimeScope&) = delete;
    RuntimeScope& operator=(const RuntimeScope&) = delete;
};

}  // namespace petalia
