#pragma once

#include "engine/anim/Animatable.h"
#include "engine/display/DisplayObjectContainer.h"

#include <string_view>

namespace engine {

class Quad;
class TextField;

/// A short message near the bottom of the window that shows for a while, fades out and
/// hides itself. Meant for the native layer (device pixels): it centres itself on the stage's
/// full-screen size when shown. Advance it with the frame loop (it is an Animatable).
/// A new message replaces the one showing.
class ToastOverlay final : public Sprite, public Animatable {
public:
    static constexpr double kShowSeconds = 2.0;
    static constexpr double kFadeSeconds = 0.5;

    /// `fontName` as the font engine knows it (empty: its default).
    explicit ToastOverlay(std::string fontName = {});

    void show(std::string_view message);
    void advanceTime(double seconds) override;

    [[nodiscard]] bool isShowing() const { return visible(); }
    [[nodiscard]] const std::string& message() const;

private:
    void placeOnScreen();

    Quad* _background = nullptr;
    TextField* _label = nullptr;
    double _age = 0.0;
};

}  // namespace engine
