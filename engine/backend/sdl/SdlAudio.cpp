#include "engine/backend/sdl/SdlAudio.h"

#include "engine/platform/Log.h"
#include "engine/sound/SilentAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

namespace engine {
namespace {
constexpr int kChannelCount = 32;
}

void SdlAudio::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

std::unique_ptr<Audio> SdlAudio::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        debugLog(std::string("audio: no audio device, sounds are silent: ") + SDL_GetError());
        return std::make_unique<SilentAudio>();
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        debugLog(std::string("audio: the mixer could not be opened, sounds are silent: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
    _slots.clear();
    _sounds.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::loadSound(const std::string& name, const std::filesystem::path& file) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (chunk == nullptr) {
        debugLog("audio: cannot load " + file.string() + ": " + Mix_GetError());
        return false;
    }
    // A replaced sound must not be playing while its samples are freed.
    if (const auto old = _sounds.find(name); old != _sounds.end()) {
        for (std::size_t ch = 0; ch < _slots.size(); ++ch) {
            if (_slots[ch].name == name) Mix_HaltChannel(static_cast<int>(ch));
        }
    }
    _sounds[name] = ChunkPtr(chunk);
    return true;
}

bool SdlAudio::hasSound(std::string_view name) const {
    return _sounds.find(name) != _sounds.end();
}

SoundChannel SdlAudio::play(std::string_view name, int repeatCount, double startOffsetSeconds, double level) {
    const auto sound = _sounds.find(name);
    if (sound == _sounds.end()) return 0;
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
        debugLog(std::string("audio: no free channel for ") + std::string(name));
        return 0;
    }
    const double clamped = soundLevel(level);
    Mix_Volume(mixerChannel, static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME)));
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
    const int ch = mixerChannel(channel);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    _slots[static_cast<std::size_t>(ch)].id = 0;
}

void SdlAudio::stopAll() {
    Mix_HaltChannel(-1);
    for (Slot& slot : _slots) slot.id = 0;
}

void SdlAudio::pauseAll() {
    _paused = true;
    Mix_Pause(-1);
}

void SdlAudio::resumeAll() {
    _paused = false;
    Mix_Resume(-1);
}

bool SdlAudio::isPlaying(SoundChannel channel) const {
    return mixerChannel(channel) >= 0;
}

void SdlAudio::setLevel(SoundChannel channel, double level) {
    const int ch = mixerChannel(channel);
    if (ch < 0) return;
    const double clamped = soundLevel(level);
    _slots[static_cast<std::size_t>(ch)].level = clamped;
    Mix_Volume(ch, static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME)));
}

}  // namespace engine
