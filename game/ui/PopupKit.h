#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/display/DisplayObjectContainer.h"

namespace engine {
class Button;
class Image;
class Juggler;
class MovieClip;
class Quad;
class TextField;
class TextureAtlas;
}  // namespace engine

namespace petalia {

/// The pieces every popup is made of: its pictures from the popup atlas, its buttons, the veil
/// that takes the touches behind a box, its texts, and how it opens and closes. Pictures come
/// from the runtime's popup atlas; without a runtime (unit tests of the logic) they are empty
/// and the animations end at once.
namespace popup {

/// The popup atlas, or null without a runtime.
[[nodiscard]] const engine::TextureAtlas* atlas();
/// The juggler popups animate on, or null without a runtime.
[[nodiscard]] engine::Juggler* juggler();

/// A picture at (x, y) that takes no touches.
engine::Image* picture(engine::Sprite& parent, std::string_view name, float x, float y);
/// A clip of every frame `prefix` + four digits, stopped, at (x, y); takes no touches.
engine::MovieClip* frames(engine::Sprite& parent, std::string_view prefix, float x, float y);
/// A button called `name` with its up and (optional) down pictures at (x, y).
engine::Button* button(engine::Sprite& parent, std::string_view name, std::string_view up, std::string_view down,
                       float x, float y);
/// The same, calling `onTriggered` when it is pressed and released (the event goes no further).
engine::Button* button(engine::Sprite& parent, std::string_view name, std::string_view up, std::string_view down,
                       float x, float y, std::function<void()> onTriggered);
/// A half-transparent black layer over the whole stage, for a popup whose origin is the stage's
/// centre; it takes every touch behind the box.
engine::Quad* veil(engine::Sprite& parent);
/// A text box in the font "Nanum" that shrinks its font until the text fits.
engine::TextField* text(engine::Sprite& parent, float x, float y, float width, float height, float size,
                        engine::Color color, bool bold = true);

/// How a popup opens and closes: both axes or only the vertical one, from and to half size.
enum class Grow { Both, Vertical };
/// Shows `popup` growing from half size to full size in `seconds` with a slight overshoot.
void open(engine::DisplayObject& popup, Grow grow, double seconds);
/// Shrinks `popup` to half size in `seconds`, then hides it and calls `done` (may be empty).
void close(engine::DisplayObject& popup, Grow grow, double seconds, std::function<void()> done = {});

/// Sounds of the sound manager, when there is one.
void playSound(int id);
void playCSound(int id);

}  // namespace popup
}  // namespace petalia

namespace petalia::popup {

/// The message that tells the player why the server refused a plant or slot action:
/// "link_charge" (gold short), "link_rubycharge" (rubies short), "noStrong" (the plant cannot be
/// strengthened any more), otherwise "conn_err".
[[nodiscard]] std::string refusalMessage(std::string_view errcode);

}  // namespace petalia::popup
