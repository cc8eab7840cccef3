/*
 * Turns the server's loosely typed JSON answers into the typed results of the game actions, and
 * holds the table that says how each action is sent and how its failure is treated. An action's
 * name leads through the table to its traits, and its request type selects the parser by overload.
 * Parsers read members into optionals and test them together before building a result, so an empty
 * return means a wrong shape, while a refusal usually comes back as a normal result with its
 * errcode. Small helpers read the parts that several answers share. Nothing here keeps state.
 */
#include "game/net/GameActions.h"

#include <array>

#include "game/net/IdentityFiles.h"

namespace petalia::action {
namespace {

using Json = nlohmann::json;
using protocol::Action;
namespace member = protocol::member;

// Omitted trailing fields take the defaults of ActionTraits: a row with two values shows the
// loading indicator, does not wait for kept saves and fails with "conn_err". "save" and "ssave"
// share one wire action but need separate rows, since their failure messages differ. The rankings
// have a row per board, and those two names must match what typeOf returns for a Ranking.
constexpr std::array kTraits{
    ActionTraits{Events::kType, Action::Events},
    ActionTraits{Attend::kType, Action::Attend},
    ActionTraits{UserState::kType, Action::UserState},
    ActionTraits{Init::kType, Action::Init},
    ActionTraits{Load::kType, Action::Load, false, true},
    ActionTraits{Invite::kType, Action::Invite},
    ActionTraits{RubyInfo::kType, Action::RubyInfo, true},
    ActionTraits{Save::kType, Action::Save, false, true, "conn_resave"},
    ActionTraits{ShopSave::kType, Action::Save, false, true},
    ActionTraits{FlowerSave::kType, Action::FlowerSave, false, true},
    ActionTraits{SetNick::kType, Action::SetNick},
    ActionTraits{AddSlot::kType, Action::AddSlot, false, true, "conn_err2"},
    ActionTraits{RandPlant::kType, Action::RandPlant, true, true, "conn_err2"},
    ActionTraits{StrongPlant::kType, Action::StrongPlant, true, true, "conn_err2"},
    ActionTraits{"week", Action::RankWeek},
    ActionTraits{"total", Action::RankTotal},
    ActionTraits{Charge::kType, Action::Charge, false, true},
};

Outcome outcomeOf(const ServerAnswer& answer) { return {answer.errcode()}; }

// The tests ask whether the member is there, not whether it is zero: ruby 0 with gold 250 gives
// balances, gold 250 alone gives nothing.
std::optional<Balances> balancesOf(const ServerAnswer& answer) {
    const auto ruby = intMember(answer.result, member::kRuby);
    const auto gold = intMember(answer.result, member::kGold);
    if (!ruby || !gold) return std::nullopt;
    Balances balances;
    balances.errcode = answer.errcode();
    balances.ruby = *ruby;
    balances.gold = *gold;
    return balances;
}

// Reads no errcode, so an answer without a ruby count is the only failure these actions can report
// from here.
std::optional<Rubies> rubiesOf(const ServerAnswer& answer) {
    const auto ruby = intMember(answer.result, member::kRuby);
    if (!ruby) return std::nullopt;
    return Rubies{*ruby};
}

}  // namespace

// The loop goes by reference because the address of the row is returned; it points into a static
// table and stays valid for the whole run.
const ActionTraits* traitsOf(std::string_view type) {
    for (const ActionTraits& traits : kTraits) {
        if (traits.type == type) return &traits;
    }
    return nullptr;
}

// Ranking has no kType, so this overload stands in for the template and picks the name by board.
std::string_view typeOf(const Ranking& request) { return request.board == Ranking::Board::Total ? "total" : "week"; }

// The events stay raw JSON; an empty array is a valid answer, a missing or non-array result is
// not.
std::optional<Events::Result> parseAnswer(const Events&, const ServerAnswer& answer) {
    const auto serverTime = int64Member(answer.info, protocol::info::kServerTime);
    if (!serverTime || !answer.result.is_array()) return std::nullopt;
    return Events::Result{*serverTime, answer.result};
}

std::optional<Attend::Result> parseAnswer(const Attend&, const ServerAnswer& answer) {
    Attend::Result result;
    result.errcode = answer.errcode();
    return result;
}

std::optional<UserState::Result> parseAnswer(const UserState&, const ServerAnswer& answer) {
    const auto state = intMember(answer.result, member::kUserState);
    if (!state) return std::nullopt;
    UserState::Result result{*state, {}, {}};
    // Other states carry no identity, so the number and key are not looked at: state 2 returns
    // with an empty custno and no key.
    if (*state != 0 && *state != 1) return result;
    const auto custno = idMember(answer.info, protocol::info::kCustno);
    if (!custno || !isCustomerNumber(*custno)) return std::nullopt;
    result.custno = *custno;
    // Unlike the number, a missing or malformed key does not reject the answer; the result then
    // simply has no key.
    if (auto key = textMember(answer.info, protocol::info::kKey); key && isPlayerKey(*key)) result.key = std::move(key);
    return result;
}

std::optional<Outcome> parseAnswer(const Init&, const ServerAnswer& answer) { return outcomeOf(answer); }

std::optional<Load::Result> parseAnswer(const Load&, const ServerAnswer& answer) {
    const Json& result = answer.result;
    const auto level = intMember(result, member::kLevel);
    const auto exp = intMember(result, member::kExp);
    const auto gold = intMember(result, member::kGold);
    const auto ruby = intMember(result, member::kRuby);
    const auto best = intMember(result, member::kBest);
    const auto volume1 = intMember(result, member::kVolume1);
    const auto volume2 = intMember(result, member::kVolume2);
    const auto volume3 = intMember(result, member::kVolume3);
    if (!level || !exp || !gold || !ruby || !best || !volume1 || !volume2 || !volume3) return std::nullopt;
    // The values go in by position and the first eight are all int, so a swapped pair would still
    // compile. Keep this order equal to the fields of Load::Result.
    Load::Result loaded{*level, *exp, *gold, *ruby, *best, *volume1, *volume2, *volume3, {}, {}, {}, 0};
    // From here on a missing member is tolerated: the item string becomes empty and the save
    // sequence 0, while flower and nick stay unset so that the caller can tell missing from empty.
    loaded.item = textMember(result, member::kItem).value_or("");
    loaded.flower = textMember(result, member::kFlower);
    loaded.nick = textMember(result, member::kNick);
    loaded.saveSequence = int64Member(result, member::kServerSaveSequence).value_or(0);
    return loaded;
}

std::optional<Rubies> parseAnswer(const Invite&, const ServerAnswer& answer) { return rubiesOf(answer); }
std::optional<Rubies> parseAnswer(const RubyInfo&, const ServerAnswer& answer) { return rubiesOf(answer); }
// A refused save is still a parsed answer, which lets the caller decide by errcode whether to keep
// or forget it.
std::optional<Outcome> parseAnswer(const Save&, const ServerAnswer& answer) { return outcomeOf(answer); }

std::optional<Outcome> parseAnswer(const ShopSave&, const ServerAnswer& answer) {
    // Shop mode stays until the server took the save.
    Outcome outcome = outcomeOf(answer);
    // An empty return makes a refusal count as a failed request, so the completion handler does
    // not run.
    if (!outcome.done()) return std::nullopt;
    return outcome;
}

std::optional<Outcome> parseAnswer(const FlowerSave&, const ServerAnswer& answer) { return outcomeOf(answer); }
std::optional<Outcome> parseAnswer(const SetNick&, const ServerAnswer& answer) { return outcomeOf(answer); }

std::optional<AddSlot::Result> parseAnswer(const AddSlot&, const ServerAnswer& answer) {
    const auto ruby = intMember(answer.result, member::kRuby);
    const auto volume1 = intMember(answer.result, member::kVolume1);
    const auto volume2 = intMember(answer.result, member::kVolume2);
    const auto volume3 = intMember(answer.result, member::kVolume3);
    // The ruby count and all three volumes are required even when the slot was refused.
    if (!ruby || !volume1 || !volume2 || !volume3) return std::nullopt;
    AddSlot::Result result;
    result.errcode = answer.errcode();
    result.ruby = *ruby;
    result.volume1 = *volume1;
    result.volume2 = *volume2;
    result.volume3 = *volume3;
    return result;
}

namespace {

// Refusals of adoption and strengthening carry the balances and plants the server holds; the
// outcome comes only when carried out, and `readOutcome` (false: the wrong shape) takes it.
template <typename Result, typename ReadOutcome>
std::optional<Result> plantAnswer(const ServerAnswer& answer, ReadOutcome readOutcome) {
    const auto balances = balancesOf(answer);
    auto flower = textMember(answer.result, member::kFlower);
    if (!balances || !flower) return std::nullopt;
    Result result;
    // Assigns only the Balances part of the result; the plant string and the outcome are filled
    // separately.
    static_cast<Balances&>(result) = *balances;
    result.flower = std::move(*flower);
    // A refusal skips readOutcome and leaves the outcome unset. When carried out, an unreadable
    // outcome rejects the whole answer, balances included, so no half-read purchase is applied.
    if (result.done() && !readOutcome(answer.result, result)) return std::nullopt;
    return result;
}

}  // namespace

std::optional<RandPlant::Result> parseAnswer(const RandPlant&, const ServerAnswer& answer) {
    return plantAnswer<RandPlant::Result>(answer, [](const Json& carried, RandPlant::Result& result) {
        auto code = textMember(carried, member::kCode);
        const auto grade = intMember(carried, member::kGrade);
        if (!code || !grade) return false;
        result.drawn = RandPlant::Drawn{std::move(*code), *grade};
        return true;
    });
}

std::optional<StrongPlant::Result> parseAnswer(const StrongPlant&, const ServerAnswer& answer) {
    return plantAnswer<StrongPlant::Result>(answer, [](const Json& carried, StrongPlant::Result& result) {
        const auto success = intMember(carried, member::kSuccess);
        const auto index = intMember(carried, member::kIndex);
        // Carried out and successful are different things: errcode done with success 0 is a valid
        // answer for an attempt that failed, whereas success 2 is a wrong shape.
        if (!success || (*success != 0 && *success != 1) || !index) return false;
        result.outcome = StrongPlant::Strengthened{*success == 1, *index};
        return true;
    });
}

std::optional<Ranking::Result> parseAnswer(const Ranking&, const ServerAnswer& answer) {
    if (!answer.result.is_object()) return std::nullopt;
    // The inner pairs each start with a string, so nlohmann::json builds an object with two
    // members from them, not an array.
    return Ranking::Result{{{protocol::envelope::kInfo, answer.info}, {protocol::envelope::kResult, answer.result}}};
}

std::optional<Charge::Result> parseAnswer(const Charge&, const ServerAnswer& answer) {
    const auto balances = balancesOf(answer);
    if (!balances) return std::nullopt;
    Charge::Result result;
    static_cast<Balances&>(result) = *balances;
    return result;
}

}  // namespace petalia::action
