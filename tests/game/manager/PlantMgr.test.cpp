/*
 * Checks the fixed plant catalogue and the list of owned plants kept by PlantMgr. A typical test
 * loads a save string with setData, acts on the records it gets back, and compares getSaveData or
 * single fields with the expected text. Prices and picture frames come from a plant's catalogue
 * entry combined with the grade, level and bloom of the owned record, so several tests walk tables
 * of such combinations.
 */
#include "game/manager/PlantMgr.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using petalia::PlantData;
using petalia::PlantMgr;
using petalia::PlantMyData;

// Entries are joined by "@" and hold code, grade, level, remind, bloom and pos in that order.
// "C1,1,1,7,80,16" is thus a C1 of grade 1 and level 1, with remind 7 and bloom 80, standing at
// place 16.
constexpr const char* kStarterString =
    "A1,1,1,7,0,1@A2,1,1,7,0,2@A3,1,1,7,0,3@B1,1,1,7,0,10@C1,1,1,7,80,16@D1,1,1,7,0,22@D2,1,1,7,0,23";

class PlantMgrTest : public ::testing::Test {
protected:
    // Keeps the list order and any repeated code, so a test notices both a reordered list and a
    // lost duplicate.
    std::vector<std::string> ownedCodes() {
        std::vector<std::string> codes;
        for (const auto& plant : plants.getAllItem()) codes.push_back(plant->code());
        return codes;
    }

    // Lives and dies with the fixture, which gtest builds anew for each test. A manager outliving
    // its test would make the next construction throw.
    PlantMgr plants;
};

// A plain TEST, because the fixture's own manager would already hold the single slot before
// "first" could be built.
TEST(PlantMgrInstance, SecondConstructionFailsAndDestructionFreesTheSlot) {
    {
        PlantMgr first;
        EXPECT_THROW(
            {
                try {
                    PlantMgr second;
                } catch (const std::logic_error& error) {
                    EXPECT_STREQ(error.what(), "인스턴스 생성 오류");
                    // Thrown again so that EXPECT_THROW sees it. If it were swallowed here, the
                    // macro would report that nothing was thrown.
                    throw;
                }
            },
            std::logic_error);
        // The failed construction must leave the slot with "first", neither clearing it nor taking
        // it over.
        EXPECT_EQ(&PlantMgr::getInstance(), &first);
    }
    EXPECT_FALSE(PlantMgr::hasInstance());
    PlantMgr again;
    EXPECT_EQ(&PlantMgr::getInstance(), &again);
}

TEST_F(PlantMgrTest, CatalogueHoldsSeventyPlantsInOrderWithIndicesWithinTheirKind) {
    const std::vector<PlantData>& catalogue = plants.getCatalogue();
    ASSERT_EQ(catalogue.size(), 70u);
    const std::string kindOrder = "ABCDEFGH";
    std::size_t kindAt = 0;
    int expectedFrm = 0;
    for (const PlantData& data : catalogue) {
        // A change of kind moves one letter on and restarts the numbering. After A32 comes B1:
        // kindAt goes from 0 to 1, expectedFrm returns to 0, and the code must be "B" plus "1". A
        // skipped or returning kind then fails the comparison below.
        if (data.cate != kindOrder.substr(kindAt, 1)) {
            ++kindAt;
            expectedFrm = 0;
        }
        // Ends the test before kindAt can run further past the last letter, since substr throws
        // once its start lies beyond the string's size.
        ASSERT_LT(kindAt, kindOrder.size());
        EXPECT_EQ(data.cate, kindOrder.substr(kindAt, 1)) << data.code;
        EXPECT_EQ(data.frm, expectedFrm) << data.code;
        EXPECT_EQ(data.code, data.cate + std::to_string(expectedFrm + 1));
        ++expectedFrm;
    }
    // Without this a catalogue that stopped before the H plants would pass the loop.
    EXPECT_EQ(kindAt, kindOrder.size() - 1);
}

