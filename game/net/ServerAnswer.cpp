#include "game/net/ServerAnswer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "protocol/Wire.h"

namespace petalia {
namespace {

using Json = nlohmann::json;

const Json* memberOf(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

template <typename Int>
std::optional<Int> wholeNumber(const Json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto n = value.get<std::uint64_t>();
            if (n > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return std::nullopt;
            return static_cast<Int>(n);
        }
        const auto n = value.get<std::int64_t>();
        if (n < std::numeric_limits<Int>::min() || n > std::numeric_limits<Int>::max()) return std::nullopt;
        return static_cast<Int>(n);
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // The bounds are exact powers of two, so the comparison is exact in double.
        const double low = static_cast<double>(std::numeric_limits<Int>::min());
        const double high = -low;
        if (!std::isfinite(d) || d != std::floor(d) || d < low || d >= high) return std::nullopt;
        return static_cast<Int>(d);
    }
    return std::nullopt;
}

}  // namespace

std::string ServerAnswer::errcode() const { return textMember(info, protocol::info::kErrcode).value_or(""); }

std::optional<ServerAnswer> parseServerAnswer(std::string_view body) {
    Json parsed = Json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    ServerAnswer answer;
    if (auto info = parsed.find(protocol::envelope::kInfo); info != parsed.end() && info->is_object()) answer.info = std::move(*info);
    if (auto result = parsed.find(protocol::envelope::kResult); result != parsed.end()) answer.result = std::move(*result);
    return answer;
}

std::optional<std::string> textMember(const Json& object, std::string_view key) {
    const Json* value = memberOf(object, key);
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<int> intMember(const Json& object, std::string_view key) {
    const Json* value = memberOf(object, key);
    return value == nullptr ? std::nullopt : wholeNumber<int>(*value);
}

std::optional<std::int64_t> int64Member(const Json& object, std::string_view key) {
    const Json* value = memberOf(object, key);
    return value == nullptr ? std::nullopt : wholeNumber<std::int64_t>(*value);
}

std::optional<double> numberMember(const Json& object, std::string_view key) {
    const Json* value = memberOf(object, key);
    if (value == nullptr) return std::nullopt;
    if (value->is_number()) return value->get<double>();
    if (!value->is_string()) return std::nullopt;
    const auto& text = value->get_ref<const std::string&>();
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

std::optional<int> clampedIntMember(const Json& object, std::string_view key) {
    const std::optional<double> number = numberMember(object, key);
    if (!number) return std::nullopt;
    // Clamped in double, where both ends of int are exact, so the conversion is always defined.
    const double whole = std::clamp(std::trunc(*number), static_cast<double>(std::numeric_limits<int>::min()),
                                    static_cast<double>(std::numeric_limits<int>::max()));
    return static_cast<int>(whole);
}

std::optional<std::string> idMember(const Json& object, std::string_view key) {
    if (auto text = textMember(object, key)) return text;
    const Json* value = memberOf(object, key);
    if (value == nullptr) return std::nullopt;
    if (value->is_number_unsigned()) return std::to_string(value->get<std::uint64_t>());
    if (value->is_number_integer()) return std::to_string(value->get<std::int64_t>());
    return std::nullopt;
}

}  // namespace petalia
