/*
 * Keeps the plant catalogue and the player's owned plants, and converts the owned list to and from
 * its save text. The constructor fills the catalogue once; setData and addMyPlant then look a code
 * up there and build a shared record from the entry found. getSaveData writes the six fields in
 * the order setData reads them, so the two must change together. The picture methods turn a
 * plant's kind, index and bloom into a frame number counted along the catalogue, which ties the
 * pictures to its order.
 */
#include "game/manager/PlantMgr.h"

#include <algorithm>

#include "catalogue/Plants.h"
#include "engine/platform/Log.h"
#include "game/util/TextFields.h"

namespace petalia {
namespace {

constexpr int kStartLevel = 1;
constexpr int kFieldsPerEntry = 6;

static_assert(PlantMgr::CATALOGUE_SIZE == catalogue::kPlantCount);

bool isPotted(const std::string& kind) {
    return kind >= "B" && kind <= "G";
}

}  // namespace

PlantMgr::PlantMgr() {
    init();
}

void PlantMgr::init() {
    if (!_catalogue.empty()) return;
    _catalogue.reserve(CATALOGUE_SIZE);
    std::string kind;
    int indexInKind = 0;
    // Catalogue order matters: the potted pictures are counted along it.
    for (const catalogue::PlantEntry& entry : catalogue::plantEntries()) {
        const std::string code = entry.code;
        const std::string entryKind = code.substr(0, 1);
        // The kind starts empty, so the first entry gets 0: A1, A2, B1 become 0, 1, 0. Entries of
        // one kind must stand together, or the count would restart.
        indexInKind = entryKind == kind ? indexInKind + 1 : 0;
        kind = entryKind;
        _catalogue.push_back(PlantData{entryKind, code, indexInKind, entry.nameKorean, entry.nameEnglish, entry.price});
    }
}

// The pointer leads into the catalogue and stays valid because init adds nothing once the
// catalogue is filled.
const PlantData* PlantMgr::findPlant(std::string_view code) const {
    const auto found = std::find_if(_catalogue.begin(), _catalogue.end(),
                                    [code](const PlantData& data) { return data.code == code; });
    return found == _catalogue.end() ? nullptr : &*found;
}

void PlantMgr::setData(std::optional<std::string_view> plantString) {
    const std::string_view text = plantString.value_or("").empty() ? STARTER_PLANTS : *plantString;
    _myPlants.clear();
    int skipped = 0;
    for (const std::string_view entry : splitFields(text, '@')) {
        const std::vector<std::string_view> fields = splitFields(entry, ',');
        const PlantData* data = findPlant(fields[0]);
        if (data == nullptr) {
            ++skipped;
            continue;
        }
        int numbers[kFieldsPerEntry] = {};
        // Numbers not present stay 0 and fields past the sixth are ignored: "A1,3,2" gives grade
        // 3, level 2 and 0 for the rest. Slot 0 stays unused, as field 0 is the code.
        for (std::size_t i = 1; i < fields.size() && i < kFieldsPerEntry; ++i) {
            numbers[i] = readWholeNumber(fields[i]);
        }
        _myPlants.push_back(
            std::make_shared<PlantMyData>(*data, numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]));
    }
    // The codes themselves are outside text and stay out of the log.
    if (skipped > 0) engine::debugLog("PlantMgr: skipped " + std::to_string(skipped) + " plant entries of unknown code");
}

std::string PlantMgr::getSaveData() const {
    std::string text;
    for (const PlantRef& plant : _myPlants) {
        if (!text.empty()) text += '@';
        text += plant->code();
        // The sale price is not written, because the record's constructor computes it again from
        // grade and level.
        for (const int field : {plant->grade, plant->level, plant->remind, plant->bloom, plant->pos}) {
            text += ',';
            text += std::to_string(field);
        }
    }
    return text;
}