TEST_F(PlantMgrTest, CatalogueNamesAndPricesReadAsPrinted) {
    struct Case {
        int index;
        const char* code;
        const char* fname;
        const char* ename;
        int price;
    };
    // The index counts from 0 through the whole catalogue, so B1 is 32 because 32 A plants come
    // before it. Names are compared exactly, including the space at the end of "gypsophila ".
    const Case cases[] = {
        {0, "A1", "안개꽃", "gypsophila ", 200},           {9, "A10", "주황소국화", "orange C.", 245},
        {28, "A29", "장미모듬꽃", "various roses", 340},   {31, "A32", "무지개장미", "rainbow rose", 355},
        {32, "B1", "라벤더허브", "lavender H.", 250},      {37, "B6", "딜허브", "dill herb", 400},
        {39, "C2", "인삼벤자민", "saponin bensamine", 280}, {43, "C6", "카네이션화분", "carnation", 400},
        {47, "D4", "백단선인장", "chamaecereus silvestrii", 340},
        {50, "D7", "가제발선인장", "christmas cactus", 430},
        {51, "E1", "향기나화분", "fragrant flowerpot", 500}, {52, "F1", "행운의화분", "lucky flowerpot", 500},
        {53, "G1", "파키라", "money tree", 400},           {62, "G10", "콤펙타", "compacta", 760},
        {63, "H1", "축하화환", "celebration W.", 600},     {64, "H2", "2단축하화환", "second-stage W.", 640},
        {69, "H7", "로즈리본화환", "rose ribbon W.", 840},
    };
    for (const Case& c : cases) {
        const PlantData& data = plants.getCatalogue().at(static_cast<std::size_t>(c.index));
        EXPECT_EQ(data.code, c.code);
        EXPECT_EQ(data.fname, c.fname) << c.code;
        EXPECT_EQ(data.ename, c.ename) << c.code;
        EXPECT_EQ(data.price, c.price) << c.code;
    }
    // Prices climb by a fixed step within each kind.
    struct Step {
        const char* kind;
        int step;
    };
    // E and F are left out because they have a single plant each and so no step to measure.
    for (const Step& s : {Step{"A", 5}, Step{"B", 30}, Step{"C", 30}, Step{"D", 30}, Step{"G", 40}, Step{"H", 40}}) {
        const std::vector<PlantData>& catalogue = plants.getCatalogue();
        for (std::size_t i = 1; i < catalogue.size(); ++i) {
            // Both neighbours must be of the same kind; otherwise the drop from A32 at 355 to B1
            // at 250 would be taken for a step.
            if (catalogue[i].cate == s.kind && catalogue[i - 1].cate == s.kind) {
                EXPECT_EQ(catalogue[i].price - catalogue[i - 1].price, s.step) << catalogue[i].code;
            }
        }
    }
}

TEST_F(PlantMgrTest, EmptyOrAbsentStringGivesTheStarterSet) {
    for (const std::optional<std::string_view> text : {std::optional<std::string_view>(""),
                                                      std::optional<std::string_view>()}) {
        // The second round starts from a manager that already holds the starter plants, so it also
        // shows that setData replaces the list instead of adding to it.
        plants.setData(text);
        EXPECT_EQ(plants.getSaveData(), kStarterString);
        ASSERT_EQ(plants.getAllItem().size(), 7u);
        const auto pot = plants.getDataByPos(16);
        ASSERT_NE(pot, nullptr);
        EXPECT_EQ(pot->code(), "C1");
        EXPECT_EQ(pot->bloom, 80);
        for (const auto& plant : plants.getAllItem()) {
            EXPECT_EQ(plant->grade, 1);
            EXPECT_EQ(plant->level, 1);
            EXPECT_EQ(plant->remind, 7);
        }
    }
}

TEST_F(PlantMgrTest, WrittenStringsReadBackUnchangedInOrder) {
    // Holds two A1 entries, a bloom of -1 and places out of order, none of which may be merged,
    // corrected or sorted on the way through.
    const std::string text = "H7,5,8,0,0,31@A1,2,3,4,0,0@G10,3,1,7,100,28@D2,1,1,7,-1,0@A1,1,1,7,0,9";
    plants.setData(text);
    EXPECT_EQ(ownedCodes(), (std::vector<std::string>{"H7", "A1", "G10", "D2", "A1"}));
    EXPECT_EQ(plants.getSaveData(), text);
    plants.setData(plants.getSaveData());
    EXPECT_EQ(plants.getSaveData(), text);
}

