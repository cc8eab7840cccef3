#pragma once

#include <string>

#include "engine/display/DisplayObjectContainer.h"

namespace engine {
class MovieClip;
class TextField;
}  // namespace engine

namespace petalia {

/// The one-line banner at the top of the shop-day screen. Hidden until used.
class Alert : public engine::Sprite {
public:
    Alert();

    /// "welcome": the welcome line for a visited shop, sliding down from above.
    void init(const std::string& type, const std::string& nick);
    void destroy();
    [[nodiscard]] const std::string& message() const;

private:
    engine::TextField* _text = nullptr;
};

/// The pest alarm sign: plays once, then hides itself.
class WarningObj : public engine::Sprite {
public:
    WarningObj();

    void show();

private:
    engine::MovieClip* _clip = nullptr;
};

}  // namespace petalia
