#include "game/manager/ItemMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using petalia::ItemData;
using petalia::ItemMgr;

constexpr const char* kStartingString = "1,1,1,1,1,1,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0";

class ItemMgrTest : public ::testing::Test {
protected:
    ItemMgr items;
};

TEST(ItemMgrInstance, SecondConstructionFailsAndDestructionFreesTheSlot) {
    {
        ItemMgr first;
        EXPECT_EQ(&ItemMgr::getInstance(), &first);
        try {
            ItemMgr second;
            FAIL() << "a second ItemMgr was built";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "인스턴스 생성 오류");
        }
        EXPECT_EQ(&ItemMgr::getInstance(), &first);
    }
    EXPECT_FALSE(ItemMgr::hasInstance());
    ItemMgr again;
    EXPECT_EQ(&ItemMgr::getInstance(), &again);
}

TEST_F(ItemMgrTest, EmptyStringGivesTheStartingLevels) {
    items.setData("");
    EXPECT_EQ(items.getSaveData(), kStartingString);
    ASSERT_EQ(items.getAllItem().size(), 32u);
    const std::vector<int> notOwned{ItemMgr::PHONE, ItemMgr::CANDLE, ItemMgr::ETC,
                                    ItemMgr::ALBA1, ItemMgr::ALBA2, ItemMgr::ALBA3};
    for (int id = 0; id < ItemMgr::MAX_ITEM; ++id) {
        const bool owned = std::find(notOwned.begin(), notOwned.end(), id) == notOwned.end();
        EXPECT_EQ(items.getItem(id), owned ? 1 : 0) << "item " << id;
    }
}

TEST_F(ItemMgrTest, ItemStringsKeepTheirLengthAndReadBadPiecesAsZero) {
    struct Case {
        std::string text;
        std::string written;
    };
    const std::string longString = std::string(kStartingString) + ",4,5";
    const Case cases[] = {
        {"3,2,1", "3,2,1"},
        {longString, longString},
        {"5,x,7", "5,0,7"},
        {",", "0,0"},
        {"1,,2", "1,0,2"},
        {"+3,-2, 4,4 ,0x1", "0,-2,0,0,0"},
        {"99999999999,-99999999999", "0,0"},
    };
    for (const Case& c : cases) {
        items.setData(c.text);
        EXPECT_EQ(items.getSaveData(), c.written) << "read \"" << c.text << '"';
    }
}

TEST_F(ItemMgrTest, ItemsPastTheEndOfAShortStringAreNotOwned) {
    items.setData("3,2,1");
    EXPECT_EQ(items.getItem(ItemMgr::STABLE), 1);
    EXPECT_EQ(items.getItem(ItemMgr::PTABLE), 0);
    EXPECT_EQ(items.getItem(ItemMgr::ALBA3), 0);
    EXPECT_EQ(items.getItem(-1), 0);
    EXPECT_EQ(items.getItem(ItemMgr::MAX_ITEM), 0);
}

TEST_F(ItemMgrTest, SetItemGrowsAShortListAndIgnoresUnknownIds) {
    items.setData("3,2,1");
    items.setItem(ItemMgr::TRASH - 3, 7);
    items.setItem(ItemMgr::TRASH, 2);
    EXPECT_EQ(items.getSaveData(), "3,2,1,0,0,7,0,0,2");
    items.setItem(ItemMgr::MAX_ITEM, 5);
    items.setItem(-1, 5);
    EXPECT_EQ(items.getSaveData(), "3,2,1,0,0,7,0,0,2");
}

TEST_F(ItemMgrTest, ResetDropsTheLevels) {
    items.setData("");
    items.reset();
    EXPECT_TRUE(items.getAllItem().empty());
    EXPECT_EQ(items.getSaveData(), "");
    EXPECT_EQ(items.getItem(ItemMgr::FLOOR), 0);
}

TEST_F(ItemMgrTest, HighestLevelIsThePriceListLength) {
    for (int id = 0; id < ItemMgr::MAX_ITEM; ++id) {
        const int expected = id == ItemMgr::ALBA3 ? 3 : (id == ItemMgr::ALBA1 || id == ItemMgr::ALBA2) ? 6 : 15;
        EXPECT_EQ(items.getMaxLv(id), expected) << "item " << id;
        const ItemData& data = items.getItemEff(id);
        EXPECT_EQ(data.cate, id);
        EXPECT_EQ(data.frm.size(), data.price.size()) << "item " << id;
    }
}

