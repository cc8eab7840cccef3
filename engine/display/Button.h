#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/texture/Texture.h"

#include <memory>
#include <string>

namespace engine {

class Image;
class TextField;
class TouchEvent;

/// A pressable picture. While pressed it shows its down picture, or without one scales about
/// its centre (to 0.9 unless told otherwise). A finger that leaves the button's stage bounds grown by 50 points
/// releases it; coming back presses it again; lifting the finger while pressed dispatches
/// TRIGGERED (bubbling). A cancelled touch (focus lost) releases it without TRIGGERED.
class Button : public DisplayObjectContainer {
public:
    static constexpr float PRESSED_SCALE = 0.9f;
    static constexpr float MAX_DRAG_DISTANCE = 50.0f;

    /// `upState` must be set for the button to show; `downState` may be null.
    explicit Button(std::shared_ptr<Texture> upState, std::string text = {},
                    std::shared_ptr<Texture> downState = nullptr);
    ~Button() override;

    [[nodiscard]] const std::shared_ptr<Texture>& upState() const { return _upState; }
    [[nodiscard]] const std::shared_ptr<Texture>& downState() const { return _downState; }
    void setUpState(std::shared_ptr<Texture> texture);
    void setDownState(std::shared_ptr<Texture> texture);

    /// The scale a button without a down picture takes while pressed (above 1 it grows).
    [[nodiscard]] float scaleWhenDown() const { return _scaleWhenDown; }
    void setScaleWhenDown(float scale);

    /// A disabled button ignores touches and shows its up picture.
    [[nodiscard]] bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);
    [[nodiscard]] bool isDown() const { return _isDown; }

    /// The optional caption, centred on the picture; created on first use.
    [[nodiscard]] const std::string& text() const;
    void setText(const std::string& text);
    /// The caption's text field (created when missing) for its font, size and colour.
    TextField& textField();

private:
    void onTouch(TouchEvent& event);
    void setDown(bool down);

    std::shared_ptr<Texture> _upState;
    std::shared_ptr<Texture> _downState;
    Sprite* _contents = nullptr;
    Image* _body = nullptr;
    TextField* _label = nullptr;
    float _scaleWhenDown = PRESSED_SCALE;
    bool _enabled = true;
    bool _isDown = false;
    Rectangle _triggerBounds;
};

}  // namespace engine
