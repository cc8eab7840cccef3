#pragma once

#include <string>

#include "game/objects/FloorObject.h"
#include "game/objects/Plant.h"

namespace petalia {

class Alba;
class PopOrder;

/// A place whose plant runs a day of its own: after a while it asks for something by a
/// bubble and wilts when nobody brings it in time; pests break out now and then. Flowerpots
/// and flower buckets are such places.
class PlantPlace : public FloorObject {
public:
    PlantPlace(ShopDay& day, int pos, int dx, int dy);

    /// One frame of the plant's day (while the place holds a plant).
    void update();
    /// The plant asks; `forced` replaces the drawn request.
    virtual void order(int forced = 0) = 0;
    /// Pests break out.
    void setBug();
    /// The pest alarm: the plant asks for pesticide.
    void showBugBubble();
    /// A worker has arrived: it meets the request when it holds what is asked for (its care
    /// gives the day's experience but never bloom) and kills pests when it holds a pesticide.
    /// True only when it gave its care, which the worker then plays.
    bool actAlba(const Alba& alba);

    [[nodiscard]] int pos() const { return _pos; }
    [[nodiscard]] bool isSell() const { return _plant != nullptr; }
    [[nodiscard]] bool isbug() const { return _plant != nullptr && _plant->bug; }
    [[nodiscard]] PlantMgr::PlantRef plantData() const { return _plant ? _plant->data : nullptr; }
    [[nodiscard]] const PlantPtr& getPlantData() const { return _plant; }
    [[nodiscard]] int patience() const { return _wTime; }
    [[nodiscard]] int stageLength() const { return _pTime; }
    [[nodiscard]] int requestDelay() const { return _orderTime; }
    [[nodiscard]] int pestDelay() const { return _bugTime; }
    [[nodiscard]] const PopOrder& bubble() const { return *_bubble; }

protected:
    /// The patience, the pest bonus and the first pest delay, in that order of draws.
    void initTimers(int patience, int requestDelay, int pestBase, double pestSpread);
    /// Takes the owned plant standing here for the day, its first request after a random part
    /// of the delay.
    void takeOwnedPlant(int plantPos);
    /// The pest delay after an outbreak.
    [[nodiscard]] virtual int nextPestDelay() = 0;
    /// The plant's time ran out while it asked.
    virtual void wilt() = 0;
    /// Opens the bubble for the plant's request with the sound of this kind of place.
    void openBubble(int sound);
    /// The pesticide: the clip plays, the pests go and fade away; `withExp` gives 1 experience.
    void killPests(bool withExp);
    /// The request met: the plant waits again from 0.
    void requestMet();
    void hidePests();
    /// What a worker's care is here (the sprayer, the watering can), and its clip and sound.
    [[nodiscard]] virtual int workerCareItem() const = 0;
    virtual void playWorkerCare() = 0;
    /// Rebuilds the clips whose pictures follow today's tools.
    virtual void rebuildToolClips() = 0;
    void rebuildPesticideClip(float y);

    int _pos;
    PlantPtr _plant;
    int _wTime = 0;
    int _pTime = 1;
    int _orderTime = 0;
    int _bugTime = 0;
    int _addBugTime = 0;
    PopOrder* _bubble = nullptr;
    FloorClip* _bugClip = nullptr;
    FloorClip* _pesticideClip = nullptr;

private:
    std::uint64_t _fadeCall = 0;
};

}  // namespace petalia