PlantMgr::PlantRef PlantMgr::getDataByPos(int pos) const {
    const auto found = std::find_if(_myPlants.begin(), _myPlants.end(),
                                    [pos](const PlantRef& plant) { return plant->pos == pos; });
    return found == _myPlants.end() ? nullptr : *found;
}

std::vector<PlantMgr::PlantRef> PlantMgr::getPlantByCate(std::string_view kinds, bool placedOnly) const {
    const std::vector<std::string_view> wanted = splitFields(kinds, ',');
    std::vector<PlantRef> plants;
    for (const PlantRef& plant : _myPlants) {
        if (placedOnly && plant->pos == 0) continue;
        for (const std::string_view kind : wanted) {
            if (plant->cate() == kind) plants.push_back(plant);
        }
    }
    return plants;
}

int PlantMgr::getPlantNumByCate(std::string_view kinds) const {
    int count = 0;
    for (const std::string_view kind : splitFields(kinds, ',')) {
        count += static_cast<int>(std::count_if(_catalogue.begin(), _catalogue.end(),
                                                [kind](const PlantData& data) { return data.cate == kind; }));
    }
    return count;
}

PlantMgr::PlantRef PlantMgr::addMyPlant(std::string_view code, int grade, int pos, int bloom) {
    const PlantData* data = findPlant(code);
    if (data == nullptr) {
        engine::debugLog("PlantMgr: no plant of that code to add");
        return nullptr;
    }
    _myPlants.push_back(std::make_shared<PlantMyData>(*data, grade, kStartLevel, PlantMyData::NEW_REMIND, bloom, pos));
    return _myPlants.back();
}

void PlantMgr::removeMyPlant(const PlantRef& plant) {
    // Compares the pointers, not the contents, so an equal-looking plant in another record is left
    // alone.
    const auto found = std::find(_myPlants.begin(), _myPlants.end(), plant);
    if (found != _myPlants.end()) _myPlants.erase(found);
}

PlantMgr::PlantRef PlantMgr::getItem(int index) const {
    if (index < 0 || index >= static_cast<int>(_myPlants.size())) return nullptr;
    return _myPlants[static_cast<std::size_t>(index)];
}

int PlantMgr::pottedIndex(const PlantMyData& plant) const {
    const auto firstPotted = std::find_if(_catalogue.begin(), _catalogue.end(),
                                          [](const PlantData& data) { return isPotted(data.cate); });
    const auto firstOfKind = std::find_if(_catalogue.begin(), _catalogue.end(),
                                          [&plant](const PlantData& data) { return data.cate == plant.cate(); });
    // The kind's offset from the first potted entry plus the index within the kind. If potted
    // entries start at position 10 and this kind at 14, its third plant gives 4 + 2 = 6.
    return static_cast<int>(firstOfKind - firstPotted) + plant.frm();
}

int PlantMgr::getDecoImgFrm(const PlantMyData& plant) const {
    const bool withered = plant.bloom == PlantMyData::WITHERED;
    if (plant.cate() == "A") return withered ? getPlantNumByCate("A") : plant.frm();
    if (!isPotted(plant.cate())) return plant.frm();
    if (withered) {
        const int pottedCount = getPlantNumByCate("B,C,D,E,F,G");
        // One withered picture per kind follows the two pictures of every potted plant: kind D
        // takes the third of them, 'D' - 'B' = 2.
        return 2 * pottedCount + (plant.cate()[0] - 'B');
    }
    const int frame = 2 * pottedIndex(plant);
    // Each potted plant has two neighbouring frames: potted index 6 gives 12, or 13 at exactly
    // full bloom.
    return plant.bloom == PlantMyData::FULL_BLOOM ? frame + 1 : frame;
}

std::string PlantMgr::getBoneFrm(const PlantMyData& plant) const {
    // Kinds B to G share the prefix "B" because their frames are numbered in one run; frame 13
    // becomes "B14".
    const char* prefix = plant.cate() == "A" ? "A" : plant.cate() == "H" ? "H" : "B";
    return prefix + std::to_string(getDecoImgFrm(plant) + 1);
}

}  // namespace petalia
