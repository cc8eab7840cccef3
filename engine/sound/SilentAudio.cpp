#include "engine/sound/SilentAudio.h"

#include "engine/platform/MissingNames.h"
#include "engine/sound/SoundLength.h"

#include <fstream>
#include <iterator>

namespace engine {

void SilentAudio::registerSound(const std::string& name, std::optional<double> lengthSeconds) {
    _sounds[name] = lengthSeconds;
}

bool SilentAudio::loadSound(const std::string& name, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    if (!in.read(magic, sizeof magic)) return false;
    const std::string_view head(magic, sizeof magic);
    if (head != "RIFF" && head != "OggS") return false;
    registerSound(name, soundFileLength(file));
    return true;
}

bool SilentAudio::hasSound(std::string_view name) const {
    return _sounds.find(name) != _sounds.end();
}

SoundChannel SilentAudio::play(std::string_view name, int repeatCount, double startOffsetSeconds, double level) {
    const auto sound = _sounds.find(name);
    if (sound == _sounds.end()) {
        reportMissingName(NameKind::Sound, name);
        return 0;
    }
    const double offset = soundOffset(startOffsetSeconds);
    if (sound->second && offset >= *sound->second) return 0;
    const SoundChannel id = _nextChannel++;
    _channels.emplace(id, ChannelState{std::string(name), soundRepeats(repeatCount), offset, soundLevel(level), 0.0});
    return id;
}

SoundChannel SilentAudio::restart(SoundChannel channel) {
    const auto it = _channels.find(channel);
    if (it == _channels.end()) return 0;
    const ChannelState state = it->second;
    _channels.erase(it);
    return play(state.name, state.repeatCount, state.startOffset, state.level);
}

void SilentAudio::stop(SoundChannel channel) {
    _channels.erase(channel);
}

void SilentAudio::stopAll() {
    _channels.clear();
}

bool SilentAudio::isPlaying(SoundChannel channel) const {
    return _channels.count(channel) != 0;
}

void SilentAudio::setLevel(SoundChannel channel, double level) {
    if (const auto it = _channels.find(channel); it != _channels.end()) it->second.level = soundLevel(level);
}

const SilentAudio::ChannelState* SilentAudio::channel(SoundChannel channel) const {
    const auto it = _channels.find(channel);
    return it == _channels.end() ? nullptr : &it->second;
}

void SilentAudio::advanceTime(double seconds) {
    if (_paused || !(seconds > 0.0)) return;
    for (auto it = _channels.begin(); it != _channels.end();) {
        ChannelState& state = it->second;
        state.played += seconds;
        const auto& length = _sounds.find(state.name)->second;
        const bool over = length && state.played >= (*length - state.startOffset) * state.repeatCount;
        it = over ? _channels.erase(it) : std::next(it);
    }
}

}  // namespace engine
