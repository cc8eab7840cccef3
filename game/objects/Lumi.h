#pragma once

#include <optional>
#include <string>

#include "engine/display/DisplayObjectContainer.h"
#include "game/objects/Order.h"
#include "game/objects/Plant.h"
#include "game/path/AStar.h"
#include "game/path/PathWalker.h"

namespace engine::skeleton {
class Armature;
}

namespace petalia {

class Destination;
class FloorClip;
class ShopDay;

/// The shopkeeper: she walks where the player's touches send her, takes and hands over what
/// the floor objects offer and ask for, and packs bouquets.
class Lumi : public engine::Sprite {
public:
    static constexpr int EMPTY = -1;
    static constexpr float LUMI_SPEED = 4;
    static constexpr int LUMI_WORK = 135;
    static constexpr const char* WORK_PACK = "pack";
    static constexpr const char* WORK_GOOD = "good";

    Lumi(ShopDay& day, GridCell defaultCell);

    /// Stops any walk and work, puts her on her own cell with empty hands, and reads her level.
    void init();
    /// One frame of the day: a walking step, then a working step.
    void update();
    /// Walks to `dest` along `path` (her own cell first); without a destination she stops.
    void setDest(Destination* dest, const std::optional<GridPath>& path);
    /// "pack" starts packing; "good" is the day's end pose.
    void startWork(const std::string& kind);

    /// Takes item `id` into a hand, or with id 0 the plant `plant` into her arms.
    bool takeHand(int id, const PlantPtr& plant = nullptr);
    /// Hands over item `id` if a hand holds it (the left hand first).
    bool chkSendHand(int id);
    /// Hands over what `order` asks for, if she holds it.
    bool chkSendHandforCus(const Order& order);
    /// Drops everything (the trash can).
    void returnHandAll();
    /// Forgets the plant she has just set down.
    void plantBack() { _plantData.reset(); }
    [[nodiscard]] const PlantPtr& getPlantData() const { return _plantData; }

    [[nodiscard]] int dx() const { return _dx; }
    [[nodiscard]] int dy() const { return _dy; }
    [[nodiscard]] int handL() const { return _handL; }
    [[nodiscard]] int handR() const { return _handR; }
    [[nodiscard]] bool walking() const { return _walker.walking(); }
    [[nodiscard]] bool working() const { return _working; }
    [[nodiscard]] const std::string& workKind() const { return _workKind; }
    [[nodiscard]] int workCount() const { return _workCount; }
    [[nodiscard]] int workTime() const { return _workTime; }
    [[nodiscard]] float speed() const { return _speed; }
    [[nodiscard]] const std::string& facing() const { return _facing; }
    /// The body style last set ("df", "wf", "wb", "work", "good").
    [[nodiscard]] const std::string& style() const { return _style; }
    /// The body animation playing: the style, with "1" while she carries a plant.
    [[nodiscard]] std::string bodyAnimation() const;
    [[nodiscard]] Destination* destination() const { return _dest; }
    [[nodiscard]] engine::skeleton::Armature* armature() const { return _armature; }

private:
    void walkStep();
    void workStep();
    void arrive();
    void faceVelocity();
    void setStyle(const std::string& style, const std::string& face = "d");
    void playBone(const char* bone, const std::string& animation);
    void playHandBone(const char* hand, const char* bone, const std::string& animation);

    ShopDay& _day;
    GridCell _defaultCell;
    int _dx;
    int _dy;
    PathWalker _walker;
    float _speed = LUMI_SPEED;
    bool _working = false;
    Destination* _dest = nullptr;
    std::string _workKind;
    int _workCount = 0;
    int _workTime = LUMI_WORK;
    int _level = 1;
    int _handL = EMPTY;
    int _handR = EMPTY;
    PlantPtr _plantData;
    std::string _facing = "f";
    std::string _style;
    engine::skeleton::Armature* _armature = nullptr;
    FloorClip* _fog = nullptr;
};

}  // namespace petalia
