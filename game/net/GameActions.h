#pragma once
// The game actions as typed requests. Each request names its action (`kType`, the name the
// connection manager reports as the action started last) and the answer it expects (`Result`),
// which parseAnswer reads from the server's answer. A parser is strict about what the action
// uses: a member missing or of the wrong shape gives nothing, and then nothing is applied.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/net/ServerAnswer.h"
#include "protocol/Wire.h"

namespace petalia::action {

/// The handler of an action's answer, given with its request; called once the manager and the
/// shop's model have taken their part, never on failure or for an abandoned request.
template <typename Request>
using Completion = std::function<void(const typename Request::Result&)>;

/// What every answer tells: the server's error code ("TRUE" when carried out).
struct Outcome {
    std::string errcode;
    [[nodiscard]] bool done() const { return errcode == protocol::errcode::kDone; }
};

/// The balances every purchase answer carries, carried out or refused.
struct Balances : Outcome {
    int ruby = 0;
    int gold = 0;
};

/// "evt": the server's clock and its running events.
struct Events {
    static constexpr std::string_view kType = "evt";
    struct Result {
        std::int64_t serverTime = 0;
        nlohmann::json events;  ///< an array
    };
};

/// "attend": today's attendance reward.
struct Attend {
    static constexpr std::string_view kType = "attend";
    struct Result : Outcome {};
};

/// "ustate": asks for a customer number for this device, under the nickname given.
struct UserState {
    static constexpr std::string_view kType = "ustate";
    std::string nick;
    struct Result {
        /// 0: a new number, 1: the number this device had, 2: refused; others mean nothing.
        int state = 0;
        /// For 0 and 1 only: the number (always a valid one) and the player key, when issued.
        std::string custno;
        std::optional<std::string> key;
    };
};

/// "init": erases the shop on the server (the item levels here are reset as it goes out).
struct Init {
    static constexpr std::string_view kType = "init";
    using Result = Outcome;
};

/// "load": the player's purse, upgrades and plants.
struct Load {
    static constexpr std::string_view kType = "load";
    struct Result {
        int level = 0;
        int exp = 0;
        int gold = 0;
        int ruby = 0;
        int best = 0;
        int volume1 = 0;
        int volume2 = 0;
        int volume3 = 0;
        /// The item and plant strings; a missing one gives the starting set.
        std::string item;
        std::optional<std::string> flower;
        std::optional<std::string> nick;
        /// The newest save the server took (0 when it does not say).
        std::int64_t saveSequence = 0;
    };
};

/// The rubies after "invite" or "rubyinfo".
struct Rubies {
    int ruby = 0;
};

/// "invite": the invitation reward.
struct Invite {
    static constexpr std::string_view kType = "invite";
    using Result = Rubies;
};

/// "rubyinfo": the rubies as the server holds them (after an offerwall or cross-promotion reward).
struct RubyInfo {
    static constexpr std::string_view kType = "rubyinfo";
    using Result = Rubies;
};

/// "save": the purse, the item levels and the plants, with the gold of the day just played.
/// `resend` sends the envelope of the failed save again unchanged.
struct Save {
    static constexpr std::string_view kType = "save";
    int dayGold = 0;
    bool resend = false;
    using Result = Outcome;
};

/// "ssave": the same save at the end of shop mode (wire flag "save"); its answer counts only
/// when the server took it.
struct ShopSave {
    static constexpr std::string_view kType = "ssave";
    int dayGold = 0;
    using Result = Outcome;
};

/// "flowerSave": the plant string alone.
struct FlowerSave {
    static constexpr std::string_view kType = "flowerSave";
    using Result = Outcome;
};

/// "setNick": a new nickname.
struct SetNick {
    static constexpr std::string_view kType = "setNick";
    std::string nick;
    using Result = Outcome;
};

/// "addSlot": one more storage slot of a plant category (1 to 3) for its ruby cost.
struct AddSlot {
    static constexpr std::string_view kType = "addSlot";
    int category = 0;
    int cost = 0;
    struct Result : Outcome {
        int ruby = 0;
        int volume1 = 0;
        int volume2 = 0;
        int volume3 = 0;
    };
};

/// "randPlant": an adoption, paid in gold ("G") or rubies ("R"); the tab's price in that
/// currency names the tab to the server.
struct RandPlant {
    static constexpr std::string_view kType = "randPlant";
    std::string way;
    int cost = 0;
    struct Drawn {
        std::string code;
        int grade = 0;
    };
    struct Result : Balances {
        std::string flower;  ///< the plants as the server holds them
        std::optional<Drawn> drawn;  ///< when carried out
    };
};

/// "strongPlant": strengthens the owned plant at `index`; `tonic` pays the rubies of a sure success.
struct StrongPlant {
    static constexpr std::string_view kType = "strongPlant";
    int index = 0;
    bool tonic = false;
    struct Strengthened {
        bool success = false;
        int index = 0;  ///< the plant's place in the new list
    };
    struct Result : Balances {
        std::string flower;
        std::optional<Strengthened> outcome;  ///< when carried out
    };
};

/// "week" or "total": a page of the rankings.
struct Ranking {
    enum class Board { Week, Total };
    Board board = Board::Week;
    struct Result {
        nlohmann::json answer;  ///< the whole answer {"info", "result"}; "result" is an object
    };
};

/// "gold": the gold exchange of box 1 to 6.
struct Charge {
    static constexpr std::string_view kType = "gold";
    int box = 0;
    struct Result : Balances {};
};

/// How the connection manager treats an action, by its name.
struct ActionTraits {
    std::string_view type;
    protocol::Action wire = protocol::Action::Events;
    /// Runs without the loading indicator.
    bool silent = false;
    /// Reads or changes the player's shop: the saves the server has not taken go first.
    bool afterKeptSaves = false;
    /// The message of its failure.
    std::string_view failure = "conn_err";
};
/// The traits of an action by name; null for a name no action has.
[[nodiscard]] const ActionTraits* traitsOf(std::string_view type);

[[nodiscard]] std::string_view typeOf(const Ranking& request);
template <typename Request>
[[nodiscard]] std::string_view typeOf(const Request&) {
    return Request::kType;
}

[[nodiscard]] std::optional<Events::Result> parseAnswer(const Events&, const ServerAnswer& answer);
[[nodiscard]] std::optional<Attend::Result> parseAnswer(const Attend&, const ServerAnswer& answer);
[[nodiscard]] std::optional<UserState::Result> parseAnswer(const UserState&, const ServerAnswer& answer);
[[nodiscard]] std::optional<Outcome> parseAnswer(const Init&, const ServerAnswer& answer);
[[nodiscard]] std::optional<Load::Result> parseAnswer(const Load&, const ServerAnswer& answer);
[[nodiscard]] std::optional<Rubies> parseAnswer(const Invite&, const ServerAnswer& answer);
[[nodiscard]] std::optional<Rubies> parseAnswer(const RubyInfo&, const ServerAnswer& answer);
[[nodiscard]] std::optional<Outcome> parseAnswer(const Save&, const ServerAnswer& answer);
[[nodiscard]] std::optional<Outcome> parseAnswer(const ShopSave&, const ServerAnswer& answer);
[[nodiscard]] std::optional<Outcome> parseAnswer(const FlowerSave&, const ServerAnswer& answer);
[[nodiscard]] std::optional<Outcome> parseAnswer(const SetNick&, const ServerAnswer& answer);
[[nodiscard]] std::optional<AddSlot::Result> parseAnswer(const AddSlot&, const ServerAnswer& answer);
[[nodiscard]] std::optional<RandPlant::Result> parseAnswer(const RandPlant&, const ServerAnswer& answer);
[[nodiscard]] std::optional<StrongPlant::Result> parseAnswer(const StrongPlant&, const ServerAnswer& answer);
[[nodiscard]] std::optional<Ranking::Result> parseAnswer(const Ranking&, const ServerAnswer& answer);
[[nodiscard]] std::optional<Charge::Result> parseAnswer(const Charge&, const ServerAnswer& answer);

}  // namespace petalia::action
