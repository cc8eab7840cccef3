#include "server/PlantChanges.h"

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

PaidPlants matchPaidPlants(const std::vector<OwnedPlant>& sent, const std::vector<OwnedPlant>& stored) {
  std::vector<int> pairing(sent.size(), -1);
  std::vector<bool> used(stored.size(), false);
  pairUp(sent, stored, pairing, used, sameStrength);
  pairUp(sent, stored, pairing, used, sameKind);
  PaidPlants paid;
  paid.keptIndexOfSent.resize(sent.size());
  for (std::size_t i = 0; i < sent.size(); ++i) {
    if (pairing[i] < 0) continue;
    OwnedPlant plant = sent[i];
    const OwnedPlant& bought = stored[static_cast<std::size_t>(pairing[i])];
    plant.level = bought.level;
    plant.remind = bought.remind;
    paid.keptIndexOfSent[i] = paid.kept.size();
    paid.kept.push_back(std::move(plant));
  }
  return paid;
}

std::vector<OwnedPlant> keepPaidPlants(const std::vector<OwnedPlant>& sent, const std::vector<OwnedPlant>& stored) {
  return matchPaidPlants(sent, stored).kept;
}

}  // namespace petalia::server
