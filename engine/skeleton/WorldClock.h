#pragma once

#include "engine/anim/Animatable.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace engine::skeleton {

class Armature;

/// The one clock that advances a set of armatures (their nested armatures advance with them).
/// Holds them without owning them; an armature leaves its clock when it is destroyed, and the
/// clock lets go of its armatures when it is destroyed.
class WorldClock : public Animatable {
public:
    using TimeSource = std::function<std::chrono::steady_clock::time_point()>;

    /// `now` reads the real time for negative advances; the steady clock by default.
    explicit WorldClock(TimeSource now = {});
    ~WorldClock() override;
    WorldClock(const WorldClock&) = delete;
    WorldClock& operator=(const WorldClock&) = delete;

    /// Adds `armature` (ignored when null or already here); it leaves any other clock.
    void add(Armature* armature);
    /// Takes `armature` out; safe during `advanceTime`. Returns whether it was here.
    bool remove(Armature* armature);
    [[nodiscard]] bool contains(const Armature* armature) const;
    [[nodiscard]] std::size_t size() const { return _armatures.size(); }

    /// Advances every armature by `seconds` times the time scale. A negative value stands for
    /// the real time since the previous call (0 on the first call). Armatures added during
    /// the advance wait for the next one; those removed are skipped.
    void advanceTime(double seconds) override;

    [[nodiscard]] double timeScale() const { return _timeScale; }
    void setTimeScale(double scale) { _timeScale = scale; }

private:
    TimeSource _now;
    std::optional<std::chrono::steady_clock::time_point> _previousCall;
    std::vector<Armature*> _armatures;
    std::vector<Armature*> _walked;  // the list an advance walks, kept to spare an allocation per advance
    bool _advancing = false;         // an advance is under way (a listener may start another)
    std::uint64_t _changes = 0;  // armatures added or removed so far
    double _timeScale = 1.0;
};

}  // namespace engine::skeleton
