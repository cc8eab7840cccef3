/*
 * Runs SoundMgr against a fake audio device and a fake storage, and checks what it plays, what it
 * remembers and how its on/off flag survives a restart. The helper started() puts the options file
 * in place, builds and initialises the manager, then clears the recorded audio calls, so a test
 * sees only the calls it causes itself. The flag is 1 or 0; switching it off silences the sounds
 * but keeps track of the music, so that it can return later. Only one manager may exist at a time,
 * hence a restart resets the old one first.
 */
#include "game/manager/SoundMgr.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/ShellWorld.h"
#include "engine/platform/RecordFile.h"

namespace {

using petalia::SoundMgr;
using Op = engine::FakeAudio::Op;

class SoundMgrTest : public ::testing::Test {
protected:
    /// A started manager over an options file holding `bytes` (none when empty).
    SoundMgr& started(std::optional<std::string> bytes) {
        if (bytes) {
            EXPECT_TRUE(world.storage.writeBytes(SoundMgr::OPTIONS_FILE, *bytes));
        }
        // The new manager is built before the assignment would drop an old one, so the pointer
        // must be empty here or the constructor throws.
        sound = std::make_unique<SoundMgr>();
        sound->init();
        world.audio.clearCalls();
        return *sound;
    }
    static std::string record(std::string_view text) { return *engine::encodeRecord(text); }

    // Declared before the manager, so it is destroyed after it.
    petalia::testing::ShellWorld world{"sound"};
    std::unique_ptr<SoundMgr> sound;
};

TEST_F(SoundMgrTest, TheOptionsFileDecidesWhetherTheGameStartsWithSound) {
    const struct {
        std::optional<std::string> bytes;
        int flag;
    } cases[] = {
        {std::nullopt, 1},             // no file: on
        {record("1|"), 1},
        {record("0|"), 0},
        {record("1"), 1},              // without the bar still on
        {record("2|"), 0},             // any other first piece: off
        {record(""), 0},
        {std::string("\x00\x05" "1|", 4), 1},  // shorter than its count: unreadable, treated as missing
        {std::string("\x00", 1), 1},
    };
    for (const auto& c : cases) {
        // A case without bytes writes nothing, so the file of the case before it has to go or it
        // would be read again.
        world.storage.remove(SoundMgr::OPTIONS_FILE);
        sound.reset();
        EXPECT_EQ(started(c.bytes).volume(), c.flag) << (c.bytes ? *c.bytes : "(no file)");
    }
}

TEST_F(SoundMgrTest, SavingWritesTheFlagAndABarAsOneRecord) {
    SoundMgr& manager = started(std::nullopt);
    manager.setVolume(0);
    manager.saveVolume();
    // The length 4 is spelled out because the text begins with a zero byte: a count of 2 in two
    // bytes, then "0|".
    EXPECT_EQ(world.storage.readBytes(SoundMgr::OPTIONS_FILE, 16), std::string("\x00\x02" "0|", 4));
    manager.setVolume(1);
    manager.saveVolume();
    EXPECT_EQ(world.storage.readBytes(SoundMgr::OPTIONS_FILE, 16), std::string("\x00\x02" "1|", 4));

    sound.reset();
    EXPECT_EQ(started(std::nullopt).volume(), 1);
}

TEST_F(SoundMgrTest, EveryIdPlaysItsGeneratedSoundAndUnknownIdsPlayNothing) {
    SoundMgr& manager = started(std::nullopt);
    manager.playSound(34);
    manager.playCSound(SoundMgr::C_CLEAR1);
    manager.playMSound(SoundMgr::INTRO_BGM);
    manager.playMusic(SoundMgr::BGM5);
    // These three ids lie outside their ranges and must add nothing to the list of played names.
    manager.playSound(35);
    manager.playCSound(-1);
    manager.playMusic(6);
    EXPECT_EQ(world.audio.playedNames(), (std::vector<std::string>{"sound34", "csound12", "msound0", "music5"}));
    // Each of them was loaded from the build's sounds, so none of them resolves to nothing.
    for (int id = 0; id < SoundMgr::EFFECT_COUNT; ++id) EXPECT_TRUE(world.audio.hasSound(*SoundMgr::effectName(id)));
    for (int id = 0; id < SoundMgr::COMMON_COUNT; ++id) EXPECT_TRUE(world.audio.hasSound(*SoundMgr::commonName(id)));
    for (int id = 0; id < SoundMgr::MUSIC_COUNT; ++id) EXPECT_TRUE(world.audio.hasSound(*SoundMgr::musicName(id)));
    EXPECT_TRUE(world.audio.hasSound("msound0"));
}

TEST_F(SoundMgrTest, WhileOffEffectsStaySilentAndMusicComesBackFromItsStartWhenSwitchedOn) {
    SoundMgr& manager = started(record("0|"));
    manager.playSound(3);
    manager.playCSound(SoundMgr::C_CLICK);
    manager.playMSound(SoundMgr::INTRO_BGM);
    manager.playMusic(SoundMgr::BGM2);
    // Four sounds were asked for, yet there is one call: effects and title music are skipped
    // altogether, while music is started at level 0.
    ASSERT_EQ(world.audio.calls().size(), 1u);
    EXPECT_EQ(world.audio.calls()[0].name, "music2");
    EXPECT_EQ(world.audio.calls()[0].level, 0.0);  // started, silent

    world.audio.clearCalls();
    manager.setVolume(1);
    const auto& calls = world.audio.calls();
    // Switching on may cause other audio calls too, so the Play is searched for instead of being
    // expected first.
    const auto replay = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.op == Op::Play; });
    ASSERT_NE(replay, calls.end());
    EXPECT_EQ(replay->name, "music2");
    EXPECT_EQ(replay->startOffset, 0.0);
    EXPECT_EQ(replay->repeatCount, SoundMgr::MUSIC_LOOPS);
    EXPECT_EQ(replay->level, 1.0);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const auto& c) { return c.op == Op::Play; }), 1)
        << "the title music does not come back";
}

