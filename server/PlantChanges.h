#pragma once
// How the server takes a plant list from the game without trusting it for what costs money:
// the game may reorder, place, water and throw away its plants freely, but new plants and
// higher levels only come through a paid adoption or strengthening.

#include "server/GameStrings.h"

#include <optional>
#include <vector>

namespace petalia::server {

/// The game's list matched against the stored one. Each sent plant is paired with a stored
/// plant of the same code and grade, an identical one first; a paired plant keeps the sent
/// order, bloom and place but the stored level and attempts left. Sent plants without a pair
/// were never paid for and are left out.
std::vector<OwnedPlant> keepPaidPlants(const std::vector<OwnedPlant>& sent, const std::vector<OwnedPlant>& stored);

/// A strengthening attempt found by comparing the lists.
struct Strengthening {
  OwnedPlant before;  ///< the stored plant
  bool succeeded = false;
};

/// The one plant of `sent` that differs from its stored self by one strengthening attempt
/// (one attempt used, the level the same or one higher); every other sent plant must be
/// identical to a stored one. nullopt otherwise.
std::optional<Strengthening> findStrengthening(const std::vector<OwnedPlant>& sent,
                                               const std::vector<OwnedPlant>& stored);

/// Whether a plant is as an adoption makes it: level 1, all attempts left, not in bloom.
bool isFreshAdoption(const OwnedPlant& plant);

}  // namespace petalia::server
