#include "game/manager/PlantMgr.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "game/util/TextFields.h"

namespace petalia {
namespace {

constexpr int kStartLevel = 1;
constexpr int kFieldsPerEntry = 6;

struct Entry {
    const char* code;
    const char* fname;
    const char* ename;
    int price;
};

// Catalogue order matters: the potted pictures are counted along it.
constexpr Entry kCatalogue[] = {
    {"A1", "안개꽃", "gypsophila ", 200},         {"A2", "주황장미", "orange rose", 205},
    {"A3", "분홍백합", "pink lily", 210},         {"A4", "흰장미", "white rose", 215},
    {"A5", "노란장미", "yellow rose", 220},       {"A6", "분홍장미", "pink rose", 225},
    {"A7", "흰소국화", "white C.", 230},          {"A8", "노란소국화", "yellow C.", 235},
    {"A9", "분홍소국화", "pink C.", 240},         {"A10", "주황소국화", "orange C.", 245},
    {"A11", "흰백합", "white lily", 250},         {"A12", "노란백합", "yellow lily", 255},
    {"A13", "주황백합", "orange lily", 260},      {"A14", "흰튤립", "white tulip", 265},
    {"A15", "노란튤립", "yellow tulip", 270},     {"A16", "분홍튤립", "pink tulip", 275},
    {"A17", "빨간장미", "red rose", 280},         {"A18", "파란장미", "blue rose", 285},
    {"A19", "빨간소국화", "red C.", 290},         {"A20", "파란소국화", "blue C.", 295},
    {"A21", "보라소국화", "purple C.", 300},      {"A22", "빨간백합", "red lily", 305},
    {"A23", "빨간튤립", "red tulip", 310},        {"A24", "보라튤립", "purple tulip", 315},
    {"A25", "흰대국화", "white big C.", 320},     {"A26", "노란대국화", "yellow big C.", 325},
    {"A27", "분홍대국화", "pink big C.", 330},    {"A28", "해바라기", "sunflower", 335},
    {"A29", "장미모듬꽃", "various roses", 340},  {"A30", "소국화모듬꽃", "various C.", 345},
    {"A31", "블루모듬꽃", "various blue F.", 350}, {"A32", "무지개장미", "rainbow rose", 355},
    {"B1", "라벤더허브", "lavender H.", 250},     {"B2", "트리안허브", "treean H.", 280},
    {"B3", "로즈마리허브", "rosemary H.", 310},   {"B4", "레몬밤허브", "lemon balm H.", 340},
    {"B5", "체리세이허브", "cherry sage H.", 370}, {"B6", "딜허브", "dill herb", 400},
    {"C1", "천냥금", "marberry", 250},            {"C2", "인삼벤자민", "saponin bensamine", 280},
    {"C3", "산세베리아", "sansevieria", 310},     {"C4", "행운목", "dracaena", 340},
    {"C5", "핑크스타", "pinkstar", 370},          {"C6", "카네이션화분", "carnation", 400},
    {"D1", "설황선인장", "brasilicactus", 250},   {"D2", "여광전선인장", "mammillaria luethyi", 280},
    {"D3", "은세계선인장", "opuntia leucotricha", 310},
    {"D4", "백단선인장", "chamaecereus silvestrii", 340},
    {"D5", "대통령선인장", "thelocactus bocolor", 370},
    {"D6", "하트선인장", "hoya kerrii cactus", 400},
    {"D7", "가제발선인장", "christmas cactus", 430},
    {"E1", "향기나화분", "fragrant flowerpot", 500},
    {"F1", "행운의화분", "lucky flowerpot", 500},
    {"G1", "파키라", "money tree", 400},          {"G2", "율마", "goldcrestwilma", 440},
    {"G3", "알로에", "aloe", 480},                {"G4", "히야신스", "hyacinth", 520},
    {"G5", "고무나무", "rubber tree", 560},       {"G6", "무궁화", "rose of sharon", 600},
    {"G7", "녹보수", "happy tree", 640},          {"G8", "안시라움", "anthurium", 680},
    {"G9", "마지나타", "marginata", 720},         {"G10", "콤펙타", "compacta", 760},
    {"H1", "축하화환", "celebration W.", 600},    {"H2", "2단축하화환", "second-stage W.", 640},
    {"H3", "오브제화환", "objet W.", 680},        {"H4", "해바라기화환", "sunflower W.", 720},
    {"H5", "근조화환", "condolence W.", 760},     {"H6", "핑크리본화환", "pink ribbon W.", 800},
    {"H7", "로즈리본화환", "rose ribbon W.", 840},
};
static_assert(std::size(kCatalogue) == PlantMgr::CATALOGUE_SIZE);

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
    for (const Entry& entry : kCatalogue) {
        const std::string code = entry.code;
        const std::string entryKind = code.substr(0, 1);
        indexInKind = entryKind == kind ? indexInKind + 1 : 0;
        kind = entryKind;
        _catalogue.push_back(PlantData{entryKind, code, indexInKind, entry.fname, entry.ename, entry.price});
    }
}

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
    return static_cast<int>(firstOfKind - firstPotted) + plant.frm();
}

int PlantMgr::getDecoImgFrm(const PlantMyData& plant) const {
    const bool withered = plant.bloom == PlantMyData::WITHERED;
    if (plant.cate() == "A") return withered ? getPlantNumByCate("A") : plant.frm();
    if (!isPotted(plant.cate())) return plant.frm();
    if (withered) {
        const int pottedCount = getPlantNumByCate("B,C,D,E,F,G");
        return 2 * pottedCount + (plant.cate()[0] - 'B');
    }
    const int frame = 2 * pottedIndex(plant);
    return plant.bloom == PlantMyData::FULL_BLOOM ? frame + 1 : frame;
}

std::string PlantMgr::getBoneFrm(const PlantMyData& plant) const {
    const char* prefix = plant.cate() == "A" ? "A" : plant.cate() == "H" ? "H" : "B";
    return prefix + std::to_string(getDecoImgFrm(plant) + 1);
}

}  // namespace petalia