enum class Column { price, frm, time, speed, gold, etc };

const std::vector<int>& columnOf(const ItemData& data, Column column) {
    switch (column) {
        case Column::price: return data.price;
        case Column::frm: return data.frm;
        case Column::time: return data.time;
        case Column::speed: return data.speed;
        case Column::gold: return data.gold;
        case Column::etc: return data.etc;
    }
    return data.etc;
}

TEST_F(ItemMgrTest, CatalogueColumnsHoldThePrintedValues) {
    struct Case {
        int id;
        Column column;
        std::vector<int> values;
    };
    const Case cases[] = {
        {ItemMgr::FLOOR, Column::price,
         {0, 7500, 12000, 18000, 25000, 35000, 50000, 75000, 100000, 150000, 200000, 300000, 400000, 500000, 600000}},
        {ItemMgr::FTABLE, Column::price,
         {0, 2000, 4000, 7500, 10000, 15000, 30000, 50000, 75000, 100000, 120000, 140000, 160000, 180000, 220000}},
        {ItemMgr::COUNTER, Column::price,
         {0, 500, 3000, 5000, 7500, 11500, 14500, 18500, 22500, 32000, 55000, 78000, 100000, 135000, 165000}},
        {ItemMgr::WINDOW, Column::price,
         {0, 300, 1000, 3000, 7500, 12000, 18000, 24000, 35000, 50000, 75000, 99000, 115000, 137000, 165000}},
        {ItemMgr::MAT, Column::price,
         {0, 500, 1000, 2500, 5000, 7500, 10000, 15000, 25000, 30000, 50000, 70000, 90000, 120000, 140000}},
        {ItemMgr::TRASH, Column::price,
         {0, 150, 1500, 5000, 7500, 10000, 15000, 25000, 30000, 50000, 70000, 90000, 120000, 130000, 150000}},
        {ItemMgr::PHONE, Column::price,
         {5000, 7500, 10000, 15000, 25000, 30000, 50000, 70000, 90000, 120000, 140000, 170000, 200000, 220000,
          240000}},
        {ItemMgr::CANDLE, Column::price,
         {0, 350, 1050, 2500, 7500, 12000, 18000, 25000, 39000, 52000, 71000, 95000, 120000, 130000, 145000}},
        {ItemMgr::SEED, Column::price,
         {0, 450, 2200, 5000, 7500, 10000, 15000, 20000, 25000, 30000, 35000, 50000, 75000, 90000, 120000}},
        {ItemMgr::ETC, Column::price,
         {150, 450, 2200, 5000, 7500, 10000, 15000, 20000, 25000, 30000, 35000, 50000, 75000, 90000, 120000}},
        {ItemMgr::TONIC, Column::price,
         {0, 1500, 3500, 5000, 7500, 10000, 15000, 25000, 30000, 35000, 40000, 45000, 50000, 55000, 70000}},
        {ItemMgr::BUCKET9, Column::price,
         {0, 200, 1500, 3500, 5000, 7500, 10000, 15000, 25000, 30000, 35000, 40000, 45000, 50000, 55000}},
        {ItemMgr::BASKET, Column::price,
         {100, 500, 2500, 5000, 7500, 10000, 15000, 25000, 30000, 50000, 70000, 90000, 120000, 140000, 170000}},
        {ItemMgr::WRAPPER, Column::price,
         {100, 500, 1800, 3500, 7500, 10000, 15000, 25000, 30000, 50000, 60000, 70000, 80000, 90000, 100000}},
        {ItemMgr::LUMI, Column::price,
         {0, 500, 1000, 2000, 5000, 12000, 25000, 40000, 60000, 80000, 120000, 160000, 200000, 240000, 280000}},
        {ItemMgr::ALBA2, Column::price, {30000, 20000, 25000, 100000, 50000, 75000}},
        {ItemMgr::ALBA3, Column::price, {35000, 50000, 100000}},
        {ItemMgr::BUCKET4, Column::frm, {1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4}},
        {ItemMgr::PESTICIDE, Column::frm, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3}},
        {ItemMgr::ALBA1, Column::frm, {1, 1, 1, 2, 2, 2}},
        {ItemMgr::ALBA3, Column::frm, {1, 1, 1}},
        {ItemMgr::FLOOR, Column::etc, {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56}},
        {ItemMgr::OTABLE, Column::etc, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {ItemMgr::COUNTER, Column::time, {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}},
        {ItemMgr::COUNTER, Column::gold, {0, 10, 15, 15, 20, 20, 25, 25, 30, 30, 35, 35, 40, 40, 45}},
        {ItemMgr::WINDOW, Column::etc, {50, 48, 46, 44, 42, 40, 38, 36, 34, 32, 30, 28, 26, 24, 22}},
        {ItemMgr::PHONE, Column::time, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30}},
        {ItemMgr::PHONE, Column::gold, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150}},
        {ItemMgr::ETC, Column::gold, {100, 120, 140, 160, 180, 200, 220, 240, 260, 280, 300, 320, 340, 360, 380}},
        {ItemMgr::PESTICIDE, Column::etc, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30}},
        {ItemMgr::BASKET, Column::gold, {20, 23, 26, 29, 32, 35, 38, 41, 44, 47, 50, 53, 56, 59, 62}},
        {ItemMgr::WRAPPER, Column::gold, {14, 17, 20, 23, 26, 29, 32, 35, 38, 41, 44, 47, 50, 53, 56}},
        {ItemMgr::LUMI, Column::speed, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8}},
        {ItemMgr::LUMI, Column::etc, {1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 9}},
        {ItemMgr::ALBA2, Column::speed, {1, 2, 3, 4, 5, 6}},
        {ItemMgr::ALBA3, Column::etc, {20, 25, 30}},
        {ItemMgr::ALBA3, Column::gold, {}},
        {ItemMgr::FLOOR, Column::time, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(columnOf(items.getItemEff(c.id), c.column), c.values)
            << "item " << c.id << " column " << static_cast<int>(c.column);
    }
}