TEST_F(PlantMgrTest, EntriesWithUnknownCodesAreSkippedAndBadFieldsReadAsZero) {
    struct Case {
        const char* text;
        const char* written;
    };
    // Empty entries are dropped, and codes must match exactly, so "a5" and "A5 " are unknown. In
    // "B2,x,2,,9" the unreadable grade and the empty remind become 0, 9 is the bloom, and the
    // missing place is 0. A lone "@" is not empty text, so it gives no plants instead of the
    // starter set.
    const Case cases[] = {
        {"A5,2,3,4,5,6@", "A5,2,3,4,5,6"},
        {"@A5,2,3,4,5,6@@", "A5,2,3,4,5,6"},
        {"Z1,1,1,7,0,0@a5,1,1,7,0,1@A5 ,1,1,7,0,1@B2,1,1,7,0,11", "B2,1,1,7,0,11"},
        {"B2,3", "B2,3,0,0,0,0"},
        {"B2,x,2,,9", "B2,0,2,0,9,0"},
        {"B2,1,1,7,0,12,extra,fields", "B2,1,1,7,0,12"},
        {"@", ""},
    };
    for (const Case& c : cases) {
        plants.setData(c.text);
        EXPECT_EQ(plants.getSaveData(), c.written) << "read \"" << c.text << '"';
    }
}

TEST_F(PlantMgrTest, RemovingEveryPlantWritesTheEmptyTextWhichReadsBackAsTheStarterSet) {
    plants.setData("");
    while (!plants.getAllItem().empty()) plants.removeMyPlant(plants.getItem(0));
    const std::string backup = plants.getSaveData();
    EXPECT_EQ(backup, "");
    plants.setData("H1,1,1,7,0,31");  // a visited shop
    // An owner with no plants cannot be told from a new one in the saved text, so restoring such a
    // backup brings the starter plants back.
    plants.setData(backup);
    EXPECT_EQ(plants.getSaveData(), kStarterString);
}

TEST_F(PlantMgrTest, RemovingTakesOnlyThatRecord) {
    plants.setData("A1,1,1,7,0,1@A1,1,1,7,0,2");
    // Both records have the code A1, so removal has to go by the record itself and not by its
    // code.
    const auto second = plants.getItem(1);
    plants.removeMyPlant(second);
    EXPECT_EQ(plants.getSaveData(), "A1,1,1,7,0,1");
    plants.removeMyPlant(second);  // no longer listed
    plants.removeMyPlant(nullptr);
    EXPECT_EQ(plants.getSaveData(), "A1,1,1,7,0,1");
    EXPECT_EQ(second->pos, 2);  // a holder keeps a sound record
}

TEST_F(PlantMgrTest, AddedPlantsStartAtLevelOneWithSevenAttempts) {
    plants.setData("A1,1,1,7,0,1");
    const auto added = plants.addMyPlant("G3", 4);
    ASSERT_NE(added, nullptr);
    // The arguments are code, grade, place and bloom, while the text writes bloom before place: 32
    // and 50 come out as "50,32".
    plants.addMyPlant("H2", 2, 32, 50);
    EXPECT_EQ(plants.getSaveData(), "A1,1,1,7,0,1@G3,4,1,7,0,0@H2,2,1,7,50,32");
    // G3 costs 480, and grade 4 is three steps above grade 1, adding 30 percent or 144.
    EXPECT_EQ(added->tPrice, 480 + 144);
    // The G kind ends at G10, so the code is unknown; the call answers null and the list stays at
    // three.
    EXPECT_EQ(plants.addMyPlant("G11", 1), nullptr);
    EXPECT_EQ(plants.getAllItem().size(), 3u);
}

