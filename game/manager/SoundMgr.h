#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sound/Audio.h"
#include "game/util/SingleInstance.h"

namespace petalia {

/// Plays every sound of the game by id and keeps the one sound switch (on or off) in its
/// options file. One per process.
class SoundMgr : public SingleInstance<SoundMgr> {
public:
    // Common sounds.
    static constexpr int C_POP_OPEN = 0;
    static constexpr int C_CLICK = 1;
    static constexpr int C_WARN = 2;
    static constexpr int C_START = 3;
    static constexpr int C_OVER0 = 4;
    static constexpr int C_OVER1 = 5;
    static constexpr int C_LUMI_LAUGH = 6;
    static constexpr int C_LUMI_CRY = 7;
    static constexpr int C_RANK = 8;
    static constexpr int C_LEVELUP0 = 9;
    static constexpr int C_LEVELUP1 = 10;
    static constexpr int C_CLEAR0 = 11;
    static constexpr int C_CLEAR1 = 12;
    /// Effect sounds 0..EFFECT_COUNT-1, common sounds 0..COMMON_COUNT-1, background music
    /// 0..MUSIC_COUNT-1.
    static constexpr int EFFECT_COUNT = 35;
    static constexpr int COMMON_COUNT = 13;
    static constexpr int MUSIC_COUNT = 6;
    static constexpr int TITLE_MUSIC_COUNT = 1;
    /// How often background music loops: for as long as anyone plays.
    static constexpr int MUSIC_LOOPS = 99999;
    /// The options file in the private storage folder.
    static constexpr const char* OPTIONS_FILE = "com.kesto.Petalia.dataOp";

    // Music.
    static constexpr int INTRO_BGM = 0;
    static constexpr int BGM0 = 0;
    static constexpr int BGM1 = 1;
    static constexpr int BGM2 = 2;
    static constexpr int BGM3 = 3;
    static constexpr int BGM4 = 4;
    static constexpr int BGM5 = 5;

    SoundMgr();
    ~SoundMgr();

    /// Reads the options file and loads every sound from the runtime's asset folder.
    void init();
    /// An effect sound (0..34), only while the sound is on.
    void playSound(int id, int repeat = 1, double startSeconds = 0);
    /// A common sound (C_POP_OPEN..C_CLEAR1), only while the sound is on.
    void playCSound(int id, int repeat = 1, double startSeconds = 0);
    /// The title music, only while the sound is on.
    void playMSound(int id, int repeat = 1);
    /// Background music (BGM0..BGM5); remembered so that switching the sound on restarts it.
    void playMusic(int id, int repeat = 99999);
    /// 1: on (remembered music restarts); anything else: off (every sound stops).
    void setVolume(int flag);
    [[nodiscard]] int volume() const { return _flag; }
    void saveVolume();
    void stopAll();
    void pauseSound();
    void continueSound();

    /// The sound asset of an effect, common, title-music or background-music id; empty for an
    /// id outside its group.
    [[nodiscard]] static std::optional<std::string> effectName(int id);
    [[nodiscard]] static std::optional<std::string> commonName(int id);
    [[nodiscard]] static std::optional<std::string> titleMusicName(int id);
    [[nodiscard]] static std::optional<std::string> musicName(int id);
    /// The sound flag an options file's text stands for: on exactly when the text before the
    /// first "|" is "1".
    [[nodiscard]] static int flagFromOptions(std::string_view text);

    /// The background music started since the last stopAll, by asset name.
    [[nodiscard]] std::vector<std::string> musicList() const;

    /// An effect or common sound that was started, and the frame it was started in.
    struct Started {
        int id = 0;
        int frame = 0;
        friend bool operator==(const Started&, const Started&) = default;
    };
    /// How many frames the started sounds are remembered for (the state dump shows them).
    static constexpr int RECENT_FRAMES = 30;
    /// The effect sounds and the common sounds started in the last RECENT_FRAMES frames up to and
    /// including `frame`, oldest first.
    [[nodiscard]] std::vector<Started> recentEffects(int frame) const { return recent(_effects, frame); }
    [[nodiscard]] std::vector<Started> recentCommon(int frame) const { return recent(_common, frame); }
    /// The music heard now: "INTRO_BGM" from the title music's start until other music or
    /// silence, "BGM0".."BGM5" for the newest background music while the sound is on; empty
    /// for none.
    [[nodiscard]] std::string musicPlaying() const;

private:
    struct Music {
        int id = 0;
        std::string name;
        engine::SoundChannel channel = 0;
    };

    /// Plays the sound `name` while the sound is on; answers whether it was started.
    bool play(const std::optional<std::string>& name, int repeat, double startSeconds);
    /// Notes `id` as started in the current frame, forgetting what is older than RECENT_FRAMES.
    static void remember(std::deque<Started>& started, int id);
    static std::vector<Started> recent(const std::deque<Started>& started, int frame);

    int _flag = 1;
    double _level = 1;
    int _pausedFlag = 1;
    std::vector<Music> _music;
    bool _titleMusic = false;
    std::deque<Started> _effects;
    std::deque<Started> _common;
};

}  // namespace petalia
