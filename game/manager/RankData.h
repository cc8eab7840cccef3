#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace petalia {

/// One listed player of a ranking, as the game data server sends it.
class RankData {
public:
    RankData(std::string custno, std::string nick, std::int64_t score, int level, std::string item, std::string flower)
        : _custno(std::move(custno)), _nick(std::move(nick)), _score(score), _level(level), _item(std::move(item)),
          _flower(std::move(flower)) {}

    /// An entry of the answer's "rank" list ("id", "nick", "goldscore", "level", "item",
    /// "flower"); empty when it is not an object or has no customer number. Other members that
    /// are missing or of the wrong type read as empty or 0.
    [[nodiscard]] static std::optional<RankData> fromJson(const nlohmann::json& entry);

    /// The customer number as decimal text.
    [[nodiscard]] const std::string& custno() const { return _custno; }
    [[nodiscard]] const std::string& nick() const { return _nick; }
    void setNick(std::string nick) { _nick = std::move(nick); }
    [[nodiscard]] std::int64_t score() const { return _score; }
    [[nodiscard]] int level() const { return _level; }
    /// The listed player's item string and plant string, for a visit.
    [[nodiscard]] const std::string& item() const { return _item; }
    [[nodiscard]] const std::string& flower() const { return _flower; }

private:
    std::string _custno;
    std::string _nick;
    std::int64_t _score;
    int _level;
    std::string _item;
    std::string _flower;
};

}  // namespace petalia