// The ten percent is taken from the catalogue price, while the four is a flat amount for each
// level above 1. B2 costs 280, so grade 3 and level 2 give 280 + 56 + 4 = 340. Fractions are
// dropped: A2 at grade 4 and level 3 is 205 + 61.5 + 8 = 274.5, read as 274.
TEST_F(PlantMgrTest, SalePriceAddsTenPercentPerGradeAndFourPerLevel) {
    struct Case {
        const char* code;
        int grade;
        int level;
        int price;
    };
    const Case cases[] = {
        {"B2", 3, 2, 340},   {"H7", 5, 8, 1204}, {"A1", 1, 1, 200}, {"A2", 2, 1, 225},
        {"A2", 4, 3, 274},   {"D7", 5, 1, 602},  {"E1", 1, 8, 528},
    };
    for (const Case& c : cases) {
        plants.setData(std::string(c.code) + "," + std::to_string(c.grade) + "," + std::to_string(c.level) + ",0,0,0");
        ASSERT_EQ(plants.getAllItem().size(), 1u);
        EXPECT_EQ(plants.getItem(0)->tPrice, c.price) << c.code << " grade " << c.grade << " level " << c.level;
    }
}

// tPrice is a stored result. setData fills it in, but later writes to the fields leave it stale
// until calc runs.
TEST_F(PlantMgrTest, WritingGradeOrLevelWaitsForCalc) {
    plants.setData("B2,1,1,7,0,10");
    const auto plant = plants.getItem(0);
    plant->grade = 3;
    plant->level = 2;
    EXPECT_EQ(plant->tPrice, 280);
    plant->calc();
    EXPECT_EQ(plant->tPrice, 340);
}

TEST_F(PlantMgrTest, CorruptGradesAndLevelsNeitherOverflowNorRoundUp) {
    // Grade 0 is one step below grade 1 and takes off 20.5. The two huge grades lead to amounts
    // far outside the int range, which must stop at its ends instead of wrapping round.
    plants.setData("A2,0,1,7,0,0@A2,2147483647,2147483647,7,0,0@A1,-2147483647,1,7,0,0");
    EXPECT_EQ(plants.getItem(0)->tPrice, 205 - 21);  // floor(-20.5) is -21
    EXPECT_EQ(plants.getItem(1)->tPrice, 2147483647);
    EXPECT_EQ(plants.getItem(2)->tPrice, -2147483647 - 1);
}

TEST_F(PlantMgrTest, PictureFramesAndAnimationNames) {
    struct Case {
        const char* code;
        int bloom;
        int frame;
        const char* bone;
    };
    // A and H use their index within the kind and ignore a bloom of 0 or 100. B to G share one run
    // with two frames a plant, the second for bloom 100: C1 follows six B plants, so it starts at
    // 12. Bloom -1 picks one frame for the whole kind, 32 for A and 62 to 67 for B to G. The bone
    // name is the frame plus one behind A, B or H.
    const Case cases[] = {
        {"A1", 0, 0, "A1"},      {"A5", 0, 4, "A5"},       {"A5", 100, 4, "A5"},     {"A32", -1, 32, "A33"},
        {"B1", 0, 0, "B1"},      {"B1", 100, 1, "B2"},     {"B6", 50, 10, "B11"},    {"C1", 0, 12, "B13"},
        {"D1", 0, 24, "B25"},    {"E1", 0, 38, "B39"},     {"F1", 100, 41, "B42"},   {"G1", 0, 42, "B43"},
        {"G10", 0, 60, "B61"},   {"G10", 100, 61, "B62"},  {"B3", -1, 62, "B63"},    {"C4", -1, 63, "B64"},
        {"D3", -1, 64, "B65"},   {"E1", -1, 65, "B66"},    {"F1", -1, 66, "B67"},    {"G2", -1, 67, "B68"},
        {"H1", 0, 0, "H1"},      {"H7", 100, 6, "H7"},
    };
    for (const Case& c : cases) {
        plants.setData(std::string(c.code) + ",1,1,7," + std::to_string(c.bloom) + ",0");
        ASSERT_EQ(plants.getAllItem().size(), 1u) << c.code;
        const PlantMyData& plant = *plants.getItem(0);
        EXPECT_EQ(plants.getDecoImgFrm(plant), c.frame) << c.code << " bloom " << c.bloom;
        EXPECT_EQ(plants.getBoneFrm(plant), c.bone) << c.code << " bloom " << c.bone;
    }
}

