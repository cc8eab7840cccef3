/*
 * Turns posted text into an Envelope, reads single members with type and bounds checks, and builds
 * the answer JSON. parseEnvelope comes first, as it ensures that info and value are objects before
 * textMember and integerMember look into them. Unacceptable input comes back as nullopt from all
 * three, leaving the error code to the caller.
 */
#include "server/Envelope.h"

#include <cmath>

namespace petalia::server {

std::optional<Envelope> parseEnvelope(std::string_view text) {
  if (text.size() > kMostEnvelopeBytes) return std::nullopt;
  // With exceptions turned off, malformed JSON yields a discarded value, which the next check
  // catches.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return std::nullopt;
  const auto info = root.find(protocol::envelope::kInfo);
  if (info == root.end() || !info->is_object()) return std::nullopt;
  Envelope envelope;
  envelope.info = std::move(*info);
  const auto value = root.find(protocol::envelope::kValue);
  // When the member is absent the envelope keeps its default empty object, so later lookups find
  // nothing; an explicit null is refused.
  if (value != root.end()) {
    if (!value->is_object()) return std::nullopt;
    envelope.value = std::move(*value);
  }
  return envelope;
}

nlohmann::json makeAnswer(const char* code, nlohmann::json result) {
  nlohmann::json info(nlohmann::json::value_t::object);
  info.get_ref<nlohmann::json::object_t&>().emplace(protocol::info::kErrcode, code);
  nlohmann::json answer(nlohmann::json::value_t::object);
  auto& members = answer.get_ref<nlohmann::json::object_t&>();
  members.emplace(protocol::envelope::kInfo, std::move(info));
  members.emplace(protocol::envelope::kResult, std::move(result));
  return answer;
}

std::optional<std::string> textMember(const nlohmann::json& object, const char* key, std::size_t mostBytes) {
  const auto member = object.find(key);
  if (member == object.end() || !member->is_string()) return std::nullopt;
  const auto& text = member->get_ref<const std::string&>();
  // Counts bytes, not characters: a Hangul syllable takes three in UTF-8. Longer text is refused,
  // not cut.
  if (text.size() > mostBytes) return std::nullopt;
  return text;
}

std::optional<std::int64_t> integerMember(const nlohmann::json& object, const char* key, std::int64_t lowest,
                                          std::int64_t highest) {
  const auto member = object.find(key);
  if (member == object.end()) return std::nullopt;
  std::int64_t number = 0;
  // is_number_integer is also true for unsigned values, the parser's type for non-negative
  // integers, so those are left to the next branch.
  if (member->is_number_integer() && !member->is_number_unsigned()) {
    number = member->get<std::int64_t>();
  } else if (member->is_number_unsigned()) {
    const auto unsignedNumber = member->get<std::uint64_t>();
    // Compared before the cast, which would turn 18446744073709551615 into -1.
    if (unsignedNumber > static_cast<std::uint64_t>(highest)) return std::nullopt;
    number = static_cast<std::int64_t>(unsignedNumber);
  } else if (member->is_number_float()) {
    const double real = member->get<double>();
    // Compared as doubles first so that a huge value cannot overflow the conversion.
    if (!std::isfinite(real) || std::trunc(real) != real || real < static_cast<double>(lowest) ||
        real > static_cast<double>(highest)) {
      return std::nullopt;
    }
    // Only whole values get here: 3.0 becomes 3, while 3.5 was refused above.
    number = static_cast<std::int64_t>(real);
  } else {
    return std::nullopt;
  }
  if (number < lowest || number > highest) return std::nullopt;
  return number;
}

}  // namespace petalia::server
