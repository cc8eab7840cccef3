#pragma once
// The request envelope {"info": {...}, "value": {...}} that the game posts as the form field
// "myObject", the answer {"info": {...}, "result": ...}, and typed, range-checked reads of
// its members. Envelopes keep members of earlier requests, so every reader looks only at the
// members it names and ignores the rest.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace petalia::server {

/// Largest "myObject" text accepted, in bytes.
inline constexpr std::size_t kMostEnvelopeBytes = 64 * 1024;

struct Envelope {
  nlohmann::json info = nlohmann::json::object();
  nlohmann::json value = nlohmann::json::object();
};

/// Parses the envelope text: a JSON object whose "info" is an object and whose "value", when
/// present, is an object. nullopt for anything else, also for text above kMostEnvelopeBytes.
std::optional<Envelope> parseEnvelope(std::string_view text);

/// Error codes in "info"."errcode"; "TRUE" means the action was carried out.
namespace errcode {
inline constexpr const char* kDone = "TRUE";
inline constexpr const char* kBadRequest = "BAD_REQUEST";
inline constexpr const char* kUnknownAction = "UNKNOWN_ACTION";
inline constexpr const char* kNoPlayer = "NO_PLAYER";
inline constexpr const char* kNotYours = "NOT_YOURS";
inline constexpr const char* kAlready = "ALREADY";
inline constexpr const char* kNoEvent = "NO_EVENT";
inline constexpr const char* kShortRuby = "SHORT_RUBY";
inline constexpr const char* kShortGold = "SHORT_GOLD";
inline constexpr const char* kNoSlot = "NO_SLOT";
inline constexpr const char* kBadPlant = "BAD_PLANT";
inline constexpr const char* kNoReward = "NO_REWARD";
inline constexpr const char* kBadKey = "BAD_KEY";
/// Too many wrong keys from one client address of late.
inline constexpr const char* kTooMany = "TOO_MANY";
}  // namespace errcode

/// {"info": {"errcode": code}, "result": result}.
nlohmann::json makeAnswer(const char* code, nlohmann::json result = nlohmann::json::object());

/// A text member of at most `mostBytes` bytes; nullopt when missing, not a text or longer.
std::optional<std::string> textMember(const nlohmann::json& object, const char* key, std::size_t mostBytes);

/// A whole-number member within [lowest, highest]; JSON integers, and other numbers only when
/// they hold a whole value. nullopt when missing, of another type or out of range.
std::optional<std::int64_t> integerMember(const nlohmann::json& object, const char* key, std::int64_t lowest,
                                          std::int64_t highest);

}  // namespace petalia::server
