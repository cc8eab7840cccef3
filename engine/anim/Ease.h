#pragma once

#include <string_view>

namespace engine {

/// An easing curve: maps progress t in 0..1 to eased progress (0 → 0, 1 → 1; may overshoot).
using EaseFunction = double (*)(double t);

/// The standard curves. Back overshoots by 1.70158; elastic uses amplitude 1, period 0.3.
struct Ease {
    static double linear(double t);
    static double quadIn(double t);
    static double quadOut(double t);
    static double quadInOut(double t);
    static double backIn(double t);
    static double backOut(double t);
    static double backInOut(double t);
    static double elasticIn(double t);
    static double elasticOut(double t);
    static double elasticInOut(double t);
    static double bounceIn(double t);
    static double bounceOut(double t);
    static double bounceInOut(double t);
    static double circIn(double t);
    static double circOut(double t);
    static double circInOut(double t);

    /// The curve a tween uses when none is named: quadratic ease-out.
    static constexpr EaseFunction defaultEase() { return &quadOut; }
    /// A curve by name: "linear", "easeIn"/"easeOut"/"easeInOut" (quad), "easeInBack",
    /// "easeOutElastic", "easeInOutBounce", "easeOutCirc", ... Null for an unknown name.
    [[nodiscard]] static EaseFunction byName(std::string_view name);
};

}  // namespace engine
