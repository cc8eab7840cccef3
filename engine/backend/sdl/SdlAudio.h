#pragma once

#include "engine/sound/Audio.h"

#include <map>
#include <memory>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

/// Audio through SDL_mixer. A sound of up to 8 seconds is decoded into memory when loaded; a
/// start offset plays a slice of the decoded samples (no copy), so repeats loop back to the
/// offset. Up to 32 of these play at once. A longer sound (music) is streamed from its file
/// while it plays; one streams at a time, so playing another ends the one before, and its
/// repeats after the first start from the beginning.
class SdlAudio final : public Audio {
public:
    /// Opens the audio device. When SDL's audio or the mixer cannot be opened (no device, a
    /// bad SDL_AUDIODRIVER), answers a SilentAudio instead, so the game runs silently.
    [[nodiscard]] static std::unique_ptr<Audio> open();

    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool loadSound(const std::string& name, const std::filesystem::path& file) override;
    [[nodiscard]] bool hasSound(std::string_view name) const override;
    SoundChannel play(std::string_view name, int repeatCount = 1, double startOffsetSeconds = 0.0,
                      double level = 1.0) override;
    SoundChannel restart(SoundChannel channel) override;
    void stop(SoundChannel channel) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;
    [[nodiscard]] bool isPlaying(SoundChannel channel) const override;
    void setLevel(SoundChannel channel, double level) override;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    struct MusicDeleter {
        void operator()(_Mix_Music* music) const;
    };
    using MusicPtr = std::unique_ptr<_Mix_Music, MusicDeleter>;
    struct Stream {
        MusicPtr music;
        double lengthSeconds = 0.0;
    };

    /// What one mixer channel (or the stream) plays, or last played.
    struct Slot {
        SoundChannel id = 0;
        ChunkPtr slice;  // the offset view of the sound's samples, when there is an offset
        std::string name;
        int repeatCount = 1;
        double startOffset = 0.0;
        double level = 1.0;
    };

    SdlAudio(int frequency, int bytesPerFrame);
    [[nodiscard]] int mixerChannel(SoundChannel channel) const;
    [[nodiscard]] bool isStreaming(SoundChannel channel) const;
    SoundChannel playStream(const Stream& stream, std::string_view name, int repeatCount, double offset, double level);
    /// Stops whatever plays `name` before its samples or stream are freed.
    void haltSound(std::string_view name);

    std::map<std::string, ChunkPtr, std::less<>> _sounds;
    std::map<std::string, Stream, std::less<>> _streams;
    std::vector<Slot> _slots;
    Slot _streamSlot;
    int _frequency;
    int _bytesPerFrame;
    bool _paused = false;
    bool _toldNoChannel = false;
    SoundChannel _nextChannel = 1;
};

}  // namespace engine
