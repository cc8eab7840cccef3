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
// The mixer's own format, which the effect files are written in.
constexpr int kRate = 44100;
constexpr int kChannels = 2;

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

// Decoded samples at the mixer's format (44100 Hz, two channels, 16 bit), the left channel's, as
// fractions of full scale.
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
        mixerReady = SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, 1024) == 0;
        if (mixerReady) {
            int frequency = 0, channels = 0;
            Uint16 format = 0;
            mixerReady = Mix_QuerySpec(&frequency, &format, &channels) != 0 && frequency == kRate && channels == kChannels &&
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
        d.samples.resize(chunk->alen / 2 / kChannels);
        for (size_t i = 0; i < d.samples.size(); ++i) d.samples[i] = static_cast<float>(pcm[i * kChannels]) / 32768.0f;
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

// The WAV header says 16-bit PCM in the mixer's two channels at 44100 Hz (so that loading
// converts nothing), and its data size matches the file.
TEST_F(SoundManifest, EverySoundIsAPlainPcmWave) {
    for (const auto& name : manifest->sounds) {
        const std::string bytes = readFile(soundFile(name));
        ASSERT_GE(bytes.size(), 44u) << name << " is missing or cut short";
        EXPECT_EQ(bytes.substr(0, 4), "RIFF") << name;
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ") << name;
        EXPECT_EQ(littleEndian(bytes, 20, 2), 1u) << name << " is not PCM";
        EXPECT_EQ(littleEndian(bytes, 22, 2), static_cast<std::uint32_t>(kChannels)) << name << " is not in two channels";
        EXPECT_EQ(littleEndian(bytes, 24, 4), static_cast<std::uint32_t>(kRate)) << name;
        EXPECT_EQ(littleEndian(bytes, 34, 2), 16u) << name;
        EXPECT_EQ(bytes.substr(36, 4), "data") << name;
        EXPECT_EQ(littleEndian(bytes, 40, 4), bytes.size() - 44) << name << " data size does not match the file";
    }
}

// Decoded, every short sound is unclipped, short enough for its moment, and starts and
// ends at rest so it does not click.
TEST_F(SoundManifest, EverySoundDecodesAndIsShortAudibleAndClean) {
    ASSERT_TRUE(mixerReady) << Mix_GetError();
    for (const auto& name : manifest->sounds) {
        const auto decoded = decode(soundFile(name));
        ASSERT_TRUE(decoded) << name << ": " << Mix_GetError();
        EXPECT_GT(decoded->seconds(), 0.04) << name;
        EXPECT_LT(decoded->seconds(), 3.0) << name;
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

// The Vorbis identification header: channels and sample rate.
struct VorbisFormat {
    int channels = 0;
    std::uint32_t rate = 0;
};
std::optional<VorbisFormat> vorbisFormat(const std::string& bytes) {
    const size_t at = bytes.find("\x01vorbis");
    if (at == std::string::npos || bytes.size() < at + 16) return std::nullopt;
    return VorbisFormat{static_cast<unsigned char>(bytes[at + 11]), littleEndian(bytes, at + 12, 4)};
}

// Music is OGG Vorbis in stereo at 44.1 kHz and decodes to a loop that does not fall silent at
// either end, so looping it leaves no gap. The day themes (music1..4) last a minute or more, so a
// two-minute day hears its loop at most twice.
TEST_F(SoundManifest, EveryPieceOfMusicIsAStereoVorbisLoop) {
    ASSERT_TRUE(mixerReady) << Mix_GetError();
    for (const auto& name : manifest->music) {
        const std::string bytes = readFile(musicFile(name));
        ASSERT_GE(bytes.size(), 64u) << name << " is missing";
        EXPECT_EQ(bytes.substr(0, 4), "OggS") << name;
        const auto format = vorbisFormat(bytes);
        ASSERT_TRUE(format) << name << " is not Vorbis";
        EXPECT_EQ(format->channels, 2) << name;
        EXPECT_EQ(format->rate, 44100u) << name;
        const auto decoded = decode(musicFile(name));
        ASSERT_TRUE(decoded) << name << ": " << Mix_GetError();
        const bool dayTheme = name >= "music1" && name <= "music4";
        EXPECT_GE(decoded->seconds(), dayTheme ? 60.0 : 30.0) << name;
        EXPECT_LE(decoded->seconds(), 150.0) << name;
        const size_t quarter = kRate / 4;
        EXPECT_GT(decoded->rms(0, quarter), 0.01) << name << " starts silent";
        EXPECT_GT(decoded->rms(decoded->samples.size() - quarter, quarter), 0.01) << name << " ends silent";
        EXPECT_LT(decoded->peak(), 1.0) << name;
    }
}

// Loudest 400 ms of a sound, in dB of full scale: how loud it is heard.
double momentaryLoudness(const Decoded& d) {
    const size_t window = static_cast<size_t>(0.4 * kRate), step = static_cast<size_t>(0.05 * kRate);
    double loudest = 0;
    for (size_t from = 0; from < std::max<size_t>(1, d.samples.size()); from += step) {
        const double rms = d.rms(from, std::min(window, d.samples.size()));
        loudest = std::max(loudest, rms);
        if (from + window >= d.samples.size()) break;
    }
    return 20 * std::log10(std::max(loudest, 1e-9));
}

// Every effect is matched to one loudness, -16 dB RMS over its loudest 400 ms within 2 dB, so no
// sound jumps out over the others; no sample reaches full scale.
TEST_F(SoundManifest, EverySoundHasTheSharedLoudnessAndNoSampleAtFullScale) {
    ASSERT_TRUE(mixerReady) << Mix_GetError();
    for (const auto& name : manifest->sounds) {
        const auto decoded = decode(soundFile(name));
        ASSERT_TRUE(decoded) << name;
        EXPECT_NEAR(momentaryLoudness(*decoded), -16.0, 2.0) << name;
        const std::string bytes = readFile(soundFile(name));
        for (size_t at = 44; at + 1 < bytes.size(); at += 2) {
            const auto sample = static_cast<std::int16_t>(littleEndian(bytes, at, 2));
            if (sample == 32767 || sample == -32768) {
                ADD_FAILURE() << name << " has a sample at full scale";
                break;
            }
        }
    }
}

// The music sits about 6 dB under the effects: its RMS over the whole loop is -22 dB within 2 dB,
// measured on the decoded loop.
TEST_F(SoundManifest, MusicSitsAboutSixDecibelsUnderTheEffects) {
    ASSERT_TRUE(mixerReady) << Mix_GetError();
    for (const auto& name : manifest->music) {
        const auto decoded = decode(musicFile(name));
        ASSERT_TRUE(decoded) << name;
        const double loudness = 20 * std::log10(std::max(decoded->rms(0, decoded->samples.size()), 1e-9));
        EXPECT_NEAR(loudness, -22.0, 2.0) << name;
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
