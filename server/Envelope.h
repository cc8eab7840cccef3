#pragma once
// The request envelope {"info": {...}, "value": {...}} that the game posts as the form field
// "myObject", the answer {"info": {...}, "result": ...}, and typed, range-checked reads of
// its members. Envelopes keep members of earlier requests, so every reader looks only at the
// members it names and ignores the rest.

#include <nlohmann/json.hpp>

#include "protocol/Wire.h"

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

/// Error codes in "info"."errcode" (the game reads the same ones).
namespace errcode = protocol::errcode;

/// {"info": {"errcode": code}, "result": result}.
nlohmann::json makeAnswer(const char* code, nlohmann::json result = nlohmann::json::object());

/// A text member of at most `mostBytes` bytes; nullopt when missing, not a text or longer.
std::optional<std::string> textMember(const nlohmann::json& object, const char* key, std::size_t mostBytes);

/// A whole-number member within [lowest, highest]; JSON integers, and other numbers only when
/// they hold a whole value. nullopt when missing, of another type or out of range.
std::optional<std::int64_t> integerMember(const nlohmann::json& object, const char* key, std::int64_t lowest,
                                          std::int64_t highest);

}  // namespace petalia::server
