#pragma once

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

    /// Reads the options file and loads every sound.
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

private:
    int _flag = 1;
};

}  // namespace petalia
