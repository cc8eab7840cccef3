#include "engine/skeleton/WorldClock.h"

#include "engine/skeleton/Armature.h"

#include <algorithm>

namespace engine::skeleton {

WorldClock::WorldClock(TimeSource now) : _now(now ? std::move(now) : TimeSource([] { return std::chrono::steady_clock::now(); })) {}

WorldClock::~WorldClock() {
    for (Armature* armature : _armatures) armature->_clock = nullptr;
}

void WorldClock::add(Armature* armature) {
    if (armature == nullptr || armature->_clock == this) return;
    if (armature->_clock != nullptr) armature->_clock->remove(armature);
    armature->_clock = this;
    _armatures.push_back(armature);
    ++_changes;
}

bool WorldClock::remove(Armature* armature) {
    const auto found = std::find(_armatures.begin(), _armatures.end(), armature);
    if (found == _armatures.end()) return false;
    (*found)->_clock = nullptr;
    _armatures.erase(found);
    ++_changes;
    return true;
}

bool WorldClock::contains(const Armature* armature) const {
    return std::find(_armatures.begin(), _armatures.end(), armature) != _armatures.end();
}

void WorldClock::advanceTime(double seconds) {
    const auto now = _now();
    if (seconds < 0.0) {
        seconds = _previousCall ? std::chrono::duration<double>(now - *_previousCall).count() : 0.0;
        seconds = std::max(seconds, 0.0);
    }
    _previousCall = now;
    const double scaled = seconds * _timeScale;
    // A listener may add or remove armatures while we go: walk a copy, skip those gone (looked
    // for only once the list changed). A listener may even destroy this clock (with the screen owning it).
    const auto life = animatableLife();
    // An advance started by a listener during another walks a copy of its own.
    std::vector<Armature*> nestedWalk;
    std::vector<Armature*>& snapshot = _advancing ? nestedWalk : _walked;
    snapshot = _armatures;
    const bool outermost = !_advancing;
    _advancing = true;
    const std::uint64_t changesBefore = _changes;
    for (Armature* armature : snapshot) {
        if (_changes == changesBefore || contains(armature)) armature->advanceTime(scaled);
        if (life.expired()) return;
    }
    if (outermost) _advancing = false;
}

}  // namespace engine::skeleton
