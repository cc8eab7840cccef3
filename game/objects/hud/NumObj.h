#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"

namespace engine {
class MovieClip;
}

namespace petalia {

/// A whole number drawn with digit pictures, one place per digit, the units place rightmost.
/// A number with more digits than places shows only its last places.
class NumObj : public engine::Sprite {
public:
    /// `cipher` places; `vi` shows leading zeros; `shape` names the ten digit frames (frame d
    /// shows digit d); `type` 0 takes them from the game atlas, any other value from the popup atlas.
    explicit NumObj(int cipher, bool vi = true, const std::string& shape = "numTxt", int type = 0);

    [[nodiscard]] int num() const { return _num; }
    /// Sets the value and redraws the digits.
    void setNum(int value);
    void init() { setNum(0); }

    /// "num" is tweenable, so that a number can run to a new value (whole numbers only).
    [[nodiscard]] std::optional<float> property(std::string_view name) const override;
    bool setProperty(std::string_view name, float value) override;

    /// The width of one digit picture.
    [[nodiscard]] float digitWidth() const { return _digitWidth; }
    /// How many places show now (for tests and the state dump).
    [[nodiscard]] int visiblePlaces() const;
    /// The digit shown at place k (0 = units).
    [[nodiscard]] int digitAt(int place) const;

private:
    std::vector<engine::MovieClip*> _places;  // index 0 = units
    bool _leadingZeros;
    float _digitWidth = 0;
    int _num = 0;
};

/// A ranking position, 0 to 999, laid out by its number of digits.
class NumObjM : public engine::Sprite {
public:
    NumObjM();

    /// Sets the value (capped at 999, negative shown as 0) and lays the digits out.
    void setNum(int value);
    void init() { setNum(0); }
    [[nodiscard]] int num() const { return _num; }

private:
    std::vector<engine::MovieClip*> _digits;  // hundreds, tens, units
    int _num = 0;
};

/// A horizontal progress bar whose bar picture slides left by the missing fraction; drawn under
/// a picture that covers what slides out. Type 0 is the experience bar, 1 word-of-mouth.
class BigBar : public engine::Sprite {
public:
    explicit BigBar(int type);

    /// Shows the fraction `f` (capped at 1; below 0 shows an empty bar).
    void setBar(double f);
    [[nodiscard]] double fraction() const { return _fraction; }

private:
    engine::DisplayObject* _bar = nullptr;
    float _barWidth = 0;
    double _fraction = 0;
};

}  // namespace petalia
