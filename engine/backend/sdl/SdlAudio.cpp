#include "engine/backend/sdl/SdlAudio.h"

#include "engine/platform/Log.h"
#include "engine/platform/MissingNames.h"
#include "engine/sound/SilentAudio.h"
#include "engine/sound/SoundLength.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine {
namespace {
// A busy day overlaps a few dozen effects (every pot's bubble, watering, pests, customers,
// the phone ringing); headless days, which run faster than the clock, overlap more.
constexpr int kChannelCount = 96;
// Longer sounds are music: decoded they would hold about 10 MB a minute each.
constexpr double kStreamLongerThanSeconds = 8.0;

int mixerVolume(double level) {
    return static_cast<int>(std::lround(level * MIX_MAX_VOLUME));
}

/// Sends standard error to nowhere while it lives: the sound libraries below SDL print a
/// dozen lines of their own when no device is there; the one line that matters is ours.
class StderrSilenced {
public:
    StderrSilenced() {
#if defined(__unix__) || defined(__APPLE__)
        std::fflush(stderr);
        _saved = ::dup(STDERR_FILENO);
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (_saved >= 0 && nowhere >= 0) ::dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0) ::close(nowhere);
#endif
    }
    ~StderrSilenced() {
#if defined(__unix__) || defined(__APPLE__)
        if (_saved >= 0) {
            std::fflush(stderr);
            ::dup2(_saved, STDERR_FILENO);
            ::close(_saved);
        }
#endif
    }
    StderrSilenced(const StderrSilenced&) = delete;
    StderrSilenced& operator=(const StderrSilenced&) = delete;

private:
    int _saved = -1;
};
}  // namespace

void SdlAudio::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

void SdlAudio::MusicDeleter::operator()(Mix_Music* music) const {
    Mix_FreeMusic(music);
}

