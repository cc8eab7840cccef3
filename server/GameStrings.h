#pragma once
// Checks of the texts the game sends: customer numbers, device ids, nicknames, the item
// string and the plant string. Each returns nullopt (or false) for anything it does not accept;
// none of them throws. Also the drawing of new customer numbers.

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace petalia::server {

/// A customer number: 10 to 18 ASCII digits, the first not 0 (it fits a 64-bit integer).
bool isCustomerNumber(std::string_view text);

/// A new customer number as the server hands them out: 10 digits drawn from `random`.
std::string drawCustomerNumber(std::mt19937_64& random);

/// The profile-picture folder of a customer number: its 7th to 9th characters read as a
/// number without leading zeros, "0" when they are missing or not digits.
std::string pictureBucket(std::string_view customerNumber);

/// A device id: 1 to 128 characters of ASCII letters, digits and "._:-".
bool isDeviceId(std::string_view text);

/// A nickname: 1 to 8 characters, each a Hangul syllable (U+AC00..U+D7A3), a Hangul
/// compatibility letter (U+3131..U+318E), a Latin letter or a digit, in valid UTF-8.
bool isNickname(std::string_view text);

/// The item string: exactly 32 levels joined by ",", each a decimal number without sign
/// within 0 and that item's highest level. Returns the levels; on refusal `fault`, when given,
/// says which level breaks which rule.
std::optional<std::vector<int>> parseItemString(std::string_view text, std::string* fault = nullptr);

struct OwnedPlant {
  std::string code;
  int grade = 0;
  int level = 0;
  int remind = 0;
  int bloom = 0;
  int pos = 0;

  [[nodiscard]] char kind() const { return code.empty() ? '\0' : code.front(); }
  bool operator==(const OwnedPlant&) const = default;
};

/// Upper bound on owned plants in one plant string, far above any slot count a player buys.
inline constexpr std::size_t kMostOwnedPlants = 500;

/// The plant string: entries joined by "@", six fields joined by "," (code, grade, level,
/// attempts left, bloom, place). Codes must be in the catalogue; grade 1..5, level 1..8,
/// level + attempts left at most 8, bloom 0..100, place 0 or a place that fits the kind, no
/// place used twice. The empty text is an empty list. On refusal `fault`, when given, names
/// the entry (from 1), the field and the rule it breaks.
std::optional<std::vector<OwnedPlant>> parsePlantString(std::string_view text, std::string* fault = nullptr);

/// Writes a plant list back in the plant-string form.
std::string writePlantString(const std::vector<OwnedPlant>& plants);

}  // namespace petalia::server
