#pragma once

#include <functional>
#include <vector>

namespace petalia {

class Particle;

/// A pool of sparkles: bursts take them and give them back, so that once the pool has grown no
/// burst makes a new one. It makes `minimum` at once and never more than `maximum` in all; the
/// sparkles themselves belong to whoever the make function hands them to.
class PoolParticle {
public:
    using Make = std::function<Particle*()>;
    using Clean = std::function<void(Particle&)>;

    static constexpr int DEFAULT_MINIMUM = 20;
    static constexpr int DEFAULT_MAXIMUM = 30;

    /// A minimum above the maximum raises the maximum to it.
    PoolParticle(Make make, Clean clean, int minimum = DEFAULT_MINIMUM, int maximum = DEFAULT_MAXIMUM);

    /// The sparkle stocked last, else a new one while fewer than the maximum exist, else null.
    [[nodiscard]] Particle* checkOut();
    /// Cleans the sparkle and stocks it.
    void checkIn(Particle* particle);
    /// Drops the functions and the stock; the pool hands out nothing afterwards.
    void dispose();

    /// How many sparkles the pool has made.
    [[nodiscard]] int size() const { return _size; }
    [[nodiscard]] int stocked() const { return static_cast<int>(_stock.size()); }
    [[nodiscard]] int minimum() const { return _minimum; }
    [[nodiscard]] int maximum() const { return _maximum; }

private:
    Particle* makeOne();

    Make _make;
    Clean _clean;
    int _minimum;
    int _maximum;
    int _size = 0;
    std::vector<Particle*> _stock;
};

}  // namespace petalia
