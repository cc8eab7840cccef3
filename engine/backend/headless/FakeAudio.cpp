#include "engine/backend/headless/FakeAudio.h"

namespace engine {

SoundChannel FakeAudio::play(std::string_view name, int repeatCount, double startOffsetSeconds, double level) {
    const SoundChannel channel = SilentAudio::play(name, repeatCount, startOffsetSeconds, level);
    _calls.push_back({Op::Play, std::string(name), repeatCount, startOffsetSeconds, level, channel});
    return channel;
}

SoundChannel FakeAudio::restart(SoundChannel channel) {
    const SoundChannel next = SilentAudio::restart(channel);
    _calls.push_back({Op::Restart, {}, 0, 0.0, 0.0, next});
    return next;
}

void FakeAudio::stop(SoundChannel channel) {
    SilentAudio::stop(channel);
    _calls.push_back({Op::Stop, {}, 0, 0.0, 0.0, channel});
}

void FakeAudio::stopAll() {
    SilentAudio::stopAll();
    _calls.push_back({Op::StopAll, {}, 0, 0.0, 0.0, 0});
}

void FakeAudio::pauseAll() {
    SilentAudio::pauseAll();
    _calls.push_back({Op::PauseAll, {}, 0, 0.0, 0.0, 0});
}

void FakeAudio::resumeAll() {
    SilentAudio::resumeAll();
    _calls.push_back({Op::ResumeAll, {}, 0, 0.0, 0.0, 0});
}

void FakeAudio::setLevel(SoundChannel channel, double level) {
    SilentAudio::setLevel(channel, level);
    _calls.push_back({Op::SetLevel, {}, 0, 0.0, level, channel});
}

std::vector<std::string> FakeAudio::playedNames() const {
    std::vector<std::string> names;
    for (const Call& call : _calls) {
        if (call.op == Op::Play) names.push_back(call.name);
    }
    return names;
}

}  // namespace engine
