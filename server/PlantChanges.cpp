#include "server/PlantChanges.h"

#include "server/Catalogue.h"

namespace petalia::server {
namespace {

bool sameKind(const OwnedPlant& a, const OwnedPlant& b) { return a.code == b.code && a.grade == b.grade; }

bool sameStrength(const OwnedPlant& a, const OwnedPlant& b) {
  return sameKind(a, b) && a.level == b.level && a.remind == b.remind;
}

// Pairs sent plants with unused stored plants that satisfy `matches`; pairing[i] is the
// stored index for sent plant i, or -1.
template <typename Matches>
void pairUp(const std::vector<OwnedPlant>& sent, const std::vector<OwnedPlant>& stored, std::vector<int>& pairing,
            std::vector<bool>& used, Matches matches) {
  for (std::size_t i = 0; i < sent.size(); ++i) {
    if (pairing[i] >= 0) continue;
    for (std::size_t j = 0; j < stored.size(); ++j) {
      if (!used[j] && matches(sent[i], stored[j])) {
        pairing[i] = static_cast<int>(j);
        used[j] = true;
        break;
      }
    }
  }
}

}  // namespace

std::vector<OwnedPlant> keepPaidPlants(const std::vector<OwnedPlant>& sent, const std::vector<OwnedPlant>& stored) {
  std::vector<int> pairing(sent.size(), -1);
  std::vector<bool> used(stored.size(), false);
  pairUp(sent, stored, pairing, used, sameStrength);
  pairUp(sent, stored, pairing, used, sameKind);
  std::vector<OwnedPlant> kept;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    if (pairing[i] < 0) continue;
    OwnedPlant plant = sent[i];
    const OwnedPlant& paid = stored[static_cast<std::size_t>(pairing[i])];
    plant.level = paid.level;
    plant.remind = paid.remind;
    kept.push_back(std::move(plant));
  }
  return kept;
}

std::optional<Strengthening> findStrengthening(const std::vector<OwnedPlant>& sent,
                                               const std::vector<OwnedPlant>& stored) {
  std::vector<int> pairing(sent.size(), -1);
  std::vector<bool> used(stored.size(), false);
  pairUp(sent, stored, pairing, used, sameStrength);
  std::optional<std::size_t> changed;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    if (pairing[i] >= 0) continue;
    if (changed) return std::nullopt;
    changed = i;
  }
  if (!changed) return std::nullopt;
  const OwnedPlant& after = sent[*changed];
  for (std::size_t j = 0; j < stored.size(); ++j) {
    const OwnedPlant& before = stored[j];
    const bool oneAttempt = !used[j] && sameKind(before, after) && before.remind >= 1 &&
                            before.level < catalogue::kHighestPlantLevel && after.remind == before.remind - 1 &&
                            (after.level == before.level || after.level == before.level + 1);
    if (oneAttempt) return Strengthening{before, after.level == before.level + 1};
  }
  return std::nullopt;
}

bool isFreshAdoption(const OwnedPlant& plant) {
  return plant.level == 1 && plant.remind == catalogue::kNewPlantAttempts && plant.bloom == 0;
}

}  // namespace petalia::server
