#pragma once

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

private:
    struct Music {
        std::string name;
        engine::SoundChannel channel = 0;
    };

    void play(const std::optional<std::string>& name, int repeat, double startSeconds);

    int _flag = 1;
    double _level = 1;
    int _pausedFlag = 1;
    std::vector<Music> _music;
};

}  // namespace petalia
