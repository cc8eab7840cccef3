#include "engine/backend/headless/FakeAudio.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/sound/SoundLength.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace engine {
namespace {

using namespace std::chrono_literals;

const std::filesystem::path kToneOgg = std::filesystem::path(PETALIA_TEST_DATA_DIR) / "sound" / "tone.ogg";

/// Writes a mono 16-bit PCM WAV file of a quiet tone; `claimedExtraBytes` makes the data chunk
/// claim more bytes than follow, `listChunk` puts a metadata chunk (odd-sized) before the data.
void writeWav(const std::filesystem::path& file, double seconds, int rate = 22050, std::uint32_t claimedExtraBytes = 0,
              bool listChunk = false) {
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataBytes = frames * 2;
    std::ofstream out(file, std::ios::binary);
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto u16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>(v >> 8));
    };
    out << "RIFF";
    u32(36 + dataBytes);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    if (listChunk) {
        out << "LIST";
        u32(5);
        out << "INFO" << '\0' << '\0';  // five bytes and the pad byte
    }
    out << "data";
    u32(dataBytes + claimedExtraBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(1000 * std::sin(i * 0.05))));
    }
}

class SoundFolder : public ::testing::Test {
protected:
    SoundFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "petalia-sound-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
    }
    ~SoundFolder() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST(SilentAudio, ChannelsOfKnownLengthEndAfterTheirPlays) {
    struct Case {
        int repeatCount;
        double offset;
        double stillPlayingAt;
        double endedAt;
    };
    // A 2-second sound: each play runs from the offset to the end.
    const std::vector<Case> cases = {
        {1, 0.0, 1.9, 2.0},
        {3, 0.0, 5.9, 6.0},
        {2, 1.5, 0.9, 1.0},
        {0, 0.0, 1.9, 2.0},   // below 1 plays once
        {-4, -1.0, 1.9, 2.0}, // a negative offset starts at the beginning
    };
    for (const Case& c : cases) {
        SilentAudio audio;
        audio.registerSound("chime", 2.0);
        const SoundChannel channel = audio.play("chime", c.repeatCount, c.offset);
        ASSERT_NE(channel, 0U);
        audio.advanceTime(c.stillPlayingAt);
        EXPECT_TRUE(audio.isPlaying(channel)) << c.repeatCount << " " << c.offset;
        audio.advanceTime(c.endedAt - c.stillPlayingAt);
        EXPECT_FALSE(audio.isPlaying(channel)) << c.repeatCount << " " << c.offset;
    }
}

TEST(SilentAudio, RefusesUnknownSoundsAndOffsetsPastTheEnd) {
    SilentAudio audio;
    audio.registerSound("chime", 2.0);
    EXPECT_EQ(audio.play("missing"), 0U);
    EXPECT_EQ(audio.play("chime", 1, 2.0), 0U);
    EXPECT_FALSE(audio.isPlaying(0));
}

TEST(SilentAudio, PauseHoldsTimeAndRestartGivesAFreshChannel) {
    SilentAudio audio;
    audio.registerSound("music", 10.0);
    const SoundChannel first = audio.play("music", 99999, 0.0, 0.4);
    audio.pauseAll();
    audio.advanceTime(100.0);
    EXPECT_DOUBLE_EQ(audio.channel(first)->played, 0.0);
    audio.resumeAll();
    audio.advanceTime(3.0);

    const SoundChannel second = audio.restart(first);
    EXPECT_NE(second, first);
    EXPECT_FALSE(audio.isPlaying(first));
    ASSERT_NE(audio.channel(second), nullptr);
    EXPECT_DOUBLE_EQ(audio.channel(second)->played, 0.0);
    EXPECT_EQ(audio.channel(second)->repeatCount, 99999);
    EXPECT_DOUBLE_EQ(audio.channel(second)->level, 0.4);
    EXPECT_EQ(audio.restart(first), 0U);

    audio.setLevel(second, 7.0);
    EXPECT_DOUBLE_EQ(audio.channel(second)->level, 1.0);
    audio.setLevel(second, std::nan(""));
    EXPECT_DOUBLE_EQ(audio.channel(second)->level, 0.0);
    audio.stopAll();
    EXPECT_EQ(audio.playingCount(), 0U);
}

TEST_F(SoundFolder, LoadsWavAndOggFilesByNameAndSkipsTheRest) {
    writeWav(folder / "sound0.wav", 0.1);
    std::ofstream(folder / "music1.OGG", std::ios::binary) << "OggS and then not much";
    std::ofstream(folder / "notes.txt") << "RIFF";
    std::ofstream(folder / "broken.wav") << "nothing";
    FakeAudio audio;
    EXPECT_EQ(audio.loadFolder(folder), 2);
    EXPECT_TRUE(audio.hasSound("sound0"));
    EXPECT_TRUE(audio.hasSound("music1"));
    EXPECT_FALSE(audio.hasSound("notes"));
    EXPECT_FALSE(audio.hasSound("broken"));
    EXPECT_EQ(audio.loadFolder(folder / "absent"), 0);
}

