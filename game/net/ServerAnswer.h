#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace petalia {

/// An answer of the game servers: a JSON object whose "info" and "result" members the game
/// reads. A member of the wrong type reads as absent, so nothing the server sends can throw.
struct ServerAnswer {
    nlohmann::json info = nlohmann::json::object();  ///< always an object
    nlohmann::json result;                           ///< as sent; null when absent

    /// The "info"."errcode" text, or "" when absent.
    [[nodiscard]] std::string errcode() const;
};

/// Parses an answer body. Empty when it is not JSON or not an object; an "info" that is not an
/// object reads as an empty one.
[[nodiscard]] std::optional<ServerAnswer> parseServerAnswer(std::string_view body);

/// A string member of an object, or empty when `object` is not an object, the member is
/// missing or it is not a string.
[[nodiscard]] std::optional<std::string> textMember(const nlohmann::json& object, std::string_view key);
/// A whole-number member within the range of int: a JSON integer, or a floating number with no
/// fraction. Anything else (text, true, 1.5, 1e30) reads as absent.
[[nodiscard]] std::optional<int> intMember(const nlohmann::json& object, std::string_view key);
/// The same within the range of a 64-bit integer.
[[nodiscard]] std::optional<std::int64_t> int64Member(const nlohmann::json& object, std::string_view key);
/// A number member, also written as decimal text ("1.2"); absent for anything else.
[[nodiscard]] std::optional<double> numberMember(const nlohmann::json& object, std::string_view key);
/// A count or a time that may come as a number or as decimal text: its fraction dropped and
/// held within the range of int; absent for anything else.
[[nodiscard]] std::optional<int> clampedIntMember(const nlohmann::json& object, std::string_view key);
/// An identifier that may come as text or as a whole number (the customer number): its text.
[[nodiscard]] std::optional<std::string> idMember(const nlohmann::json& object, std::string_view key);

}  // namespace petalia
