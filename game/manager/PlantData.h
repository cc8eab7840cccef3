#pragma once

#include <string>

namespace petalia {

/// The catalogue record of one plant.
struct PlantData {
    std::string cate;   // kind, one letter "A".."H"
    std::string code;   // kind letter and 1-based number within the kind: "A1", "G10"
    int frm = 0;        // 0-based index within the kind
    std::string fname;  // Korean name
    std::string ename;  // English name
    int price = 0;      // base sale price in gold
};

}  // namespace petalia
