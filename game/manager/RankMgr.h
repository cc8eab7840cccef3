#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/manager/RankData.h"
#include "game/util/SingleInstance.h"

namespace petalia {

/// A ranking list with the player's own place in it.
struct RankView {
    const std::vector<RankData>* list = nullptr;
    int myRank = 0;
    std::int64_t myScore = 0;
};

/// The week's and the all-time rankings, cached for the whole run once fetched.
class RankMgr : public SingleInstance<RankMgr> {
public:
    static constexpr int PAGE = 100;

    /// Sends a ranking request ("week" or "total"); the answer comes back through `setMoreRank`.
    using Request = std::function<void(const std::string& type)>;
    /// Tells the popup that a list has arrived.
    using Listener = std::function<void(const std::string& type, const RankView& view)>;

    RankMgr() = default;

    /// Empties both lists; `request` is how the rankings are asked for.
    void init(Request request);
    /// For "week" or "total": the list with the own rank and score; empty when that list was
    /// never fetched (or the type is neither).
    [[nodiscard]] std::optional<RankView> getRank(const std::string& type) const;
    /// Asks the server for the list `type` from position `s` (`c` entries; the server sends a
    /// page of PAGE whatever `c` is).
    void getMoreRank(const std::string& type, int s, int c);
    /// Applies the answer ({"info", "result"}) to the list last asked for: the own rank and
    /// score, and each entry at its position from the start index on, replacing what was there.
    void setMoreRank(const nlohmann::json& answer);
    /// The popup that wants to hear of arriving lists (empty: nobody).
    void setRankPop(Listener popRank) { _popRank = std::move(popRank); }

private:
    struct Board {
        std::vector<RankData> list;
        int myRank = 0;
        std::int64_t myScore = 0;
        bool fetched = false;
    };
    [[nodiscard]] Board* board(const std::string& type);
    [[nodiscard]] const Board* board(const std::string& type) const;

    Request _request;
    Board _week;
    Board _total;
    std::string _type;
    int _ts = 0;
    Listener _popRank;
};

}  // namespace petalia