std::unique_ptr<Audio> SdlAudio::open() {
    std::optional<std::string> failure;
    {
        const StderrSilenced quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else {
            Mix_Init(MIX_INIT_OGG);
            if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
                failure = Mix_GetError();
                Mix_Quit();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
    }
    if (failure) {
        debugLog("audio: no sound device, playing silently (" + *failure + ")");
        return std::make_unique<SilentAudio>();
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(kChannelCount);
    const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    return std::unique_ptr<Audio>(new SdlAudio(frequency, bytesPerFrame));
}

SdlAudio::SdlAudio(int frequency, int bytesPerFrame)
    : _slots(kChannelCount), _frequency(frequency), _bytesPerFrame(bytesPerFrame) {}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    _slots.clear();
    _sounds.clear();
    _streams.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::loadSound(const std::string& name, const std::filesystem::path& file) {
    const std::optional<double> length = soundFileLength(file);
    if (length && *length > kStreamLongerThanSeconds) {
        Mix_Music* music = Mix_LoadMUS(file.c_str());  // reads the headers; samples come while playing
        if (music == nullptr) {
            debugLog("audio: cannot open " + file.string() + ": " + Mix_GetError());
            return false;
        }
        haltSound(name);
        _sounds.erase(name);
        _streams[name] = Stream{MusicPtr(music), *length};
        return true;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (chunk == nullptr) {
        debugLog("audio: cannot load " + file.string() + ": " + Mix_GetError());
        return false;
    }
    haltSound(name);
    if (const auto stream = _streams.find(name); stream != _streams.end()) _streams.erase(stream);
    _sounds[name] = ChunkPtr(chunk);
    return true;
}

void SdlAudio::haltSound(std::string_view name) {
    for (std::size_t ch = 0; ch < _slots.size(); ++ch) {
        if (_slots[ch].name == name) Mix_HaltChannel(static_cast<int>(ch));
    }
    if (_streamSlot.name == name) {
        Mix_HaltMusic();
        _streamSlot.id = 0;
    }
}

bool SdlAudio::hasSound(std::string_view name) const {
    return _sounds.find(name) != _sounds.end() || _streams.find(name) != _streams.end();
}

SoundChannel SdlAudio::playStream(const Stream& stream, std::string_view name, int repeatCount, double offset,
                                  double level) {
    if (offset >= stream.lengthSeconds) return 0;
    Mix_HaltMusic();  // the stream playing before ends here
    _streamSlot.id = 0;
    const double clamped = soundLevel(level);
    Mix_VolumeMusic(mixerVolume(clamped));
    const int repeats = soundRepeats(repeatCount);
    if (Mix_FadeInMusicPos(stream.music.get(), repeats, 0, offset) != 0) {
        debugLog(std::string("audio: cannot stream ") + std::string(name) + ": " + Mix_GetError());
        return 0;
    }
    if (_paused) Mix_PauseMusic();
    _streamSlot.id = _nextChannel++;
    _streamSlot.name = std::string(name);
    _streamSlot.repeatCount = repeats;
    _streamSlot.startOffset = offset;
    _streamSlot.level = clamped;
    return _streamSlot.id;
}

bool SdlAudio::isStreaming(SoundChannel channel) const {
    return channel != 0 && channel == _streamSlot.id && Mix_PlayingMusic() != 0;
}

SoundChannel SdlAudio::play(std::string_view name, int repeatCount, double startOffsetSeconds, double level) {
    if (const auto stream = _streams.find(name); stream != _streams.end()) {
        return playStream(stream->second, name, repeatCount, soundOffset(startOffsetSeconds), level);
    }
    const auto sound = _sounds.find(name);
    if (sound == _sounds.end()) {
        reportMissingName(NameKind::Sound, name);
        return 0;
    }
    Mix_Chunk* source = sound->second.get();
    const double offset = soundOffset(startOffsetSeconds);
    const double offsetFrames = std::floor(offset * _frequency);
    const double totalFrames = static_cast<double>(source->alen / static_cast<Uint32>(_bytesPerFrame));
    if (offsetFrames >= totalFrames) return 0;

    ChunkPtr slice;
    Mix_Chunk* toPlay = source;
    if (offsetFrames > 0) {
        const auto skip = static_cast<Uint32>(offsetFrames) * static_cast<Uint32>(_bytesPerFrame);
        // Points into the sound's own samples; freeing the slice leaves them alone.
        slice.reset(Mix_QuickLoad_RAW(source->abuf + skip, source->alen - skip));
        if (!slice) return 0;
        toPlay = slice.get();
    }
    const int repeats = soundRepeats(repeatCount);
    const int mixerChannel = Mix_PlayChannel(-1, toPlay, repeats - 1);
    if (mixerChannel < 0 || mixerChannel >= static_cast<int>(_slots.size())) {
        if (!_toldNoChannel) {
            debugLog("audio: all " + std::to_string(kChannelCount) + " channels busy; " + std::string(name) +
                     " and any further sound without a free channel is skipped (said once)");
            _toldNoChannel = true;
        }
        return 0;
    }
    const double clamped = soundLevel(level);
    Mix_Volume(mixerChannel, mixerVolume(clamped));
    if (_paused) Mix_Pause(mixerChannel);

    Slot& slot = _slots[static_cast<std::size_t>(mixerChannel)];
    slot.id = _nextChannel++;
    slot.slice = std::move(slice);  // the channel was free, so its old slice is no longer read
    slot.name = std::string(name);
    slot.repeatCount = repeats;
    slot.startOffset = offset;
    slot.level = clamped;
    return slot.id;
}

int SdlAudio::mixerChannel(SoundChannel channel) const {
    if (channel == 0) return -1;
    for (std::size_t ch = 0; ch < _slots.size(); ++ch) {
        if (_slots[ch].id == channel) return Mix_Playing(static_cast<int>(ch)) != 0 ? static_cast<int>(ch) : -1;
    }
    return -1;
}

SoundChannel SdlAudio::restart(SoundChannel channel) {
    if (isStreaming(channel)) {
        const std::string name = _streamSlot.name;  // play() overwrites the slot
        return play(name, _streamSlot.repeatCount, _streamSlot.startOffset, _streamSlot.level);
    }
    const int ch = mixerChannel(channel);
    if (ch < 0) return 0;
    const Slot& slot = _slots[static_cast<std::size_t>(ch)];
    const std::string name = slot.name;
    const int repeats = slot.repeatCount;
    const double offset = slot.startOffset;
    const double level = slot.level;
    Mix_HaltChannel(ch);
    _slots[static_cast<std::size_t>(ch)].id = 0;
    return play(name, repeats, offset, level);
}

void SdlAudio::stop(SoundChannel channel) {
    if (isStreaming(channel)) {
        Mix_HaltMusic();
        _streamSlot.id = 0;
        return;
    }
    const int ch = mixerChannel(channel);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    _slots[static_cast<std::size_t>(ch)].id = 0;
}

void SdlAudio::stopAll() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (Slot& slot : _slots) slot.id = 0;
    _streamSlot.id = 0;
}

void SdlAudio::pauseAll() {
    _paused = true;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void SdlAudio::resumeAll() {
    _paused = false;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

bool SdlAudio::isPlaying(SoundChannel channel) const {
    return isStreaming(channel) || mixerChannel(channel) >= 0;
}

void SdlAudio::setLevel(SoundChannel channel, double level) {
    const double clamped = soundLevel(level);
    if (isStreaming(channel)) {
        _streamSlot.level = clamped;
        Mix_VolumeMusic(mixerVolume(clamped));
        return;
    }
    const int ch = mixerChannel(channel);
    if (ch < 0) return;
    _slots[static_cast<std::size_t>(ch)].level = clamped;
    Mix_Volume(ch, mixerVolume(clamped));
}

}  // namespace engine
