#pragma once

#include <optional>
#include <string>

#include "engine/display/DisplayObjectContainer.h"
#include "game/objects/Order.h"
#include "game/path/AStar.h"
#include "game/path/PathWalker.h"

namespace engine::skeleton {
class Armature;
}

namespace petalia {

class Destination;
class ShopDay;
class PlantPlace;

/// A part-time worker. Told apart by its kind, which also names its skeleton: "alba1" sprays
/// the buckets, "alba2" waters the pots (both kill pests from picture number 2 on), "alba3"
/// draws customers at the shop front, "alba4" carries phone orders out. Made once with the
/// screen and re-initialised at every floor rebuild; workers never take touches.
class Alba : public engine::Sprite {
public:
    static constexpr int EMPTY = -1;
    /// Frames between two of the word-of-mouth worker's work animations.
    static constexpr int WORK_TIME = 300;
    static constexpr float BASE_SPEED = 2;

    Alba(ShopDay& day, std::string kind, GridCell defaultCell);

    /// Stands still on its own cell with its level, speed, costume and tools of today.
    void init();
    /// One frame of the day: a walking step, looking for work, a work step.
    void update();
    /// Chooses where to go next (also when a work animation has ended).
    void checkDest();
    /// Walks to `dest`; without one it stops where it is.
    void setDest(Destination* dest);
    /// "work" and "work2" play that work and look for work when it ends; "good" is the day's
    /// end pose.
    void startWork(const std::string& style);
    /// The delivery worker is sent for the goods waiting beside the phone.
    void call();
    /// The delivery worker takes the phone order's goods; the sale is booked at the phone's
    /// price and he walks on to the door when his pose ends.
    void setPlant(const Order& order);
    /// Whether either hand holds `id`; tools are never used up.
    [[nodiscard]] bool chkSendHand(int id) const { return id != EMPTY && (_handL == id || _handR == id); }
    /// False while the delivery worker is on an errand.
    [[nodiscard]] bool isClear() const;

    [[nodiscard]] const std::string& kind() const { return _kind; }
    [[nodiscard]] int dx() const { return _dx; }
    [[nodiscard]] int dy() const { return _dy; }
    [[nodiscard]] int level() const { return _level; }
    [[nodiscard]] int frm() const { return _frm; }
    [[nodiscard]] float speed() const { return _speed; }
    [[nodiscard]] int handL() const { return _handL; }
    [[nodiscard]] int handR() const { return _handR; }
    [[nodiscard]] bool walking() const { return _walker.walking(); }
    [[nodiscard]] bool working() const { return _working; }
    [[nodiscard]] int workCount() const { return _time; }
    [[nodiscard]] Destination* destination() const { return _dest; }
    [[nodiscard]] const std::optional<Order>& goods() const { return _order; }
    /// The body animation last set ("d", "walk", "work", "work2", "work1".."work4", "good").
    [[nodiscard]] const std::string& style() const { return _style; }
    [[nodiscard]] engine::skeleton::Armature* armature() const { return _armature; }

private:
    // Asked every frame: the kind's number, read once, spares comparing its name.
    [[nodiscard]] bool isBucketWorker() const { return _kindNumber == 1; }
    [[nodiscard]] bool isPotWorker() const { return _kindNumber == 2; }
    [[nodiscard]] bool isWordOfMouthWorker() const { return _kindNumber == 3; }
    [[nodiscard]] bool isCarrier() const { return _kindNumber == 4; }
    /// The nearest bucket (bucket worker) or pot (pot worker) whose plant needs this worker,
    /// the lower place number on equal distance; null when none does.
    [[nodiscard]] PlantPlace* bestPlace() const;
    [[nodiscard]] bool needsMe(const PlantPlace& place) const;
    [[nodiscard]] Destination* wayPoint(std::size_t index) const;
    void lookForCare(std::size_t restPoint);
    void walkStep();
    void arrive();
    /// Plays `style` and calls `whenDone` once its animation has ended (at once without a
    /// skeleton to play it on).
    void playThen(const std::string& style, const std::string& face, void (Alba::*whenDone)());
    void onAnimationEnd();
    void walkOn();
    void setStyle(const std::string& style, const std::string& face = "d");
    void playBone(engine::skeleton::Armature& armature, const char* bone, const std::string& animation);

    ShopDay& _day;
    std::string _kind;
    int _kindNumber;  // 1 to 4 for "alba1".."alba4", 0 for any other name
    GridCell _defaultCell;
    int _dx;
    int _dy;
    PathWalker _walker;
    float _speed = BASE_SPEED;
    bool _working = false;
    Destination* _dest = nullptr;
    std::optional<Order> _order;
    int _time = 0;
    int _workTime = WORK_TIME;
    int _level = 0;
    int _frm = 0;
    int _handL = EMPTY;
    int _handR = EMPTY;
    std::string _style;
    engine::skeleton::Armature* _armature = nullptr;
    void (Alba::*_afterAnimation)() = nullptr;
};

}  // namespace petalia