TEST_F(ItemMgrTest, EffectColumnsFilledExactlyWhereTheItemUsesThem) {
    // Which of time, speed, gold, etc each item fills; every filled column has one value per level.
    struct Filled {
        bool time, speed, gold, etc;
    };
    auto filledFor = [](int id) -> Filled {
        switch (id) {
            case ItemMgr::COUNTER: return {true, false, true, false};
            case ItemMgr::PHONE: return {true, false, true, false};
            case ItemMgr::SEED: case ItemMgr::ETC: case ItemMgr::BASKET: case ItemMgr::WRAPPER:
                return {false, false, true, false};
            case ItemMgr::WATERING: case ItemMgr::SPRAYER: return {true, false, false, false};
            case ItemMgr::LUMI: return {false, true, false, true};
            case ItemMgr::ALBA1: case ItemMgr::ALBA2: return {false, true, false, false};
            default:
                if (id >= ItemMgr::BUCKET1 && id <= ItemMgr::BUCKET9) return {true, false, false, false};
                return {false, false, false, true};
        }
    };
    for (int id = 0; id < ItemMgr::MAX_ITEM; ++id) {
        const ItemData& data = items.getItemEff(id);
        const Filled filled = filledFor(id);
        const std::size_t levels = data.price.size();
        EXPECT_EQ(data.time.size(), filled.time ? levels : 0u) << "item " << id;
        EXPECT_EQ(data.speed.size(), filled.speed ? levels : 0u) << "item " << id;
        EXPECT_EQ(data.gold.size(), filled.gold ? levels : 0u) << "item " << id;
        EXPECT_EQ(data.etc.size(), filled.etc ? levels : 0u) << "item " << id;
    }
}

TEST_F(ItemMgrTest, TheNineBucketsShareOneRecordApartFromTheirId) {
    const ItemData& first = items.getItemEff(ItemMgr::BUCKET1);
    for (int id = ItemMgr::BUCKET2; id <= ItemMgr::BUCKET9; ++id) {
        const ItemData& bucket = items.getItemEff(id);
        EXPECT_EQ(bucket.price, first.price);
        EXPECT_EQ(bucket.frm, first.frm);
        EXPECT_EQ(bucket.time, first.time);
        EXPECT_EQ(bucket.kDesc, first.kDesc);
        EXPECT_EQ(bucket.eDesc, first.eDesc);
    }
}