TEST_F(SoundFolder, LengthComesFromTheWavOrOggHeader) {
    writeWav(folder / "plain.wav", 1.5);
    writeWav(folder / "listed.wav", 0.25, 8000, 0, true);
    writeWav(folder / "streamed.wav", 0.5, 22050, 0xFFFF0000U);  // size left unknown by its writer
    {
        std::ifstream ogg(kToneOgg, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(ogg)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 300U) << kToneOgg;
        std::ofstream(folder / "cut.ogg", std::ios::binary) << bytes.substr(0, bytes.size() - 100);
        std::ofstream(folder / "head.ogg", std::ios::binary) << bytes.substr(0, 40);
    }
    std::ofstream(folder / "fake.ogg", std::ios::binary) << "OggS and then not much";
    std::ofstream(folder / "nofmt.wav", std::ios::binary) << "RIFF\x10\0\0\0WAVEdata\x04\0\0\0abcd";
    std::ofstream(folder / "empty.wav", std::ios::binary);

    struct Case {
        std::filesystem::path file;
        std::optional<double> seconds;
    };
    const std::vector<Case> cases = {
        {folder / "plain.wav", 1.5},
        {folder / "listed.wav", 0.25},
        {folder / "streamed.wav", 0.5},
        {kToneOgg, 0.5},  // 11025 samples at 22050 Hz
        {folder / "cut.ogg", std::nullopt},
        {folder / "head.ogg", std::nullopt},
        {folder / "fake.ogg", std::nullopt},
        {folder / "nofmt.wav", std::nullopt},
        {folder / "empty.wav", std::nullopt},
        {folder / "absent.wav", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> length = soundFileLength(c.file);
        ASSERT_EQ(length.has_value(), c.seconds.has_value()) << c.file;
        if (length) {
            EXPECT_NEAR(*length, *c.seconds, 1e-9) << c.file;
        }
    }
}

TEST_F(SoundFolder, SilentSoundsFromFilesEndAfterTheirLength) {
    writeWav(folder / "blip.wav", 0.1);
    SilentAudio audio;
    ASSERT_TRUE(audio.loadSound("blip", folder / "blip.wav"));
    ASSERT_TRUE(audio.loadSound("tone", kToneOgg));
    const SoundChannel blip = audio.play("blip", 2);
    const SoundChannel tone = audio.play("tone", 1, 0.25);
    audio.advanceTime(0.15);
    EXPECT_TRUE(audio.isPlaying(blip));
    EXPECT_TRUE(audio.isPlaying(tone));
    audio.advanceTime(0.1);
    EXPECT_FALSE(audio.isPlaying(blip));  // two plays of 0.1 s
    EXPECT_FALSE(audio.isPlaying(tone));  // the last quarter second of 0.5 s
}

TEST(FakeAudio, RecordsEveryCallWithItsArguments) {
    FakeAudio audio;
    audio.registerSound("sound5", 1.0);
    const SoundChannel channel = audio.play("sound5", 2, 0.25, 0.5);
    audio.play("unknown");
    audio.setLevel(channel, 0.0);
    audio.stop(channel);
    ASSERT_EQ(audio.calls().size(), 4U);
    const FakeAudio::Call& play = audio.calls()[0];
    EXPECT_EQ(play.op, FakeAudio::Op::Play);
    EXPECT_EQ(play.repeatCount, 2);
    EXPECT_DOUBLE_EQ(play.startOffset, 0.25);
    EXPECT_DOUBLE_EQ(play.level, 0.5);
    EXPECT_EQ(play.channel, channel);
    EXPECT_EQ(audio.calls()[1].channel, 0U);
    EXPECT_EQ(audio.calls()[3].op, FakeAudio::Op::Stop);
    EXPECT_EQ(audio.playedNames(), (std::vector<std::string>{"sound5", "unknown"}));
}

/// Counts what the mixer has produced, paused or not, so that a test can wait for the device to
/// have played a given time.
std::atomic<long long> mixedBytes{0};

/// Waits up to a few seconds of real time for the mixer to produce `seconds` more of sound.
bool mixesWithinSeconds(double seconds) {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) return false;
    const double bytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    Mix_SetPostMix([](void*, Uint8*, int length) { mixedBytes += length; }, nullptr);
    const long long wanted = mixedBytes + static_cast<long long>(seconds * bytesPerSecond);
    for (int i = 0; i < 500 && mixedBytes < wanted; ++i) std::this_thread::sleep_for(10ms);
    Mix_SetPostMix(nullptr, nullptr);
    return mixedBytes >= wanted;
}

/// Waits up to a second of real time for the dummy audio driver to consume a channel.
bool endsWithinASecond(const Audio& audio, SoundChannel channel) {
    for (int i = 0; i < 100 && audio.isPlaying(channel); ++i) std::this_thread::sleep_for(10ms);
    return !audio.isPlaying(channel);
}

