#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Identifies one playing of a sound; 0 means "nothing is playing".
using SoundChannel = std::uint64_t;

/// Sound playback by name. Sounds are loaded from WAV or OGG files and played on channels; a
/// channel ends when its plays are over or it is stopped, and its handle then stays dead (a
/// later play gets a new handle). Every operation on a dead or unknown handle is ignored.
/// All calls come from the game thread.
class Audio {
public:
    virtual ~Audio() = default;

    /// Loads (or replaces) the sound `name` from a WAV or OGG file; false when unreadable.
    virtual bool loadSound(const std::string& name, const std::filesystem::path& file) = 0;
    /// Loads every .wav and .ogg file of `folder` under its file name without the extension;
    /// answers how many were loaded. A missing folder loads none.
    int loadFolder(const std::filesystem::path& folder);
    [[nodiscard]] virtual bool hasSound(std::string_view name) const = 0;

    /// Plays `name` `repeatCount` times in a row (values below 1 play once), each time from
    /// `startOffsetSeconds` into the sound, at `level` from 0 (silent) to 1 (full). Answers 0
    /// when the sound is unknown (reported as a missing name), the offset lies past its end or
    /// no channel is free.
    virtual SoundChannel play(std::string_view name, int repeatCount = 1, double startOffsetSeconds = 0.0,
                              double level = 1.0) = 0;
    /// Starts the channel's sound again from its start offset with its repeat count and level;
    /// the old handle ends and the new one is answered (0 when the old one was not playing).
    virtual SoundChannel restart(SoundChannel channel) = 0;
    virtual void stop(SoundChannel channel) = 0;
    virtual void stopAll() = 0;
    /// Holds every channel where it is; sounds started meanwhile wait too. resumeAll() goes on.
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    [[nodiscard]] virtual bool isPlaying(SoundChannel channel) const = 0;
    /// Changes a playing channel's level (0..1).
    virtual void setLevel(SoundChannel channel, double level) = 0;
};

/// A level clamped to 0..1; not-a-number counts as 0.
[[nodiscard]] double soundLevel(double level);
/// A repeat count of at least 1.
[[nodiscard]] int soundRepeats(int repeatCount);
/// An offset of at least 0 seconds; not-a-number counts as 0.
[[nodiscard]] double soundOffset(double seconds);
/// True for file names ending in .wav or .ogg (any case).
[[nodiscard]] bool isSoundFile(const std::filesystem::path& file);

}  // namespace engine
