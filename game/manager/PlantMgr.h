#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Plants.h"
#include "game/manager/PlantData.h"
#include "game/manager/PlantMyData.h"
#include "game/util/SingleInstance.h"

namespace petalia {

/// The plant catalogue and the plants the player owns. One per process.
///
/// Owned plants are shared records: floor objects may keep one while it is sold, thrown away or
/// the list is replaced (a visit), and the record stays valid for as long as they hold it.
class PlantMgr : public SingleInstance<PlantMgr> {
public:
    using PlantRef = std::shared_ptr<PlantMyData>;

    static constexpr int CATALOGUE_SIZE = catalogue::kPlantCount;
    /// The plant string of the seven plants a player without plants owns.
    static constexpr std::string_view STARTER_PLANTS = catalogue::kStarterPlants;

    /// Fills the catalogue; the player owns nothing until `setData`. Throws std::logic_error
    /// ("인스턴스 생성 오류") when an instance already exists.
    PlantMgr();

    /// Fills the catalogue (70 records in catalogue order); calling it again changes nothing.
    void init();
    /// The whole catalogue, in its fixed order.
    [[nodiscard]] const std::vector<PlantData>& getCatalogue() const { return _catalogue; }

    /// Replaces the owned list with the plants of a plant string: entries between "@", fields
    /// code, grade, level, remind, bloom, pos between ",". An entry whose code is not in the
    /// catalogue (an empty one, say) is skipped; a missing or non-numeric field reads as 0.
    /// An empty or absent string gives the starter set.
    void setData(std::optional<std::string_view> plantString);
    /// The owned list as a plant string; the empty text for an empty list.
    [[nodiscard]] std::string getSaveData() const;

    /// The first owned plant standing at `pos`, or null.
    [[nodiscard]] PlantRef getDataByPos(int pos) const;
    /// The owned plants whose kind is in the comma-separated `kinds` ("B,C,D,E,F"), in owned-list
    /// order, once per listed kind they match; with `placedOnly`, only those with pos != 0.
    [[nodiscard]] std::vector<PlantRef> getPlantByCate(std::string_view kinds, bool placedOnly = false) const;
    /// How many catalogue entries belong to the listed kinds.
    [[nodiscard]] int getPlantNumByCate(std::string_view kinds) const;
    /// Appends a new plant (level 1, 7 attempts left) and returns it; null, and nothing added,
    /// for a code the catalogue does not have.
    PlantRef addMyPlant(std::string_view code, int grade, int pos = 0, int bloom = 0);
    /// Removes that record from the owned list if it is there.
    void removeMyPlant(const PlantRef& plant);
    /// The live owned list.
    [[nodiscard]] std::vector<PlantRef>& getAllItem() { return _myPlants; }
    /// The owned plant at `index`, or null past the end of the list.
    [[nodiscard]] PlantRef getItem(int index) const;

    /// The frame of the plant's picture in its sequence ("flower", "fpot" or "wreath").
    [[nodiscard]] int getDecoImgFrm(const PlantMyData& plant) const;
    /// The name of the plant's animation: "A5", "A33" (withered), "B62", "H7".
    [[nodiscard]] std::string getBoneFrm(const PlantMyData& plant) const;

private:
    [[nodiscard]] const PlantData* findPlant(std::string_view code) const;
    [[nodiscard]] int pottedIndex(const PlantMyData& plant) const;

    std::vector<PlantData> _catalogue;
    std::vector<PlantRef> _myPlants;
};

}  // namespace petalia
