#pragma once

#include <cstdint>
#include <deque>
#include <random>

namespace engine {

/// A source of uniform draws in [0, 1). Every random draw of the game goes through one,
/// so tests can script exactly the draws they talk about.
class Random {
public:
    virtual ~Random() = default;
    /// A uniform draw in [0, 1).
    virtual double next() = 0;

    /// A whole number from 1 to m: floor(r * m) + 1. Returns 1 when m < 1.
    int wholeFrom1(int m);
    /// A whole number from 0 to m - 1: floor(r * m). Returns 0 when m < 1.
    int below(int m);
    /// A success test: a whole number from 1 to `range` that is strictly below `rate`.
    bool succeeds(int rate, int range = 100);
};

/// Pseudo-random draws from a seeded Mersenne twister.
class DefaultRandom final : public Random {
public:
    explicit DefaultRandom(std::uint64_t seed = std::random_device{}());
    double next() override;

private:
    std::mt19937_64 _engine;
};

/// Answers the queued values in order, then `fallback` once the queue is empty.
class ScriptedRandom final : public Random {
public:
    explicit ScriptedRandom(std::deque<double> values = {}, double fallback = 0.0);
    void push(double value) { _values.push_back(value); }
    [[nodiscard]] std::size_t remaining() const { return _values.size(); }
    double next() override;

private:
    std::deque<double> _values;
    double _fallback;
};

}  // namespace engine
