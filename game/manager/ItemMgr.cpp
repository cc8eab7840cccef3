#include "game/manager/ItemMgr.h"

#include <algorithm>
#include <functional>
#include <span>

#include "catalogue/Items.h"
#include "catalogue/Sales.h"
#include "engine/platform/Log.h"
#include "game/util/TextFields.h"

namespace petalia {
namespace {

using Column = std::vector<int>;

// A column whose value follows the level, for levels 1..count.
Column byLevel(int count, const std::function<int(int)>& valueAtLevel) {
    Column column;
    for (int level = 1; level <= count; ++level) column.push_back(valueAtLevel(level));
    return column;
}

const Column kFourPictureSteps{1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4};
const Column kThreePictureSteps{1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3};
const Column kWorkerPictures{1, 1, 1, 2, 2, 2};
const Column kCallerPictures{1, 1, 1};

const Column kLevelMinusOne = byLevel(15, [](int level) { return level - 1; });

struct Texts {
    const char* korean;
    const char* english;
};
constexpr Texts kWordOfMouth{"입소문을 증가시켜줘요.", "increase word-of-mouth"};
constexpr Texts kRevenue{"가게 수입을 증가시켜줘요.", "increase revenue"};
constexpr Texts kGoodsPrice{"판매가격을 증가시켜줘요.", "increase the selling price"};
constexpr Texts kBucket{"해당위치에 있는 꽃의 인내심을 증가시켜줘요.", "increase the patience of flower in the place"};
constexpr Texts kWrapping{"꽃의 판매가격을 증가되요.", "increase the selling price"};

// The prices, the sale gold and the effects come from the catalogue shared with the server,
// which charges by them and bounds a day by them.
ItemData item(int id, Column pictures, Texts texts) {
    ItemData data;
    data.cate = id;
    const std::span<const int> prices = catalogue::itemPrices(id);
    data.price.assign(prices.begin(), prices.end());
    const std::span<const int> gold = catalogue::itemGoldColumn(id);
    data.gold.assign(gold.begin(), gold.end());
    const std::span<const int> effect = catalogue::itemEffectColumn(id);
    data.etc.assign(effect.begin(), effect.end());
    data.frm = std::move(pictures);
    data.kDesc = texts.korean;
    data.eDesc = texts.english;
    return data;
}

std::vector<ItemData> buildCatalogue() {
    std::vector<ItemData> items;
    items.reserve(ItemMgr::MAX_ITEM);

    ItemData floor = item(ItemMgr::FLOOR, kFourPictureSteps, kWordOfMouth);
    items.push_back(floor);

    for (int id = ItemMgr::OTABLE; id <= ItemMgr::FTABLE; ++id) {
        ItemData table = item(id, kFourPictureSteps, kRevenue);
        items.push_back(table);
    }

    ItemData counter = item(ItemMgr::COUNTER, kFourPictureSteps,
                            {"손님인내심과 판매가격을 증가시켜줘요.",
                             "increase the patience of guests and the selling price"});
    counter.time = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7};
    items.push_back(counter);

    ItemData window = item(ItemMgr::WINDOW, kFourPictureSteps,
                           {"화분이 햇빛받는 시간을 감소시킬 수 있어요.", "decrease the getting time of sunlight"});
    items.push_back(window);

    ItemData mat = item(ItemMgr::MAT, kFourPictureSteps, kWordOfMouth);
    items.push_back(mat);

    ItemData trash = item(ItemMgr::TRASH, kFourPictureSteps, {"경험치를 올려줘요.", "increase experience"});
    items.push_back(trash);

    ItemData phone = item(ItemMgr::PHONE, kThreePictureSteps,
                          {"전화기 인내심과 판매가격을 증가시켜줘요.",
                           "increase the patience of phone and the selling price"});
    phone.time = byLevel(15, [](int level) { return 2 * level; });
    items.push_back(phone);

    ItemData candle = item(ItemMgr::CANDLE, kThreePictureSteps, kWordOfMouth);
    items.push_back(candle);

    ItemData seed = item(ItemMgr::SEED, kThreePictureSteps, kGoodsPrice);
    items.push_back(seed);

    ItemData sundries = item(ItemMgr::ETC, kThreePictureSteps, kGoodsPrice);
    items.push_back(sundries);

    ItemData watering = item(ItemMgr::WATERING, kThreePictureSteps,
                             {"화분의 인내심을 증가시켜줘요.", "increase the patience of flowerpot"});
    watering.time = kLevelMinusOne;
    items.push_back(watering);

    ItemData tonic = item(ItemMgr::TONIC, kThreePictureSteps,
                          {"화분의 꽃 피는 확률이 증가해요.", "increase the blooming probability of flowerpot"});
    items.push_back(tonic);

    ItemData sprayer = item(ItemMgr::SPRAYER, kThreePictureSteps,
                            {"꽃 인내심이 증가해요.", "increase the patience of flower"});
    sprayer.time = kLevelMinusOne;
    items.push_back(sprayer);

    ItemData pesticide = item(ItemMgr::PESTICIDE, kThreePictureSteps,
                              {"벌레 생길 확률이 감소해요.", "decrease the probability of the birth of worms"});
    items.push_back(pesticide);

    for (int id = ItemMgr::BUCKET1; id <= ItemMgr::BUCKET9; ++id) {
        ItemData bucket = item(id, kFourPictureSteps, kBucket);
        bucket.time = kLevelMinusOne;
        items.push_back(bucket);
    }

