#pragma once

#include <array>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObjectContainer.h"

namespace engine {
class Image;
class MovieClip;
class TextField;
}  // namespace engine

namespace petalia {

class NumObj;
class PlantMyData;

/// The plant card every plant popup shows (130 x 150 points, its origin top-left): one owned
/// plant with its picture, name, grade, level, price, level bonus and the eight pips of its
/// strengthening; or an empty slot; or the offer to add a slot.
class PlantInfo : public engine::Sprite {
public:
    static constexpr float WIDTH = 130;
    static constexpr float HEIGHT = 150;
    static constexpr int PIPS = 8;
    /// Background frames of "slotPlant".
    static constexpr int NORMAL = 0, SELECTED = 1, EMPTY_KO = 2, ADD_KO = 3, EMPTY_EN = 4, ADD_EN = 5;

    enum class Shows { Nothing, Plant, Empty, Add };

    PlantInfo();

    /// Shows `plant`, with the in-use badge when `inUse`.
    void init(std::shared_ptr<PlantMyData> plant, bool inUse = false);
    /// An empty slot.
    void empty();
    /// The offer to add a slot.
    void add();
    /// Hidden.
    void destroy();
    void select();
    void unSelect();

    [[nodiscard]] Shows shows() const { return _shows; }
    [[nodiscard]] const std::shared_ptr<PlantMyData>& plant() const { return _plant; }
    [[nodiscard]] bool selected() const;
    /// Frame of pip i: 0 reached, 1 still reachable, 2 lost.
    [[nodiscard]] int pipFrame(int i) const;
    /// {"shows", and for a plant: "code","grade","level","remind","price","bonus","name","inUse","selected"}.
    [[nodiscard]] nlohmann::json describe() const;

private:
    void showOnly(Shows shows);

    Shows _shows = Shows::Nothing;
    std::shared_ptr<PlantMyData> _plant;
    engine::MovieClip* _background = nullptr;
    engine::Sprite* _details = nullptr;
    engine::MovieClip* _flower = nullptr;
    engine::MovieClip* _pot = nullptr;
    engine::MovieClip* _wreath = nullptr;
    engine::TextField* _name = nullptr;
    engine::MovieClip* _grade = nullptr;
    NumObj* _level = nullptr;
    NumObj* _price = nullptr;
    engine::TextField* _bonus = nullptr;
    std::array<engine::MovieClip*, PIPS> _pips{};
    engine::MovieClip* _inUse = nullptr;
};

}  // namespace petalia
