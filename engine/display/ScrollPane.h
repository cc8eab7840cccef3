#pragma once

#include "engine/display/DisplayObjectContainer.h"

namespace engine {

/// A window of `viewWidth` × `viewHeight` points onto a longer content that a finger drags
/// along one axis. The content keeps moving after the finger lifts, with the speed it had in
/// the last frame of the drag, losing a tenth of it every frame and stopping once it is below
/// a point a frame; it never goes past either end (a drag or a glide against an end stops
/// there). A mouse wheel over it scrolls it too. The children outside the window are clipped
/// and take no touches.
///
/// Put the scrolled children into `content()`. Touches on them bubble up to the pane, which
/// drags; a child that acts on a tap asks `dragDistance()` whether the finger really tapped.
class ScrollPane : public Sprite {
public:
    enum class Axis { Horizontal, Vertical };
    /// Each frame without a finger the glide keeps this share of its speed.
    static constexpr float FRICTION = 0.9f;
    /// Below this speed (points a frame) the glide stops.
    static constexpr float MIN_SPEED = 1.0f;

    ScrollPane(float viewWidth, float viewHeight, Axis axis);

    /// The container that scrolls (owned by the pane).
    [[nodiscard]] Sprite& content() { return *_content; }
    /// The content's length along the axis; the pane scrolls over what exceeds the window.
    void setContentLength(float length);
    [[nodiscard]] float contentLength() const { return _contentLength; }
    /// The content's offset along the axis: 0 at its start, down to minOffset() at its end.
    [[nodiscard]] float offset() const { return _offset; }
    [[nodiscard]] float minOffset() const { return _minOffset; }
    /// Moves the content (clamped to the ends) and stops any glide.
    void scrollTo(float offset);
    /// Moves the content by `delta` (a mouse wheel, say), clamped, and stops any glide.
    void scrollBy(float delta);
    /// Points a frame the content glides at (0 at rest).
    [[nodiscard]] float speed() const { return _speed; }
    [[nodiscard]] bool dragging() const { return _dragging; }
    /// How far the finger went (|dx| + |dy| of its moves) since it last touched the pane.
    [[nodiscard]] float dragDistance() const { return _dragDistance; }

    /// One frame of the glide; the pane calls it on every ENTER_FRAME.
    void step();

private:
    void onTouch(Event& event);
    void place(float offset);

    Axis _axis;
    float _viewLength;
    Sprite* _content = nullptr;
    float _contentLength = 0.0f;
    float _minOffset = 0.0f;
    float _offset = 0.0f;
    float _lastOffset = 0.0f;
    float _speed = 0.0f;
    float _dragDistance = 0.0f;
    bool _dragging = false;
};

}  // namespace engine