TEST_F(ItemMgrTest, DescriptionsReadAsWritten) {
    struct Case {
        int id;
        const char* korean;
        const char* english;
    };
    const Case cases[] = {
        {ItemMgr::CANDLE, "입소문을 증가시켜줘요.", "increase word-of-mouth"},
        {ItemMgr::PTABLE, "가게 수입을 증가시켜줘요.", "increase revenue"},
        {ItemMgr::COUNTER, "손님인내심과 판매가격을 증가시켜줘요.",
         "increase the patience of guests and the selling price"},
        {ItemMgr::WINDOW, "화분이 햇빛받는 시간을 감소시킬 수 있어요.", "decrease the getting time of sunlight"},
        {ItemMgr::TRASH, "경험치를 올려줘요.", "increase experience"},
        {ItemMgr::PHONE, "전화기 인내심과 판매가격을 증가시켜줘요.",
         "increase the patience of phone and the selling price"},
        {ItemMgr::ETC, "판매가격을 증가시켜줘요.", "increase the selling price"},
        {ItemMgr::WATERING, "화분의 인내심을 증가시켜줘요.", "increase the patience of flowerpot"},
        {ItemMgr::TONIC, "화분의 꽃 피는 확률이 증가해요.", "increase the blooming probability of flowerpot"},
        {ItemMgr::SPRAYER, "꽃 인내심이 증가해요.", "increase the patience of flower"},
        {ItemMgr::PESTICIDE, "벌레 생길 확률이 감소해요.", "decrease the probability of the birth of worms"},
        {ItemMgr::BUCKET5, "해당위치에 있는 꽃의 인내심을 증가시켜줘요.", "increase the patience of flower in the place"},
        {ItemMgr::WRAPPER, "꽃의 판매가격을 증가되요.", "increase the selling price"},
        {ItemMgr::LUMI, "이동속도와 작업속도를 증가시킬 수 있어요.", "increase the moving speed and the working speed"},
        {ItemMgr::ALBA1, "꽃에 물을 주는 알바에요. 4레벨 부터는 해충도 잡아줘요",
         "He is the worker to water the flowers. If he become 4 level, he will work to kill pests."},
        {ItemMgr::ALBA2, "화분에 물을 주는 알바에요. 4레벨 부터는 해충도 잡아줘요",
         "He is the worker to water the flowerpots. If he become 4 level, he will work to kill pests."},
        {ItemMgr::ALBA3, "입소문 상승효과로 높은 매출을 올릴 수 있어요.",
         "If you make increasing word-of-mouth, you can get increasing revenue."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(items.getItemEff(c.id).kDesc, c.korean) << "item " << c.id;
        EXPECT_EQ(items.getItemEff(c.id).eDesc, c.english) << "item " << c.id;
    }
}

TEST_F(ItemMgrTest, TheFirstCandleCostsNothing) {
    items.setData("");
    ASSERT_EQ(items.getItem(ItemMgr::CANDLE), 0);
    const ItemData& candle = items.getItemEff(ItemMgr::CANDLE);
    EXPECT_EQ(candle.price.at(static_cast<std::size_t>(items.getItem(ItemMgr::CANDLE))), 0);
}

TEST_F(ItemMgrTest, UnknownIdsGiveAnEmptyRecord) {
    for (const int id : {-1, ItemMgr::MAX_ITEM, 1000}) {
        EXPECT_EQ(items.getItemEff(id).cate, -1);
        EXPECT_EQ(items.getMaxLv(id), 0);
        EXPECT_EQ(items.getItemName(id), "empty");
    }
}

TEST(ItemData, ValueAtReadsTheLevelsEntryAndZeroOutsideTheColumn) {
    const std::vector<int> column{5, 6, 7};
    EXPECT_EQ(ItemData::valueAt(column, 1), 5);
    EXPECT_EQ(ItemData::valueAt(column, 3), 7);
    EXPECT_EQ(ItemData::valueAt(column, 0), 0);
    EXPECT_EQ(ItemData::valueAt(column, 4), 0);
    EXPECT_EQ(ItemData::valueAt({}, 1), 0);
}

TEST_F(ItemMgrTest, ThumbnailFramesStartWhereTheShopSequencePutsEachItem) {
    struct Case {
        int id;
        int firstFrame;
    };
    const Case cases[] = {
        {ItemMgr::FLOOR, 0},    {ItemMgr::OTABLE, 4},   {ItemMgr::STABLE, 8},     {ItemMgr::PTABLE, 12},
        {ItemMgr::FTABLE, 16},  {ItemMgr::COUNTER, 20}, {ItemMgr::WINDOW, 24},    {ItemMgr::MAT, 28},
        {ItemMgr::TRASH, 32},   {ItemMgr::PHONE, 36},   {ItemMgr::CANDLE, 39},    {ItemMgr::SEED, 42},
        {ItemMgr::ETC, 45},     {ItemMgr::WATERING, 48}, {ItemMgr::TONIC, 51},    {ItemMgr::SPRAYER, 54},
        {ItemMgr::PESTICIDE, 57}, {ItemMgr::BUCKET1, 60}, {ItemMgr::BUCKET9, 60}, {ItemMgr::BASKET, 64},
        {ItemMgr::WRAPPER, 68}, {ItemMgr::LUMI, 72},    {ItemMgr::ALBA1, 75},     {ItemMgr::ALBA2, 77},
        {ItemMgr::ALBA3, 79},
    };
    std::string allAtLevelOne;
    for (int id = 0; id < ItemMgr::MAX_ITEM; ++id) allAtLevelOne += id == 0 ? "1" : ",1";
    items.setData(allAtLevelOne);
    for (const Case& c : cases) EXPECT_EQ(items.getThumbFrm(c.id, 0), c.firstFrame) << "item " << c.id;
}

TEST_F(ItemMgrTest, ThumbnailFramesFollowTheLevelAndTheStep) {
    struct Case {
        int id;
        int level;
        int step;
        int frame;
    };
    const Case cases[] = {
        {ItemMgr::FLOOR, 15, 0, 3},    {ItemMgr::WRAPPER, 1, 1, 68}, {ItemMgr::WRAPPER, 3, 1, 69},
        {ItemMgr::CANDLE, 0, 1, 39},   {ItemMgr::LUMI, 10, 1, 74},   {ItemMgr::ALBA1, 3, 1, 76},
        {ItemMgr::ALBA3, 3, 0, 79},    {ItemMgr::BUCKET7, 12, 0, 63},
        // A visited shop's string may carry any level; the next level past the largest int
        // still shows the highest picture.
        {ItemMgr::FLOOR, std::numeric_limits<int>::max(), 1, 3},
    };
    for (const Case& c : cases) {
        items.setItem(c.id, c.level);
        EXPECT_EQ(items.getThumbFrm(c.id, c.step), c.frame) << "item " << c.id << " level " << c.level;
    }
}

TEST_F(ItemMgrTest, CurrentFrameIsThePictureNumberLessOne) {
    struct Case {
        int id;
        int level;
        int frame;
    };
    const Case cases[] = {
        {ItemMgr::FLOOR, 15, 3}, {ItemMgr::FLOOR, 4, 1},  {ItemMgr::WATERING, 6, 1}, {ItemMgr::WATERING, 11, 2},
        {ItemMgr::ALBA2, 4, 1},  {ItemMgr::ALBA2, 3, 0},  {ItemMgr::PHONE, 0, 0},    {ItemMgr::PHONE, 99, 2},
    };
    for (const Case& c : cases) {
        items.setItem(c.id, c.level);
        EXPECT_EQ(items.getCurrentFrm(c.id), c.frame) << "item " << c.id << " level " << c.level;
    }
}

TEST_F(ItemMgrTest, HeldItemNamesCarryThePictureNumber) {
    struct Case {
        int id;
        int level;
        const char* name;
    };
    const Case cases[] = {
        {ItemMgr::BASKET, 4, "b2"},          {ItemMgr::BASKET, 12, "b4"},      {ItemMgr::WRAPPER, 8, "w3"},
        {ItemMgr::SEED, 1, "seed1"},         {ItemMgr::ETC, 6, "etc2"},        {ItemMgr::WATERING, 15, "watering3"},
        {ItemMgr::TONIC, 5, "tonic1"},       {ItemMgr::SPRAYER, 10, "sprayer2"}, {ItemMgr::PESTICIDE, 11, "pesticide3"},
        {ItemMgr::FLOOR, 15, "empty"},       {ItemMgr::LUMI, 15, "empty"},     {-1, 0, "empty"},
    };
    for (const Case& c : cases) {
        if (c.id >= 0) items.setItem(c.id, c.level);
        EXPECT_EQ(items.getItemName(c.id), c.name) << "item " << c.id << " level " << c.level;
    }
}

}  // namespace