TEST_F(SoundMgrTest, StopAllForgetsTheMusicAndPausingRemembersTheSwitch) {
    SoundMgr& manager = started(std::nullopt);
    manager.playMusic(SoundMgr::BGM0);
    manager.stopAll();
    EXPECT_TRUE(manager.musicList().empty());
    manager.playMusic(SoundMgr::BGM1);
    // Pausing sets the volume to 0 and keeps the old flag for continueSound: 1 comes back as 1,
    // and further down 0 stays 0. The list then holds "music1" alone, because stopAll had already
    // dropped the first music.
    manager.pauseSound();
    EXPECT_EQ(manager.volume(), 0);
    manager.continueSound();
    EXPECT_EQ(manager.volume(), 1);
    EXPECT_EQ(manager.musicList(), std::vector<std::string>{"music1"});

    manager.setVolume(0);
    manager.pauseSound();
    manager.continueSound();
    EXPECT_EQ(manager.volume(), 0) << "pausing with the sound off leaves it off";
}

// What the state dump reports: the sounds started in the last frames with their frames, and the
// music heard.
TEST_F(SoundMgrTest, RemembersTheSoundsOfTheLastFramesAndTheMusicHeard) {
    using Started = SoundMgr::Started;
    SoundMgr& manager = started(std::nullopt);
    EXPECT_EQ(manager.musicPlaying(), "");
    manager.playMSound(SoundMgr::INTRO_BGM);
    EXPECT_EQ(manager.musicPlaying(), "INTRO_BGM");
    const int first = world.app.loop().frameCount();
    manager.playSound(26);
    manager.playCSound(SoundMgr::C_CLICK);
    // Stops on the last frame at which the first effects still count as recent; asking for one
    // frame more drops them and keeps effect 5.
    world.app.step(SoundMgr::RECENT_FRAMES - 1);
    manager.playSound(5);
    manager.playSound(99);  // no such sound: nothing started
    const int now = world.app.loop().frameCount();
    EXPECT_EQ(manager.recentEffects(now), (std::vector<Started>{{26, first}, {5, now}}));
    EXPECT_EQ(manager.recentCommon(now), (std::vector<Started>{{SoundMgr::C_CLICK, first}}));
    EXPECT_EQ(manager.recentEffects(now + 1), (std::vector<Started>{{5, now}})) << "older than the last frames";

    manager.stopAll();
    EXPECT_EQ(manager.musicPlaying(), "");
    manager.playMSound(SoundMgr::INTRO_BGM);
    manager.playMusic(SoundMgr::BGM3);
    EXPECT_EQ(manager.musicPlaying(), "BGM3") << "the newest music";
    manager.pauseSound();
    EXPECT_EQ(manager.musicPlaying(), "");
    manager.playSound(7);
    // The two are still 26 and 5; effect 7, asked for during the pause, was not recorded.
    EXPECT_EQ(manager.recentEffects(now).size(), 2u) << "silence starts nothing";
    manager.continueSound();
    EXPECT_EQ(manager.musicPlaying(), "BGM3");
}

TEST_F(SoundMgrTest, ASecondManagerCannotBeBuilt) {
    started(std::nullopt);
    // Caught by hand because the message text is checked as well as the type.
    try {
        SoundMgr second;
        FAIL() << "a second SoundMgr was built";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "인스턴스 생성 오류");
    }
}

}  // namespace
