#include "game/objects/PlantObj.h"

#include "game/manager/ItemMgr.h"
#include "game/objects/FloorArt.h"

namespace petalia {

namespace {
constexpr std::size_t kBack = 0;
constexpr std::size_t kGoods = 1;
constexpr std::size_t kFront = 2;
}  // namespace

PlantObj::PlantObj(const FloorArt& art) : _art(art) {
    setTouchable(false);
    for (auto& layer : _layers) {
        layer = addChild(std::make_unique<engine::Image>(nullptr));
        layer->setTouchable(false);
    }
    // An empty wrapper until the first order is drawn.
    showLayer(kBack, "wrapper", 0);
    showLayer(kFront, "wrapper_cover", 0);
}

void PlantObj::init() { setVisible(false); }

void PlantObj::showLayer(std::size_t layer, const std::string& prefix, int frame) {
    const auto frames = _art.frames(prefix);
    engine::Image* image = _layers[layer];
    image->setTexture(frame >= 0 && frame < static_cast<int>(frames.size()) ? frames[static_cast<std::size_t>(frame)]
                                                                             : nullptr);
    image->readjustSize();
    const auto& texture = image->texture();
    image->setPivot(texture ? texture->width() / 2 : 0, texture ? texture->height() : 0);
    image->setVisible(true);
    _names[layer] = prefix + ":" + std::to_string(frame);
}

void PlantObj::setObj(const Order& order) {
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        _layers[i]->setVisible(false);
        _names[i].clear();
    }
    const ItemMgr& items = ItemMgr::getInstance();
    const PlantMgr& plants = PlantMgr::getInstance();
    if (order.type == Order::PLANT && order.plant != nullptr) {
        const int frame = plants.getDecoImgFrm(*order.plant);
        if (order.plant->cate() == "A") {
            const bool wrapper = order.wrap == ItemMgr::WRAPPER;
            const int wrapFrame = items.getCurrentFrm(wrapper ? ItemMgr::WRAPPER : ItemMgr::BASKET);
            showLayer(kBack, wrapper ? "wrapper" : "basket", wrapFrame);
            showLayer(kGoods, "flower", frame);
            showLayer(kFront, wrapper ? "wrapper_cover" : "basket_cover", wrapFrame);
        } else if (order.plant->cate() == "H") {
            showLayer(kGoods, "wreath", frame);
        } else {
            showLayer(kGoods, "fpot", frame);
        }
    } else if (order.type == ItemMgr::SEED || order.type == ItemMgr::ETC) {
        showLayer(kGoods, order.type == ItemMgr::SEED ? "seed" : "etc", items.getCurrentFrm(order.type));
    }
}

std::vector<std::string> PlantObj::layerNames() const {
    std::vector<std::string> names;
    for (const auto& name : _names) {
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

}  // namespace petalia
