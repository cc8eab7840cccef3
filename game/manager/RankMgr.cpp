/*
 * Caches two ranking lists and fills them from server answers. A request records its type and
 * start position, and the answer is later applied using those two values, after which the listener
 * is handed a view of the list. init has to supply the request function first, or nothing is sent.
 */
#include "game/manager/RankMgr.h"

#include "game/net/ServerAnswer.h"
#include "protocol/Wire.h"

namespace petalia {

namespace member = protocol::member;

std::optional<RankData> RankData::fromJson(const nlohmann::json& entry) {
    if (!entry.is_object()) return std::nullopt;
    auto custno = idMember(entry, member::kRankId);
    if (!custno || custno->empty()) return std::nullopt;
    return RankData(std::move(*custno), textMember(entry, member::kNick).value_or(""),
                    int64Member(entry, member::kRankScore).value_or(0), intMember(entry, member::kLevel).value_or(0),
                    textMember(entry, member::kItem).value_or(""), textMember(entry, member::kFlower).value_or(""));
}

void RankMgr::init(Request request) {
    _request = std::move(request);
    // The listener set by setRankPop is kept.
    _week = {};
    _total = {};
    _type.clear();
    _ts = 0;
}

RankMgr::Board* RankMgr::board(const std::string& type) {
    if (type == "week") return &_week;
    if (type == "total") return &_total;
    return nullptr;
}

const RankMgr::Board* RankMgr::board(const std::string& type) const { return const_cast<RankMgr*>(this)->board(type); }

std::optional<RankView> RankMgr::getRank(const std::string& type) const {
    const Board* found = board(type);
    // A list that was fetched but holds no entries also counts as absent.
    if (found == nullptr || !found->fetched || found->list.empty()) return std::nullopt;
    return RankView{&found->list, found->myRank, found->myScore};
}

void RankMgr::getMoreRank(const std::string& type, int s, int /*c*/) {
    if (board(type) == nullptr) return;
    _type = type;
    // A negative start becomes 0, so the later conversion to an unsigned index cannot wrap.
    _ts = std::max(0, s);
    if (_request) _request(type);
}

void RankMgr::setMoreRank(const nlohmann::json& answer) {
    Board* target = board(_type);
    if (target == nullptr || !answer.is_object()) return;
    // The key is tested first because operator[] on a const object requires it to exist. The
    // reference keeps the resulting temporary alive.
    const nlohmann::json& result = answer.contains(protocol::envelope::kResult) ? answer[protocol::envelope::kResult] : nlohmann::json();
    if (!result.is_object()) return;
    // Without an own entry the earlier rank and score stay.
    if (const auto mine = result.find(member::kMyRank); mine != result.end() && mine->is_array() && !mine->empty()) {
        const nlohmann::json& own = (*mine)[0];
        target->myRank = intMember(own, member::kRank).value_or(0);
        target->myScore = int64Member(own, member::kRankScore).value_or(0);
    }
    if (const auto entries = result.find(member::kRank); entries != result.end() && entries->is_array()) {
        std::size_t at = static_cast<std::size_t>(_ts);
        for (const nlohmann::json& entry : *entries) {
            auto data = RankData::fromJson(entry);
            // A rejected entry does not advance the position, so it leaves no gap.
            if (!data) continue;
            // With 100 entries held and a start of 50, the first 50 arrivals replace old ones and
            // the rest are appended.
            if (at < target->list.size()) {
                target->list[at] = std::move(*data);
            } else {
                target->list.push_back(std::move(*data));
            }
            ++at;
        }
    }
    target->fetched = true;
    // The view points into the cached list and copies none of it.
    if (_popRank) _popRank(_type, RankView{&target->list, target->myRank, target->myScore});
}

}  // namespace petalia
