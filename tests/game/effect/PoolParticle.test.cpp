// The sparkle pool on its own: what it makes at once, the most it ever makes, and dispose.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/effect/Particle.h"
#include "game/effect/PoolParticle.h"

namespace petalia::testing {
namespace {

struct Made {
    PoolParticle::Make make() {
        return [this] {
            sparkles.push_back(std::make_unique<Particle>());
            return sparkles.back().get();
        };
    }
    std::vector<std::unique_ptr<Particle>> sparkles;
    int cleaned = 0;
};

TEST(PoolParticle, StocksItsMinimumAndNeverMakesMoreThanItsMaximum) {
    Made made;
    PoolParticle pool(made.make(), [&made](Particle& p) {
        ++made.cleaned;
        p.setX(-1);
    }, 2, 3);
    EXPECT_EQ(made.sparkles.size(), 2U);
    Particle* last = made.sparkles.back().get();
    EXPECT_EQ(pool.checkOut(), last) << "the last one stocked goes first";
    EXPECT_NE(pool.checkOut(), nullptr);
    Particle* third = pool.checkOut();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(pool.size(), 3);
    EXPECT_EQ(pool.checkOut(), nullptr);
    pool.checkIn(third);
    EXPECT_EQ(made.cleaned, 1);
    EXPECT_FLOAT_EQ(third->x(), -1.0F);
    EXPECT_EQ(pool.checkOut(), third);
}

TEST(PoolParticle, AMinimumAboveTheMaximumRaisesIt) {
    Made made;
    PoolParticle pool(made.make(), {}, 5, 2);
    EXPECT_EQ(pool.maximum(), 5);
    EXPECT_EQ(pool.stocked(), 5);
}

TEST(PoolParticle, ADisposedPoolHandsOutNothingAndDisposesOnce) {
    Made made;
    PoolParticle pool(made.make(), {}, 1, 2);
    pool.dispose();
    EXPECT_EQ(pool.checkOut(), nullptr);
    pool.dispose();
    EXPECT_EQ(pool.checkOut(), nullptr);
    EXPECT_EQ(made.sparkles.size(), 1U);
}

}  // namespace
}  // namespace petalia::testing
