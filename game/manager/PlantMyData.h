#pragma once

#include <string>

#include "game/manager/PlantData.h"

namespace petalia {

/// One plant the player owns. Holds a copy of its catalogue record (read-only), so a record
/// stays sound however long a floor object keeps it.
class PlantMyData {
public:
    static constexpr int NEW_REMIND = 7;
    static constexpr int FULL_BLOOM = 100;
    static constexpr int WITHERED = -1;  // set only for a moment to pick the withered picture

    /// Builds the record and computes `tPrice`.
    PlantMyData(PlantData data, int grade, int level, int remind, int bloom, int pos);

    int grade;   // 1..5, fixed when the plant is obtained
    int level;   // 1..8, raised by strengthening
    int remind;  // strengthening attempts left
    int bloom;   // 0..100 towards full bloom
    int pos;     // place number 1..32, 0 = not placed
    int tPrice = 0;  // sale price; recomputed by calc, not by writing grade or level

    /// tPrice := base price + 10 % of it per grade above 1 (rounded down) + 4 per level above 1.
    void calc();

    [[nodiscard]] const PlantData& data() const { return _data; }
    [[nodiscard]] const std::string& code() const { return _data.code; }
    [[nodiscard]] const std::string& cate() const { return _data.cate; }
    [[nodiscard]] const std::string& fname() const { return _data.fname; }
    [[nodiscard]] const std::string& ename() const { return _data.ename; }
    [[nodiscard]] int price() const { return _data.price; }
    [[nodiscard]] int frm() const { return _data.frm; }

private:
    PlantData _data;
};

}  // namespace petalia
