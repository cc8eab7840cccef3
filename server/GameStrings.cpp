#include "server/GameStrings.h"

#include "catalogue/Items.h"
#include "catalogue/Plants.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

namespace petalia::server {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isLatinOrDigit(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A decimal number without sign or leading zeros (a lone "0" is fine), at most 9 digits.
std::optional<int> smallNumber(std::string_view text) {
  if (text.empty() || text.size() > 9 || (text.size() > 1 && text.front() == '0')) return std::nullopt;
  if (!std::all_of(text.begin(), text.end(), isDigit)) return std::nullopt;
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

// Decodes one UTF-8 sequence at `at`; nullopt for malformed, overlong or surrogate input.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80) { length = 1; value = lead; }
  else if ((lead & 0xE0) == 0xC0) { length = 2; value = lead & 0x1F; }
  else if ((lead & 0xF0) == 0xE0) { length = 3; value = lead & 0x0F; }
  else if ((lead & 0xF8) == 0xF0) { length = 4; value = lead & 0x07; }
  else return std::nullopt;
  if (at + length > text.size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  static constexpr std::array<char32_t, 5> smallestOfLength{0, 0, 0x80, 0x800, 0x10000};
  if (value < smallestOfLength[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return std::nullopt;
  }
  at += length;
  return value;
}

}  // namespace

bool isCustomerNumber(std::string_view text) {
  return text.size() >= 10 && text.size() <= 18 && text.front() != '0' &&
         std::all_of(text.begin(), text.end(), isDigit);
}

std::string drawCustomerNumber(std::mt19937_64& random) {
  std::uniform_int_distribution<std::int64_t> tenDigits(1'000'000'000, 9'999'999'999);
  return std::to_string(tenDigits(random));
}

std::string pictureBucket(std::string_view customerNumber) {
  if (customerNumber.size() < 9) return "0";
  const std::string_view digits = customerNumber.substr(6, 3);
  if (!std::all_of(digits.begin(), digits.end(), isDigit)) return "0";
  return std::to_string((digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0'));
}

bool isDeviceId(std::string_view text) {
  return !text.empty() && text.size() <= 128 && std::all_of(text.begin(), text.end(), [](char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '_' ||
           c == ':' || c == '-';
  });
}

bool isNickname(std::string_view text) {
  std::size_t at = 0;
  int characters = 0;
  while (at < text.size()) {
    const auto c = decodeUtf8(text, at);
    if (!c) return false;
    const bool allowed = (*c >= 0xAC00 && *c <= 0xD7A3) || (*c >= 0x3131 && *c <= 0x318E) || isLatinOrDigit(*c);
    if (!allowed || ++characters > 8) return false;
  }
  return characters >= 1;
}

std::optional<std::vector<int>> parseItemString(std::string_view text, std::string* fault) {
  const auto refuse = [fault](std::string why) -> std::optional<std::vector<int>> {
    if (fault != nullptr) *fault = std::move(why);
    return std::nullopt;
  };
  if (text.size() > 200) return refuse("longer than 200 characters");
  const auto pieces = split(text, ',');
  if (pieces.size() != static_cast<std::size_t>(catalogue::kItemCount)) {
    return refuse(std::to_string(pieces.size()) + " levels, not " + std::to_string(catalogue::kItemCount));
  }
  std::vector<int> levels;
  levels.reserve(pieces.size());
  for (std::size_t id = 0; id < pieces.size(); ++id) {
    const int highest = catalogue::highestItemLevel(static_cast<int>(id));
    const auto level = smallNumber(pieces[id]);
    if (!level || *level > highest) {
      return refuse("item " + std::to_string(id) + " is \"" + std::string(pieces[id]) + "\": a level from 0 to " +
                    std::to_string(highest));
    }
    levels.push_back(*level);
  }
  return levels;
}

namespace {

// What is wrong with one entry of a plant string, or nothing; `placeTaken` records its place.
std::optional<std::string> plantEntryFault(std::string_view entry, OwnedPlant& plant,
                                           std::array<bool, catalogue::kPlaceCount + 1>& placeTaken) {
  const auto fields = split(entry, ',');
  if (fields.size() != 6) {
    return std::to_string(fields.size()) + " fields, not 6 (code,grade,level,attempts,bloom,place)";
  }
  const std::string_view code = fields[0];
  const auto kindSize = code.size() >= 2 && code.size() <= 3 ? catalogue::plantsOfKind(code.front()) : std::nullopt;
  const auto number = kindSize ? smallNumber(code.substr(1)) : std::nullopt;
  if (!number || *number < 1 || *number > *kindSize) {
    return "code \"" + std::string(code) + "\" is not a plant of the catalogue (a kind A to H and its number)";
  }
  static constexpr std::array<const char*, 5> names{"grade", "level", "attempts", "bloom", "place"};
  std::array<int, 5> values{};
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto value = smallNumber(fields[i + 1]);
    if (!value) return std::string(names[i]) + " \"" + std::string(fields[i + 1]) + "\" is not a whole number";
    values[i] = *value;
  }
  plant = OwnedPlant{std::string(code), values[0], values[1], values[2], values[3], values[4]};
  if (plant.grade < 1 || plant.grade > catalogue::kHighestGrade) {
    return "grade " + std::to_string(plant.grade) + ": a grade is 1 to " + std::to_string(catalogue::kHighestGrade);
  }
  if (plant.level < 1 || plant.level + plant.remind > catalogue::kHighestPlantLevel) {
    return "level " + std::to_string(plant.level) + " and attempts " + std::to_string(plant.remind) +
           ": the level is at least 1 and level + attempts at most " + std::to_string(catalogue::kHighestPlantLevel);
  }
  if (plant.bloom > catalogue::kHighestBloom) {
    return "bloom " + std::to_string(plant.bloom) + ": bloom is 0 to " + std::to_string(catalogue::kHighestBloom);
  }
  if (plant.pos != 0 && !catalogue::kindFitsPlace(plant.kind(), plant.pos)) {
    return "place " + std::to_string(plant.pos) + " does not take a plant of kind " + std::string(1, plant.kind()) +
           " (buckets 1-9 take A, pots 10-27 B to F, 28-30 G, stands 31-32 H; 0 is not placed)";
  }
  if (plant.pos != 0) {
    if (placeTaken[static_cast<std::size_t>(plant.pos)]) {
      return "place " + std::to_string(plant.pos) + " is taken by an earlier entry";
    }
    placeTaken[static_cast<std::size_t>(plant.pos)] = true;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<OwnedPlant>> parsePlantString(std::string_view text, std::string* fault) {
  const auto refuse = [fault](std::string why) -> std::optional<std::vector<OwnedPlant>> {
    if (fault != nullptr) *fault = std::move(why);
    return std::nullopt;
  };
  std::vector<OwnedPlant> plants;
  if (text.empty()) return plants;
  if (text.size() > kMostOwnedPlants * 24) return refuse("longer than " + std::to_string(kMostOwnedPlants * 24) + " characters");
  const auto entries = split(text, '@');
  if (entries.size() > kMostOwnedPlants) return refuse("more than " + std::to_string(kMostOwnedPlants) + " entries");
  std::array<bool, catalogue::kPlaceCount + 1> placeTaken{};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    OwnedPlant plant;
    if (const auto why = plantEntryFault(entries[i], plant, placeTaken)) {
      return refuse("entry " + std::to_string(i + 1) + " \"" + std::string(entries[i]) + "\": " + *why);
    }
    plants.push_back(std::move(plant));
  }
  return plants;
}

std::string writePlantString(const std::vector<OwnedPlant>& plants) {
  std::string text;
  for (const OwnedPlant& plant : plants) {
    if (!text.empty()) text += '@';
    text += plant.code;
    for (const int value : {plant.grade, plant.level, plant.remind, plant.bloom, plant.pos}) {
      text += ',';
      text += std::to_string(value);
    }
  }
  return text;
}

}  // namespace petalia::server
