#include "engine/anim/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine {

namespace {
constexpr double BACK_OVERSHOOT = 1.70158;
constexpr double ELASTIC_PERIOD = 0.3;
constexpr double ELASTIC_SHIFT = ELASTIC_PERIOD / 4.0;  // amplitude 1
constexpr double TWO_PI = 2.0 * std::numbers::pi;
constexpr double BOUNCE_K = 7.5625;
}  // namespace

double Ease::linear(double t) { return t; }
double Ease::quadIn(double t) { return t * t; }
double Ease::quadOut(double t) { return 1.0 - (1.0 - t) * (1.0 - t); }

double Ease::quadInOut(double t) {
    if (t < 0.5) {
        return (2.0 * t) * (2.0 * t) / 2.0;
    }
    const double u = 2.0 * (1.0 - t);
    return 1.0 - u * u / 2.0;
}

double Ease::backIn(double t) {
    constexpr double s = BACK_OVERSHOOT;
    return t * t * ((s + 1.0) * t - s);
}

double Ease::backOut(double t) {
    constexpr double s = BACK_OVERSHOOT;
    const double u = t - 1.0;
    return u * u * ((s + 1.0) * u + s) + 1.0;
}

double Ease::backInOut(double t) {
    constexpr double s = BACK_OVERSHOOT * 1.525;
    if (t < 0.5) {
        const double u = 2.0 * t;
        return 0.5 * u * u * ((s + 1.0) * u - s);
    }
    const double u = 2.0 * t - 2.0;
    return 0.5 * (u * u * ((s + 1.0) * u + s) + 2.0);
}

double Ease::elasticIn(double t) {
    if (t <= 0.0 || t >= 1.0) {
        return t <= 0.0 ? 0.0 : 1.0;
    }
    return -std::pow(2.0, 10.0 * (t - 1.0)) * std::sin((t - 1.0 - ELASTIC_SHIFT) * TWO_PI / ELASTIC_PERIOD);
}

double Ease::elasticOut(double t) {
    if (t <= 0.0 || t >= 1.0) {
        return t <= 0.0 ? 0.0 : 1.0;
    }
    return std::pow(2.0, -10.0 * t) * std::sin((t - ELASTIC_SHIFT) * TWO_PI / ELASTIC_PERIOD) + 1.0;
}

double Ease::elasticInOut(double t) {
    return t < 0.5 ? 0.5 * elasticIn(2.0 * t) : 0.5 * elasticOut(2.0 * t - 1.0) + 0.5;
}

double Ease::bounceOut(double t) {
    if (t < 1.0 / 2.75) {
        return BOUNCE_K * t * t;
    }
    if (t < 2.0 / 2.75) {
        const double u = t - 1.5 / 2.75;
        return BOUNCE_K * u * u + 0.75;
    }
    if (t < 2.5 / 2.75) {
        const double u = t - 2.25 / 2.75;
        return BOUNCE_K * u * u + 0.9375;
    }
    const double u = t - 2.625 / 2.75;
    return BOUNCE_K * u * u + 0.984375;
}

double Ease::bounceIn(double t) { return 1.0 - bounceOut(1.0 - t); }

double Ease::bounceInOut(double t) {
    return t < 0.5 ? 0.5 * bounceIn(2.0 * t) : 0.5 * bounceOut(2.0 * t - 1.0) + 0.5;
}

double Ease::circIn(double t) { return 1.0 - std::sqrt(std::max(0.0, 1.0 - t * t)); }
double Ease::circOut(double t) { return std::sqrt(std::max(0.0, 1.0 - (t - 1.0) * (t - 1.0))); }

double Ease::circInOut(double t) {
    if (t < 0.5) {
        return -0.5 * (std::sqrt(std::max(0.0, 1.0 - 4.0 * t * t)) - 1.0);
    }
    return 0.5 * (std::sqrt(std::max(0.0, 1.0 - (2.0 * t - 2.0) * (2.0 * t - 2.0))) + 1.0);
}

EaseFunction Ease::byName(std::string_view name) {
    static constexpr std::pair<std::string_view, EaseFunction> table[] = {
        {"linear", &linear},
        {"easeIn", &quadIn},
        {"easeOut", &quadOut},
        {"easeInOut", &quadInOut},
        {"easeInBack", &backIn},
        {"easeOutBack", &backOut},
        {"easeInOutBack", &backInOut},
        {"easeInElastic", &elasticIn},
        {"easeOutElastic", &elasticOut},
        {"easeInOutElastic", &elasticInOut},
        {"easeInBounce", &bounceIn},
        {"easeOutBounce", &bounceOut},
        {"easeInOutBounce", &bounceInOut},
        {"easeInCirc", &circIn},
        {"easeOutCirc", &circOut},
        {"easeInOutCirc", &circInOut},
    };
    for (const auto& [key, function] : table) {
        if (key == name) {
            return function;
        }
    }
    return nullptr;
}

}  // namespace engine
