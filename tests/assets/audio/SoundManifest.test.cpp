// Checks that every sound and piece of music the game loads was generated and decodes: file
// headers, lengths, loudness, and a real decode through SDL_mixer.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/assets/AssetFiles.h"

namespace {

namespace fs = std::filesystem;

using assettest::expandRange;
using assettest::kAssets;
using assettest::readFile;

const fs::path kManifest = fs::path(PETALIA_SOURCE_DIR) / "game/assets/manifest-sounds.txt";
constexpr int kRate = 22050;

struct Manifest {
    std::vector<std::string> sounds, music;
};

Manifest readManifest() {
    Manifest manifest;
    std::istringstream lines(readFile(kManifest));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string kind, word;
        if (!(words >> kind)) continue;
        auto& list = kind == "sound" ? manifest.sounds : manifest.music;
        if (kind != "sound" && kind != "music") ADD_FAILURE() << "unknown manifest line: " << line;
        while (words >> word)
            for (auto& name : expandRange(word)) list.push_back(name);
    }
    return manifest;
}

fs::path soundFile(const std::string& name) { return kAssets / "sounds" / (name + ".wav"); }
fs::path musicFile(const std::string& name) { return kAssets / "music" / (name + ".ogg"); }

std::uint32_t littleEndian(const std::string& bytes, size_t at, int count) {
    std::uint32_t v = 0;
    for (int i = count - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

// Decoded samples at the mixer's format (22050 Hz, mono, 16 bit), as fractions of full scale.
struct Decoded {
    std::vector<float> samples;
    double seconds() const { return static_cast<double>(samples.size()) / kRate; }
    double peak() const {
        float p = 0;
        for (float s : samples) p = std::max(p, std::abs(s));
        return p;
    }
    double rms(size_t from, size_t count) const {
        double sum = 0;
        for (size_t i = from; i < from + count && i < samples.size(); ++i) sum += samples[i] * samples[i];
        return std::sqrt(sum / static_cast<double>(std::max<size_t>(count, 1)));
    }
};

class SoundManifest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        manifest = new Manifest(readManifest());
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        mixerReady = SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024) == 0;
        if (mixerReady) {
            int frequency = 0, channels = 0;
            Uint16 format = 0;
            mixerReady = Mix_QuerySpec(&frequency, &format, &channels) != 0 && frequency == kRate && channels == 1 &&
                         format == AUDIO_S16SYS;
        }
    }
    static void TearDownTestSuite() {
        if (mixerReady) Mix_CloseAudio();
        SDL_Quit();
        delete manifest;
    }
    static std::optional<Decoded> decode(const fs::path& file) {
        Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
        if (!chunk) return std::nullopt;
        Decoded d;
        const auto* pcm = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        d.samples.resize(chunk->alen / 2);
        for (size_t i = 0; i < d.samples.size(); ++i) d.samples[i] = static_cast<float>(pcm[i]) / 32768.0f;
        Mix_FreeChunk(chunk);
        return d;
    }

    static Manifest* manifest;
    static bool mixerReady;
};
Manifest* SoundManifest::manifest = nullptr;
bool SoundManifest::mixerReady = false;

TEST_F(SoundManifest, ListsEverySoundGroupTheGameLoads) {
    EXPECT_EQ(manifest->sounds.size(), 35u + 13u);
    EXPECT_EQ(manifest->music, (std::vector<std::string>{"msound0", "music0", "music1", "music2", "music3", "music4", "music5"}));
}

