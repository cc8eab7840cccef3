#include <cmath>
#include <memory>

#include "engine/platform/Random.h"
#include "game/effect/Particle.h"
#include "game/effect/PoolParticle.h"
#include "game/manager/ItemMgr.h"
#include "game/objects/BuyObj.h"
#include "game/objects/hud/InterLow.h"
#include "game/screens/InGame.h"
#include "game/util/Touches.h"

namespace petalia {

namespace {

struct Placed {
    float x;
    float y;
};

// Over the object each item upgrades, in item order.
constexpr Placed kBuyObjs[] = {
    {238, 270}, {300, 180}, {595, 98},  {515, 50},  {185, 175}, {592, 380}, {595, 33},  {404, 400},
    {196, 382}, {523, 363}, {327, 363}, {400, 246}, {454, 246}, {345, 155}, {400, 155}, {454, 155},
    {345, 246}, {38, 155},  {89, 155},  {140, 155}, {38, 235},  {89, 235},  {140, 235}, {38, 315},
    {89, 315},  {140, 315}, {730, 156}, {730, 247}, {550, 270}, {260, 170}, {550, 170}, {260, 370}};

// Over each plant place, in place order (1 to 32).
constexpr Placed kPlantBuyObjs[] = {
    {40, 150},  {90, 150},  {140, 150}, {40, 230},  {90, 230},  {140, 230}, {40, 310},  {90, 310},
    {140, 310}, {29, 26},   {88, 26},   {147, 26},  {29, 82},   {88, 82},   {147, 82},  {201, 26},
    {260, 26},  {319, 26},  {201, 82},  {260, 82},  {319, 82},  {372, 26},  {431, 26},  {490, 26},
    {372, 82},  {431, 82},  {490, 82},  {678, 55},  {725, 55},  {772, 55},  {53, 380},  {128, 380}};

// The burst leaves from a little left of and below its point.
constexpr float kBurstDx = -10, kBurstDy = 10;
constexpr double kBurstAngle = 36;
constexpr double kBurstSpeed = 4;
constexpr double kSpinLow = -5, kSpinSpan = 20;
constexpr double kScaleLow = 1, kScaleSpan = 0.5;
constexpr float kShrink = 0.03F;
constexpr float kDrag = 0.95F;
constexpr float kSpinGrowth = 1.1F;
constexpr float kGone = 0.02F;
constexpr float kDegrees = 3.14159265358979323846F / 180;

}  // namespace

void InGame::drawShop() {
    for (int item = 0; item < ItemMgr::MAX_ITEM; ++item) {
        BuyObj* marker = addChild(std::make_unique<BuyObj>(*_day, item));
        const Placed at = kBuyObjs[item];
        marker->setPosition(at.x, at.y);
        _buyObjs.push_back(marker);
    }
    _buyListeners.resize(_buyObjs.size());
    for (int pos = 1; pos <= static_cast<int>(std::size(kPlantBuyObjs)); ++pos) {
        PlantBuyObj* marker = addChild(std::make_unique<PlantBuyObj>(*_day, pos));
        const Placed at = kPlantBuyObjs[pos - 1];
        marker->setPosition(at.x, at.y);
        _plantBuyObjs.push_back(marker);
    }
    _plantListeners.resize(_plantBuyObjs.size());
}

void InGame::setBuyObj(const std::string& view) {
    if (view == "plant") {
        destroyBuyObj();
        showPlantObj();
        return;
    }
    destroyBuyObj();
    destroyPlantObj();
    showBuyObj();
}

void InGame::showBuyObj() {
    const ItemMgr& items = ItemMgr::getInstance();
    const std::string view = _interLow != nullptr ? _interLow->view() : "char";
    for (std::size_t i = 0; i < _buyObjs.size(); ++i) {
        BuyObj* marker = _buyObjs[i];
        const int item = marker->type();
        if (items.getItem(item) >= items.getMaxLv(item)) continue;
        // "char" offers the shopkeeper and the workers, "deco" everything else.
        if (view == "char" && item < ItemMgr::LUMI) continue;
        if (view == "deco" && item >= ItemMgr::LUMI) continue;
        marker->init();
        if (!_buyListeners[i].active()) {
            _buyListeners[i] = listenTouchEnded(marker, [this, marker] { openShopPopup("shop", marker->type()); });
        }
    }
}

void InGame::destroyBuyObj() {
    for (std::size_t i = 0; i < _buyObjs.size(); ++i) {
        _buyObjs[i]->destroy();
        _buyListeners[i].reset();
    }
}

void InGame::showPlantObj() {
    for (std::size_t i = 0; i < _plantBuyObjs.size(); ++i) {
        PlantBuyObj* marker = _plantBuyObjs[i];
        marker->init();
        if (!_plantListeners[i].active()) {
            _plantListeners[i] = listenTouchEnded(marker, [this, marker] { openShopPopup("plantList", marker->pos()); });
        }
    }
}

void InGame::destroyPlantObj() {
    for (std::size_t i = 0; i < _plantBuyObjs.size(); ++i) {
        _plantBuyObjs[i]->destroy();
        _plantListeners[i].reset();
    }
}


// --- sparkles -----------------------------------------------------------------------------------

void InGame::makeParticlePool() {
    _pool = std::make_unique<PoolParticle>(
        [this] {
            Particle* particle = addChild(std::make_unique<Particle>());
            particle->createParticle(_day->art());
            particle->setTouchable(false);
            particle->setPosition(-particle->width(), -particle->height());
            return particle;
        },
        [](Particle& particle) { particle.setX(-particle.width()); });
}

void InGame::createParticle(float px, float py, int count) {
    for (int c = count - 1; c >= 0; --c) {
        Particle* particle = _pool->checkOut();
        if (particle == nullptr) continue;
        particle->createParticle(_day->art());
        particle->setPosition(px + kBurstDx, py + kBurstDy);
        const double angle = kBurstAngle * c;
        particle->speedY = static_cast<float>(std::cos(angle) * kBurstSpeed + _day->random().next());
        particle->speedX = static_cast<float>(std::sin(angle) * kBurstSpeed + _day->random().next());
        particle->spin = static_cast<float>(kSpinLow + _day->random().next() * kSpinSpan);
        particle->setScale(static_cast<float>(kScaleLow + _day->random().next() * kScaleSpan));
        particle->setRotation(0);
        _particles.push_back(particle);
    }
}

void InGame::stepParticles() {
    for (std::size_t i = 0; i < _particles.size();) {
        Particle* particle = _particles[i];
        particle->setScale(particle->scaleX() - kShrink);
        particle->setX(particle->x() + particle->speedX);
        particle->setY(particle->y() + particle->speedY);
        particle->speedX *= kDrag;
        particle->speedY *= kDrag;
        particle->setRotation(particle->rotation() + particle->spin * kDegrees);
        particle->spin *= kSpinGrowth;
        if (particle->scaleX() <= kGone) {
            _particles.erase(_particles.begin() + static_cast<std::ptrdiff_t>(i));
            _pool->checkIn(particle);
        } else {
            ++i;
        }
    }
}

}  // namespace petalia
