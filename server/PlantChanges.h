#pragma once
// How the server takes a plant list from the game without trusting it for what costs money:
// the game may reorder, place, water and throw away its plants freely, but new plants and
// higher levels only come through the server's own adoption and strengthening.

#include "server/GameStrings.h"

#include <optional>
#include <vector>

namespace petalia::server {

/// The game's list matched against the stored one.
struct PaidPlants {
  /// The sent plants that pair with a stored plant, in sent order, with the sent bloom and
  /// place but the stored level and attempts left.
  std::vector<OwnedPlant> kept;
  /// For each sent plant, its index in `kept`; nullopt when it was left out.
  std::vector<std::optional<std::size_t>> keptIndexOfSent;
};

/// Pairs each sent plant with a stored plant of the same code and grade, an identical one
/// first. Sent plants without a pair were never paid for and are left out.
PaidPlants matchPaidPlants(const std::vector<OwnedPlant>& sent, const std::vector<OwnedPlant>& stored);

/// The kept list of matchPaidPlants.
std::vector<OwnedPlant> keepPaidPlants(const std::vector<OwnedPlant>& sent, const std::vector<OwnedPlant>& stored);

}  // namespace petalia::server
