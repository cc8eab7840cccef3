#pragma once

#include <array>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObjectContainer.h"

namespace engine {
class Button;
class TextField;
}  // namespace engine

namespace petalia {

/// The one-page guide to the shop day: a picture of the shop with six captions over it and a
/// back button. Full screen; the game root creates it once at the stage's origin and opens it
/// for the key "howto". Closing it at level 1 starts the first day.
class PopHowto : public engine::Sprite {
public:
    struct Caption {
        const char* korean;
        const char* english;
        float x, y, width, height;
    };
    static const std::array<Caption, 6> CAPTIONS;

    /// `level` reads the player's level; `startFirstDay` is called when the guide closes at level 1.
    PopHowto(std::function<int()> level, std::function<void()> startFirstDay);

    void init();
    /// The back button.
    void close();
    /// Hidden at once.
    void destroy();

    [[nodiscard]] bool isOpen() const { return visible() && _open; }
    [[nodiscard]] const std::array<engine::TextField*, 6>& captions() const { return _captions; }
    /// Null while closed; else {"captions": how many show, "texts": [{text, x, y, width, height}]},
    /// each caption's box in stage points.
    [[nodiscard]] nlohmann::json describe() const;

private:
    std::function<int()> _level;
    std::function<void()> _startFirstDay;
    bool _open = false;
    std::array<engine::TextField*, 6> _captions{};
    engine::Button* _backBtn = nullptr;
};

}  // namespace petalia