TEST_F(PlantMgrTest, OwnedPlantsPassTheirCatalogueFieldsThrough) {
    plants.setData("D6,2,3,4,0,24");
    const PlantMyData& plant = *plants.getItem(0);
    EXPECT_EQ(plant.code(), "D6");
    EXPECT_EQ(plant.cate(), "D");
    EXPECT_EQ(plant.fname(), "하트선인장");
    EXPECT_EQ(plant.ename(), "hoya kerrii cactus");
    // The catalogue price, untouched by grade 2 and level 3; those affect tPrice.
    EXPECT_EQ(plant.price(), 400);
    EXPECT_EQ(plant.frm(), 5);
}

TEST_F(PlantMgrTest, PlaceLookupAnswersTheFirstPlantStandingThere) {
    plants.setData("A1,1,1,7,0,5@A2,1,1,7,0,5@A3,1,1,7,0,0");
    ASSERT_NE(plants.getDataByPos(5), nullptr);
    EXPECT_EQ(plants.getDataByPos(5)->code(), "A1");
    EXPECT_EQ(plants.getDataByPos(6), nullptr);
    EXPECT_EQ(plants.getItem(1)->pos, 5);  // the second keeps its place as read
    // Three plants are owned, so 3 is the first index past the end. Indices out of range on either
    // side answer null.
    EXPECT_EQ(plants.getItem(3), nullptr);
    EXPECT_EQ(plants.getItem(-1), nullptr);
}

TEST_F(PlantMgrTest, KindFilterKeepsOwnedOrderAndCanTakeOnlyPlacedPlants) {
    plants.setData("");
    // Leaving out the place stores 0, which counts as not placed.
    plants.addMyPlant("C2", 1);          // potted, not placed
    plants.addMyPlant("G1", 1, 28);      // foliage, placed
    plants.addMyPlant("A4", 1);          // cut flower, not placed
    auto codesOf = [](const std::vector<PlantMgr::PlantRef>& list) {
        std::vector<std::string> codes;
        for (const auto& plant : list) codes.push_back(plant->code());
        return codes;
    };
    using Codes = std::vector<std::string>;
    EXPECT_EQ(codesOf(plants.getPlantByCate("B,C,D,E,F,G", true)), (Codes{"B1", "C1", "D1", "D2", "G1"}));
    // The result follows the owned list and not the order of the kinds asked for, so C2, added
    // later, comes after D2.
    EXPECT_EQ(codesOf(plants.getPlantByCate("B,C,D,E,F,G")), (Codes{"B1", "C1", "D1", "D2", "C2", "G1"}));
    EXPECT_EQ(codesOf(plants.getPlantByCate("A")), (Codes{"A1", "A2", "A3", "A4"}));
    EXPECT_EQ(codesOf(plants.getPlantByCate("H")), Codes{});
    // A kind named twice matches twice, and each plant is repeated on the spot.
    EXPECT_EQ(codesOf(plants.getPlantByCate("D,D", true)), (Codes{"D1", "D1", "D2", "D2"}));
}

TEST_F(PlantMgrTest, CatalogueCountsByKind) {
    struct Case {
        const char* kinds;
        int count;
    };
    // Counts are summed for each kind named, so "A,A" gives 64. Unknown kinds and the empty list
    // add nothing.
    const Case cases[] = {
        {"A", 32}, {"B", 6}, {"C", 6}, {"D", 7}, {"E", 1}, {"F", 1}, {"G", 10}, {"H", 7},
        {"B,C,D,E,F", 21}, {"G,H", 17}, {"B,C,D,E,F,G", 31}, {"A,A", 64}, {"", 0}, {"Z", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(plants.getPlantNumByCate(c.kinds), c.count) << c.kinds;
}

}  // namespace