TEST_F(SoundFolder, SdlAudioPlaysStopsAndRestartsOnTheDummyDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    writeWav(folder / "long.wav", 3.0);
    writeWav(folder / "short.wav", 0.05);
    const std::unique_ptr<Audio> audio = SdlAudio::open();
    ASSERT_NE(dynamic_cast<SdlAudio*>(audio.get()), nullptr) << "the dummy driver should open";
    ASSERT_EQ(audio->loadFolder(folder), 2);

    const SoundChannel music = audio->play("long", 99999, 0.0, 0.5);
    ASSERT_NE(music, 0U);
    EXPECT_TRUE(audio->isPlaying(music));
    const SoundChannel offset = audio->play("long", 1, 2.5);
    EXPECT_TRUE(audio->isPlaying(offset));
    EXPECT_EQ(audio->play("long", 1, 3.5), 0U);
    EXPECT_EQ(audio->play("unknown"), 0U);

    const SoundChannel restarted = audio->restart(music);
    EXPECT_NE(restarted, music);
    EXPECT_FALSE(audio->isPlaying(music));
    EXPECT_TRUE(audio->isPlaying(restarted));
    audio->stop(restarted);
    EXPECT_FALSE(audio->isPlaying(restarted));

    const SoundChannel blip = audio->play("short");
    EXPECT_TRUE(endsWithinASecond(*audio, blip));
    ASSERT_TRUE(audio->loadSound("tone", kToneOgg)) << "SDL_mixer decodes Ogg Vorbis";
    const SoundChannel tone = audio->play("tone", 1, 0.4);
    EXPECT_TRUE(audio->isPlaying(tone));
    EXPECT_EQ(audio->play("tone", 1, 0.6), 0U);  // past the end of the decoded half second
    EXPECT_TRUE(endsWithinASecond(*audio, tone));

    audio->pauseAll();
    const SoundChannel held = audio->play("short");
    // The device goes on mixing while everything is paused: four times the sound's length later
    // it would long have ended, had it played.
    ASSERT_TRUE(mixesWithinSeconds(0.2));
    EXPECT_TRUE(audio->isPlaying(held));
    audio->resumeAll();
    EXPECT_TRUE(endsWithinASecond(*audio, held));
    audio->stopAll();
    EXPECT_FALSE(audio->isPlaying(offset));
}

TEST_F(SoundFolder, SdlAudioStreamsLongSoundsOneAtATime) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    writeWav(folder / "musicA.wav", 9.0, 8000);  // past 8 s: streamed from the file
    writeWav(folder / "musicB.wav", 9.0, 8000);
    writeWav(folder / "blip.wav", 0.05);
    const std::unique_ptr<Audio> audio = SdlAudio::open();
    ASSERT_NE(dynamic_cast<SdlAudio*>(audio.get()), nullptr);
    ASSERT_EQ(audio->loadFolder(folder), 3);
    EXPECT_TRUE(audio->hasSound("musicA"));

    const SoundChannel tail = audio->play("musicA", 1, 8.8);
    EXPECT_TRUE(audio->isPlaying(tail));
    EXPECT_TRUE(endsWithinASecond(*audio, tail));  // the offset reached into the stream
    EXPECT_EQ(audio->play("musicA", 1, 9.5), 0U);

    const SoundChannel first = audio->play("musicA", 99999, 0.0, 0.5);
    const SoundChannel second = audio->play("musicB", 99999);
    EXPECT_FALSE(audio->isPlaying(first));  // one stream at a time
    EXPECT_TRUE(audio->isPlaying(second));
    const SoundChannel blip = audio->play("blip");
    EXPECT_TRUE(audio->isPlaying(blip));  // decoded sounds play beside the stream
    EXPECT_TRUE(audio->isPlaying(second));

    const SoundChannel again = audio->restart(second);
    EXPECT_NE(again, second);
    EXPECT_FALSE(audio->isPlaying(second));
    EXPECT_TRUE(audio->isPlaying(again));
    audio->stop(again);
    EXPECT_FALSE(audio->isPlaying(again));

    const SoundChannel looping = audio->play("musicB", 99999);
    ASSERT_TRUE(audio->loadSound("musicB", folder / "blip.wav"));  // replaced while it streams
    EXPECT_FALSE(audio->isPlaying(looping));
    const SoundChannel replaced = audio->play("musicB");
    EXPECT_TRUE(endsWithinASecond(*audio, replaced));  // now the short one
    const SoundChannel last = audio->play("musicA", 99999);
    audio->stopAll();
    EXPECT_FALSE(audio->isPlaying(last));
}

TEST_F(SoundFolder, SdlAudioFallsBackToSilenceWithoutADevice) {
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    const std::optional<std::string> previous = saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const std::unique_ptr<Audio> audio = SdlAudio::open();
    if (previous) {
        ::setenv("SDL_AUDIODRIVER", previous->c_str(), 1);
    } else {
        ::unsetenv("SDL_AUDIODRIVER");
    }

    ASSERT_NE(dynamic_cast<SilentAudio*>(audio.get()), nullptr);
    writeWav(folder / "tone.wav", 0.1);
    ASSERT_TRUE(audio->loadSound("tone", folder / "tone.wav"));
    const SoundChannel channel = audio->play("tone");
    EXPECT_TRUE(audio->isPlaying(channel));
    audio->stop(channel);
    EXPECT_FALSE(audio->isPlaying(channel));
}

}  // namespace
}  // namespace engine
