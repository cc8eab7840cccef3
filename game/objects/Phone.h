#pragma once

#include <optional>

#include "game/objects/FloorObject.h"
#include "game/objects/Order.h"

namespace petalia {

class PlantObj;
class PopCusOrder;

/// The phone: it rings now and then; answered, it shows an order; the goods brought in time
/// are set down beside it for the delivery worker.
class Phone : public FloorObject {
public:
    static constexpr int WAIT = 0;
    static constexpr int BELL = 1;
    static constexpr int BUBBLE = 2;
    static constexpr int ACT = 3;
    static constexpr int RING_TIME = 900;
    static constexpr int STAGES = 8;

    Phone(ShopDay& day, int item, const std::string& texture, int dx, int dy);

    void init() override;
    void update();
    bool act(Lumi& lumi) override;
    /// The delivery worker at the pickup point takes the goods waiting there (only in state ACT);
    /// the phone goes idle.
    std::optional<Order> albaAct();
    /// Opens the order bubble for the present order.
    void openPop();
    /// Idle: the day may close.
    [[nodiscard]] bool isClear() const { return _state == WAIT; }

    [[nodiscard]] int level() const { return _level; }
    [[nodiscard]] int state() const { return _state; }
    [[nodiscard]] int count() const { return _time; }
    [[nodiscard]] int stage() const { return _proc; }
    [[nodiscard]] int ringDelay() const { return _bTime; }
    [[nodiscard]] int patience() const { return _wTime; }
    [[nodiscard]] const std::optional<Order>& order() const { return _order; }
    [[nodiscard]] const PlantObj& goods() const { return *_goods; }

private:
    void ring();
    void goIdle();

    int _item;
    int _level = 0;
    int _state = WAIT;
    int _time = 0;
    int _proc = 0;
    int _bTime = 0;
    int _cTime = RING_TIME;
    int _wTime = 0;
    int _pTime = 1;
    std::optional<Order> _order;
    FloorClip* _ringing;
    FloorClip* _picture;
    PlantObj* _goods;
    PopCusOrder* _bubble;
    std::uint64_t _albaCall = 0;
};

}  // namespace petalia
