#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "game/objects/Order.h"
#include "game/path/AStar.h"
#include "game/path/PathWalker.h"

namespace engine::skeleton {
class Armature;
}

namespace petalia {

class Destination;
class FloorClip;
class ShopDay;
class Lumi;
class PlantPlace;
class PopCusOrder;
class Wreath;

/// A customer: it strolls past the goods, looks at some, and at the end of its stroll either
/// leaves or queues at the counter, where it orders and waits, getting angry, until it is
/// served or its patience runs out. Made once with the screen and re-initialised; the shop
/// screen takes it from its pool and puts it back.
class Cus : public engine::Sprite {
public:
    static constexpr int WALK = 0;
    static constexpr int LOOK = 1;
    static constexpr int BUBBLE = 2;
    static constexpr int WAIT = 3;
    static constexpr int ACT = 4;
    /// Base patience at the counter, in frames.
    static constexpr int WAIT_TIME = 750;
    /// Frames of a look at the goods.
    static constexpr int LOOK_TIME = 60;
    static constexpr int STAGES = 8;
    static constexpr float SPEED = 3;

    /// `index` is its place in the order of creation (0 to 14).
    Cus(ShopDay& day, int index, GridCell defaultCell);

    /// Hidden on its default cell, out of the line, with the patience of today's counter.
    void init();
    /// Comes in through the door and sets off on its stroll.
    void come();
    /// One frame of the day.
    void update();
    /// The shopkeeper at the counter: when it shows its bubble and she holds exactly what it
    /// asked for, it takes the goods and pays. Answers whether it was served.
    bool success(Lumi& lumi);
    /// Hidden, its pending calls dropped.
    void destroy();
    /// Opens the bubble for its order.
    void openPop();

    [[nodiscard]] int index() const { return _index; }
    [[nodiscard]] int state() const { return _state; }
    [[nodiscard]] const std::optional<Order>& order() const { return _order; }
    /// Patience stages passed, 0 to 8.
    [[nodiscard]] int stage() const { return _proc; }
    /// Frames until it leaves angry; its whole patience before it orders, 0 once it is leaving.
    [[nodiscard]] int patienceLeft() const;
    /// The place it holds in the waiting line: 0 none, 1 at the counter, 2, 3.
    [[nodiscard]] int calcPos() const { return _calcPos; }
    [[nodiscard]] int dx() const { return _dx; }
    [[nodiscard]] int dy() const { return _dy; }
    [[nodiscard]] int stageLength() const { return _pTime; }
    [[nodiscard]] int hair() const { return _hair; }
    [[nodiscard]] int body() const { return _body; }
    /// The body style last set ("walk", "d", "ang1", "ang2", "bad", "good") and its face.
    [[nodiscard]] const std::string& style() const { return _style; }
    [[nodiscard]] const std::string& face() const { return _face; }
    /// Destinations still to visit.
    [[nodiscard]] std::size_t stopsLeft() const { return _stops.size() - _nextStop; }
    [[nodiscard]] bool walking() const { return _walker.walking(); }
    [[nodiscard]] engine::skeleton::Armature* armature() const { return _armature; }
    [[nodiscard]] const PopCusOrder& bubble() const { return *_bubble; }
    [[nodiscard]] const FloorClip& heart() const { return *_heart; }

private:
    enum class StopKind { BUCKET, POT, WREATH, POINT };
    struct Stop {
        Destination* dest = nullptr;
        StopKind kind = StopKind::POINT;
        int point = -1;                       // the way point's index
        const PlantPlace* plantPlace = nullptr;  // a bucket or a pot
        const Wreath* stand = nullptr;
    };

    void buildRoute();
    void queueGoods(const Stop& stop);
    void queuePoint(int point);
    void moveNext();
    void walkStep();
    void arrive(const Stop& stop);
    void arriveAtGoods(bool selling, double chance);
    void arriveAtPoint(int point);
    void orderAtCounter();
    void takePlace(int place);
    void leavePlace();
    void cancelCalls();
    void vanishLater();
    void vanish();
    void setStyle(const std::string& style, const std::string& face = "d");
    void playBone(const char* bone, const std::string& animation);
    void playItemBone(const char* bone, const std::string& animation);
    void showArmature(bool shown);

    ShopDay& _day;
    int _index;
    GridCell _defaultCell;
    int _dx;
    int _dy;
    int _state = WAIT;
    std::vector<Stop> _stops;
    std::size_t _nextStop = 0;
    PathWalker _walker;
    std::optional<Order> _order;
    int _hair = 1;
    int _body = 1;
    int _count = 0;
    int _proc = 0;
    int _wTime = WAIT_TIME;
    int _pTime = WAIT_TIME / STAGES;
    int _calcPos = 0;
    std::string _style;
    std::string _face;
    std::uint64_t _vanishCall = 0;
    std::uint64_t _outCall = 0;
    engine::skeleton::Armature* _armature = nullptr;
    FloorClip* _heart = nullptr;
    PopCusOrder* _bubble = nullptr;
};

}  // namespace petalia
