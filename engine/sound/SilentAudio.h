#pragma once

#include "engine/anim/Animatable.h"
#include "engine/sound/Audio.h"

#include <map>
#include <optional>
#include <unordered_map>

namespace engine {

/// Audio that makes no sound but keeps track of what plays: used where no audio device can be
/// opened, and as the base of the test fake. A sound of known length (registered with one, or
/// loaded from a file whose header gives it) ends by itself as time is advanced; one of unknown
/// length plays until stopped.
class SilentAudio : public Audio, public Animatable {
public:
    /// Registers a sound without a file; `lengthSeconds` empty for "unknown".
    void registerSound(const std::string& name, std::optional<double> lengthSeconds);

    /// Accepts a readable file that starts like a WAV ("RIFF") or OGG ("OggS") file; its length
    /// comes from the header when that can be read.
    bool loadSound(const std::string& name, const std::filesystem::path& file) override;
    [[nodiscard]] bool hasSound(std::string_view name) const override;
    SoundChannel play(std::string_view name, int repeatCount = 1, double startOffsetSeconds = 0.0,
                      double level = 1.0) override;
    SoundChannel restart(SoundChannel channel) override;
    void stop(SoundChannel channel) override;
    void stopAll() override;
    void pauseAll() override { _paused = true; }
    void resumeAll() override { _paused = false; }
    [[nodiscard]] bool isPlaying(SoundChannel channel) const override;
    void setLevel(SoundChannel channel, double level) override;

    /// Moves every unpaused channel on; channels whose plays are over end.
    void advanceTime(double seconds) override;

    /// What a channel plays, while it plays.
    struct ChannelState {
        std::string name;
        int repeatCount = 1;
        double startOffset = 0.0;
        double level = 1.0;
        double played = 0.0;  ///< seconds played so far
    };
    [[nodiscard]] const ChannelState* channel(SoundChannel channel) const;
    [[nodiscard]] std::size_t playingCount() const { return _channels.size(); }
    [[nodiscard]] bool paused() const { return _paused; }

private:
    std::map<std::string, std::optional<double>, std::less<>> _sounds;
    std::unordered_map<SoundChannel, ChannelState> _channels;
    SoundChannel _nextChannel = 1;
    bool _paused = false;
};

}  // namespace engine
