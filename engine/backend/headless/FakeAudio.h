#pragma once

#include "engine/sound/SilentAudio.h"

#include <vector>

namespace engine {

/// SilentAudio that also records every playback call, for tests. Sounds are made known with
/// registerSound (no files needed) or loaded from files as SilentAudio does.
class FakeAudio final : public SilentAudio {
public:
    enum class Op { Play, Restart, Stop, StopAll, PauseAll, ResumeAll, SetLevel };
    struct Call {
        Op op = Op::Play;
        std::string name;           ///< Play: the sound asked for
        int repeatCount = 0;        ///< Play: as passed
        double startOffset = 0.0;   ///< Play: as passed
        double level = 0.0;         ///< Play and SetLevel: as passed
        SoundChannel channel = 0;   ///< the channel answered (Play, Restart) or addressed
    };

    SoundChannel play(std::string_view name, int repeatCount = 1, double startOffsetSeconds = 0.0,
                      double level = 1.0) override;
    SoundChannel restart(SoundChannel channel) override;
    void stop(SoundChannel channel) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;
    void setLevel(SoundChannel channel, double level) override;

    [[nodiscard]] const std::vector<Call>& calls() const { return _calls; }
    /// The names of every Play call, in order (also those of unknown sounds).
    [[nodiscard]] std::vector<std::string> playedNames() const;
    void clearCalls() { _calls.clear(); }

private:
    std::vector<Call> _calls;
};

}  // namespace engine
