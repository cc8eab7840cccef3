#pragma once
// The experience table: entry n (from 1) is the total experience at which level n begins, for
// n = 1..149; entry 150 ends level 149.

#include <array>
#include <cstdint>

namespace petalia::catalogue {

inline constexpr int kExperienceEntries = 150;
/// The level a total past the table's end reads as.
inline constexpr int kPastTableLevel = 99;
/// The highest level a player can hold.
inline constexpr int kHighestPlayerLevel = 149;

inline constexpr std::array<int, kExperienceEntries> kExperienceTable = {
    0,      6,      22,     55,     90,     140,    200,    270,    350,    420,     // 1..10
    500,    668,    808,    968,    1148,   1348,   1568,   1808,   2068,   2348,    // 11..20
    2648,   2968,   3308,   3668,   4048,   4448,   4868,   5308,   5768,   6248,    // 21..30
    6748,   7278,   7838,   8428,   9048,   9698,   10378,  11088,  11828,  12598,   // 31..40
    13398,  14238,  15118,  16038,  16998,  17998,  19038,  20118,  21238,  22398,   // 41..50
    23598,  24848,  26148,  27498,  28898,  30348,  31848,  33398,  34998,  36648,   // 51..60
    38348,  40098,  41898,  43748,  45648,  47598,  49598,  51648,  53748,  55898,   // 61..70
    58098,  60348,  62648,  64998,  67398,  69848,  72348,  74898,  77498,  80148,   // 71..80
    82858,  85628,  88458,  91348,  94298,  97308,  100378, 103508, 106698, 109948,  // 81..90
    113258, 126638, 130088, 133608, 137198, 140858, 144588, 148388, 152258, 156198,  // 91..100
    160208, 164718, 169728, 175238, 181248, 187758, 194768, 202278, 210288, 218798,  // 101..110
    227808, 237318, 247328, 257838, 268848, 280358, 292368, 304878, 317888, 331398,  // 111..120
    345408, 359918, 374928, 390438, 406448, 422958, 439968, 457478, 475488, 493998,  // 121..130
    513008, 532518, 552528, 573038, 594048, 615558, 637568, 660078, 683088, 706598,  // 131..140
    730608, 755118, 780128, 805638, 831648, 858158, 885168, 912678, 940688, 969198,  // 141..150
};

/// The level n in 1..149 whose range holds `totalExp` (a negative total counts as 0);
/// kPastTableLevel at or past the table's end.
int levelOfExperience(std::int64_t totalExp);

}  // namespace petalia::catalogue
