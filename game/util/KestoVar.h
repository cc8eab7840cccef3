#pragma once

#include <array>
#include <cstdint>

#include "engine/platform/Random.h"

namespace petalia {

/// A whole number kept so that a memory scanner looking for the shown value finds nothing:
/// three copies, each masked with its own key, none of them the value in the clear. Every write
/// changes the keys. When the copies disagree (memory was edited) the holder logs it, keeps the
/// value two copies agree on (or the smallest, when all three differ) and masks it afresh.
/// Sums saturate at the limits of int instead of overflowing.
class KestoVar {
public:
    /// Draws the first keys from the process's own key source.
    explicit KestoVar(int value = 0);
    /// Draws the first keys from `keySource` (one draw, only during construction).
    KestoVar(int value, engine::Random& keySource);

    /// The value; repairs the copies first when they disagree.
    [[nodiscard]] int get() const;
    void set(int value);
    /// Adds `amount` (may be negative).
    void increment(int amount = 1);

private:
    void store(int value) const;

    // Mutable: reading repairs edited copies.
    mutable std::array<std::uint32_t, 3> _masked{};
    mutable std::array<std::uint32_t, 3> _keys{};
};

}  // namespace petalia