// The WAV header says 16-bit PCM mono at 22050 Hz and its data size matches the file.
TEST_F(SoundManifest, EverySoundIsAPlainPcmWave) {
    for (const auto& name : manifest->sounds) {
        const std::string bytes = readFile(soundFile(name));
        ASSERT_GE(bytes.size(), 44u) << name << " is missing or cut short";
        EXPECT_EQ(bytes.substr(0, 4), "RIFF") << name;
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ") << name;
        EXPECT_EQ(littleEndian(bytes, 20, 2), 1u) << name << " is not PCM";
        EXPECT_EQ(littleEndian(bytes, 22, 2), 1u) << name << " is not mono";
        EXPECT_EQ(littleEndian(bytes, 24, 4), static_cast<std::uint32_t>(kRate)) << name;
        EXPECT_EQ(littleEndian(bytes, 34, 2), 16u) << name;
        EXPECT_EQ(bytes.substr(36, 4), "data") << name;
        EXPECT_EQ(littleEndian(bytes, 40, 4), bytes.size() - 44) << name << " data size does not match the file";
    }
}

// Decoded, every short sound is audible, unclipped, short enough for its moment, and starts and
// ends at rest so it does not click.
TEST_F(SoundManifest, EverySoundDecodesAndIsShortAudibleAndClean) {
    ASSERT_TRUE(mixerReady) << Mix_GetError();
    for (const auto& name : manifest->sounds) {
        const auto decoded = decode(soundFile(name));
        ASSERT_TRUE(decoded) << name << ": " << Mix_GetError();
        EXPECT_GT(decoded->seconds(), 0.04) << name;
        EXPECT_LT(decoded->seconds(), 3.0) << name;
        EXPECT_GT(decoded->peak(), 0.3) << name << " is nearly silent";
        EXPECT_LT(decoded->peak(), 0.999) << name << " clips";
        EXPECT_LT(std::abs(decoded->samples.front()), 0.02) << name << " starts with a click";
        EXPECT_LT(std::abs(decoded->samples.back()), 0.02) << name << " ends with a click";
    }
}

// Each id has a sound of its own: no two files are the same.
TEST_F(SoundManifest, NoTwoSoundsAreTheSame) {
    std::map<std::string, std::string> seen;
    for (const auto& name : manifest->sounds) {
        const auto [it, fresh] = seen.emplace(readFile(soundFile(name)), name);
        EXPECT_TRUE(fresh) << name << " is the same as " << it->second;
    }
}

// Music is OGG Vorbis, decodes to a loop of 30 to 60 seconds, and does not fall silent at either
// end, so looping it leaves no gap.
TEST_F(SoundManifest, EveryPieceOfMusicIsAVorbisLoopOfHalfAMinuteToAMinute) {
    ASSERT_TRUE(mixerReady) << Mix_GetError();
    for (const auto& name : manifest->music) {
        const std::string bytes = readFile(musicFile(name));
        ASSERT_GE(bytes.size(), 64u) << name << " is missing";
        EXPECT_EQ(bytes.substr(0, 4), "OggS") << name;
        EXPECT_NE(bytes.find("\x01vorbis"), std::string::npos) << name << " is not Vorbis";
        const auto decoded = decode(musicFile(name));
        ASSERT_TRUE(decoded) << name << ": " << Mix_GetError();
        EXPECT_GE(decoded->seconds(), 30.0) << name;
        EXPECT_LE(decoded->seconds(), 60.0) << name;
        const size_t quarter = kRate / 4;
        EXPECT_GT(decoded->rms(0, quarter), 0.01) << name << " starts silent";
        EXPECT_GT(decoded->rms(decoded->samples.size() - quarter, quarter), 0.01) << name << " ends silent";
        EXPECT_LT(decoded->peak(), 1.0) << name;
    }
}

// Running the generator again gives byte-identical sounds and music.
TEST_F(SoundManifest, GeneratorOutputIsDeterministic) {
    const assettest::GeneratorRerun again({"audio"});
    ASSERT_TRUE(again.succeeded()) << again.command();
    for (const auto& name : manifest->sounds)
        EXPECT_EQ(readFile(again.dir() / "sounds" / (name + ".wav")), readFile(soundFile(name))) << name << " differs on a rerun";
    for (const auto& name : manifest->music)
        EXPECT_EQ(readFile(again.dir() / "music" / (name + ".ogg")), readFile(musicFile(name))) << name << " differs on a rerun";
}

}  // namespace
