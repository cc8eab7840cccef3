#include "catalogue/Plants.h"

#include <algorithm>
#include <iterator>

namespace petalia::catalogue {
namespace {

// Order matters: the game counts the potted pictures along it.
constexpr PlantEntry kCatalogue[] = {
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
static_assert(std::size(kCatalogue) == kPlantCount);

}  // namespace

std::span<const PlantEntry> plantEntries() { return kCatalogue; }

const PlantEntry* plantEntry(std::string_view code) {
    const auto found = std::find_if(std::begin(kCatalogue), std::end(kCatalogue),
                                    [code](const PlantEntry& entry) { return code == entry.code; });
    return found == std::end(kCatalogue) ? nullptr : &*found;
}

std::optional<int> plantsOfKind(char kind) {
    const auto count = std::count_if(std::begin(kCatalogue), std::end(kCatalogue),
                                     [kind](const PlantEntry& entry) { return entry.code[0] == kind; });
    if (count == 0) return std::nullopt;
    return static_cast<int>(count);
}

int tabOfKind(char kind) {
    switch (kind) {
        case 'A': return 1;
        case 'B': case 'C': case 'D': case 'E': case 'F': return 2;
        case 'G': case 'H': return 3;
        default: return 0;
    }
}

bool kindFitsPlace(char kind, int place) {
    switch (tabOfKind(kind)) {
        case 1: return place >= 1 && place <= 9;
        case 2: return place >= 10 && place <= 27;
        case 3: return kind == 'G' ? (place >= 28 && place <= 30) : (place == 31 || place == 32);
        default: return false;
    }
}

}  // namespace petalia::catalogue
