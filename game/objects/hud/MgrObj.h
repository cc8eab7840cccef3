#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/display/DisplayObjectContainer.h"

namespace engine {
class Image;
class MovieClip;
}  // namespace engine

namespace petalia {

/// The shop mode's view selector on the heads-up bar's icon board: an arrow naming the current
/// view that, touched, rises into a menu of the three views ("char", "deco", "plant").
class MgrObj : public engine::Sprite {
public:
    static constexpr std::array<const char*, 3> VIEWS = {"char", "deco", "plant"};
    /// How far the selector rises while its menu is open, and the labels' spacing.
    static constexpr float RISE = 140;
    static constexpr float LABEL_GAP = 65;

    /// `choose` is told the view picked in the menu.
    explicit MgrObj(std::function<void(const std::string& view)> choose);

    /// Collapsed: only the arrow, showing `view`, in the display language.
    void init(const std::string& view);
    /// Closes the menu, the arrow showing the current view; collapsed already, it only
    /// refreshes the arrow.
    void hideMenu();

    [[nodiscard]] bool menuOpen() const { return _open; }
    [[nodiscard]] const std::string& currentView() const { return _view; }
    /// The arrow's frame: the view's index, plus 3 in English.
    [[nodiscard]] int arrowFrame() const;

private:
    void showMenu();
    void pick(const std::string& view);
    void showArrow();

    std::function<void(const std::string&)> _choose;
    engine::Sprite* _content = nullptr;  // what rises and falls, so the owner's placing stays
    engine::Image* _board = nullptr;
    engine::MovieClip* _arrow = nullptr;
    std::array<engine::MovieClip*, 3> _labels{};
    std::string _view = "char";
    bool _open = false;
};

}  // namespace petalia
