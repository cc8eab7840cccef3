/*
 * Recycles particle pointers through a last-in, first-out stock and makes more on demand up to a
 * cap. The count of particles made never goes down, so the cap covers those checked out as well as
 * those in stock.
 */
#include "game/effect/PoolParticle.h"

#include <algorithm>
#include <utility>

namespace petalia {

// A negative minimum counts as 0. `_maximum` is computed from `_minimum`, so `_minimum` must stay
// declared first.
PoolParticle::PoolParticle(Make make, Clean clean, int minimum, int maximum)
    : _make(std::move(make)), _clean(std::move(clean)), _minimum(std::max(0, minimum)), _maximum(std::max(_minimum, maximum)) {
    for (int i = 0; i < _minimum; ++i) {
        if (Particle* particle = makeOne()) _stock.push_back(particle);
    }
}

Particle* PoolParticle::makeOne() {
    if (!_make) return nullptr;
    Particle* particle = _make();
    if (particle != nullptr) ++_size;
    return particle;
}

Particle* PoolParticle::checkOut() {
    if (!_stock.empty()) {
        Particle* particle = _stock.back();
        _stock.pop_back();
        return particle;
    }
    if (_size >= _maximum) return nullptr;
    return makeOne();
}

void PoolParticle::checkIn(Particle* particle) {
    // After `dispose` the make function is empty, so late returns are ignored and the stock stays
    // empty.
    if (particle == nullptr || !_make) return;
    if (_clean) _clean(*particle);
    _stock.push_back(particle);
}

void PoolParticle::dispose() {
    _make = nullptr;
    _clean = nullptr;
    _stock.clear();
}

}  // namespace petalia