    ItemData basket = item(ItemMgr::BASKET, kFourPictureSteps, kWrapping);
    items.push_back(basket);

    ItemData wrapper = item(ItemMgr::WRAPPER, kFourPictureSteps, kWrapping);
    items.push_back(wrapper);

    ItemData lumi = item(ItemMgr::LUMI, kThreePictureSteps,
                         {"이동속도와 작업속도를 증가시킬 수 있어요.",
                          "increase the moving speed and the working speed"});
    lumi.speed = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8};
    items.push_back(lumi);

    ItemData sprayWorker = item(ItemMgr::ALBA1, kWorkerPictures,
                                {"꽃에 물을 주는 알바에요. 4레벨 부터는 해충도 잡아줘요",
                                 "He is the worker to water the flowers. If he become 4 level, he will work to "
                                 "kill pests."});
    sprayWorker.speed = byLevel(6, [](int level) { return level; });
    items.push_back(sprayWorker);

    ItemData waterWorker = item(ItemMgr::ALBA2, kWorkerPictures,
                                {"화분에 물을 주는 알바에요. 4레벨 부터는 해충도 잡아줘요",
                                 "He is the worker to water the flowerpots. If he become 4 level, he will work "
                                 "to kill pests."});
    waterWorker.speed = sprayWorker.speed;
    items.push_back(waterWorker);

    ItemData callWorker = item(ItemMgr::ALBA3, kCallerPictures,
                               {"입소문 상승효과로 높은 매출을 올릴 수 있어요.",
                                "If you make increasing word-of-mouth, you can get increasing revenue."});
    items.push_back(callWorker);

    return items;
}

// The "shopItem" sequence holds every item's pictures in id order; the nine buckets share one set.
std::vector<int> thumbStarts(const std::vector<ItemData>& items) {
    std::vector<int> starts;
    int next = 0;
    for (const ItemData& data : items) {
        const bool sharesBucketSet = data.cate > ItemMgr::BUCKET1 && data.cate <= ItemMgr::BUCKET9;
        if (sharesBucketSet) {
            starts.push_back(starts[ItemMgr::BUCKET1]);
            continue;
        }
        starts.push_back(next);
        next += data.frm.empty() ? 0 : *std::max_element(data.frm.begin(), data.frm.end());
    }
    return starts;
}

}  // namespace

ItemMgr::ItemMgr() {
    init();
}

void ItemMgr::init() {
    if (!_items.empty()) return;
    _items = buildCatalogue();
    _thumbStart = thumbStarts(_items);
}

void ItemMgr::reset() {
    _levels.clear();
}

void ItemMgr::setData(std::string_view itemString) {
    if (itemString.empty()) itemString = START_ITEMS;
    _levels.clear();
    for (const std::string_view piece : splitFields(itemString, ',')) _levels.push_back(readWholeNumber(piece));
}

std::string ItemMgr::getSaveData() const {
    std::string text;
    for (std::size_t i = 0; i < _levels.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(_levels[i]);
    }
    return text;
}

int ItemMgr::getItem(int id) const {
    if (id < 0 || id >= static_cast<int>(_levels.size())) return 0;
    return _levels[static_cast<std::size_t>(id)];
}

void ItemMgr::setItem(int id, int level) {
    if (id < 0 || id >= MAX_ITEM) {
        engine::debugLog("ItemMgr: no item " + std::to_string(id) + " to set");
        return;
    }
    if (id >= static_cast<int>(_levels.size())) _levels.resize(static_cast<std::size_t>(id) + 1, 0);
    _levels[static_cast<std::size_t>(id)] = level;
}

const ItemData& ItemMgr::getItemEff(int id) const {
    static const ItemData kNoItem;
    if (id < 0 || id >= static_cast<int>(_items.size())) return kNoItem;
    return _items[static_cast<std::size_t>(id)];
}

int ItemMgr::getMaxLv(int id) const {
    return static_cast<int>(getItemEff(id).price.size());
}

int ItemMgr::pictureAt(int id, long long level) const {
    const std::vector<int>& pictures = getItemEff(id).frm;
    if (pictures.empty()) return 1;
    const long long clamped = std::clamp(level, 1LL, static_cast<long long>(pictures.size()));
    return pictures[static_cast<std::size_t>(clamped - 1)];
}

int ItemMgr::getCurrentFrm(int id) const {
    return pictureAt(id, getItem(id)) - 1;
}

int ItemMgr::getThumbFrm(int id, int step) const {
    if (id < 0 || id >= static_cast<int>(_thumbStart.size())) return 0;
    // Wide sum: a level read from a visited shop's string may be as large as int allows.
    return _thumbStart[static_cast<std::size_t>(id)] + pictureAt(id, static_cast<long long>(getItem(id)) + step) - 1;
}

std::string ItemMgr::getItemName(int id) const {
    const char* prefix = nullptr;
    switch (id) {
        case SEED: prefix = "seed"; break;
        case ETC: prefix = "etc"; break;
        case WATERING: prefix = "watering"; break;
        case TONIC: prefix = "tonic"; break;
        case SPRAYER: prefix = "sprayer"; break;
        case PESTICIDE: prefix = "pesticide"; break;
        case BASKET: prefix = "b"; break;
        case WRAPPER: prefix = "w"; break;
        default: return "empty";
    }
    return prefix + std::to_string(pictureAt(id, getItem(id)));
}

}  // namespace petalia
