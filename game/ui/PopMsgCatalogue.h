#pragma once

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/net/GameActions.h"

namespace petalia {

/// The data of "non_special", "inputNick", "reset" and "reset_confirm": puts the settings
/// popup's nickname field back on screen (it is hidden while a message covers it).
using ShowNickField = std::function<void()>;

/// The data of "addSlot": the plant category (1 to 3), its name and the ruby cost.
struct SlotOffer {
    int category = 0;
    std::string name;
    int cost = 0;
    /// Receives the server's answer once the slot is asked for.
    action::Completion<action::AddSlot> onAnswer;
};

/// The data of "ruby_strongPlant": what strengthens with the tonic, and its ruby cost.
struct RubyStrengthen {
    std::function<void()> strengthen;
    int cost = 0;
};

/// The buttons a message shows.
enum class MsgButtons { One, Two };

/// One entry of the message catalogue.
struct MsgEntry {
    std::string_view key;
    MsgButtons buttons;
};

/// Every message key the popup shows, in catalogue order.
[[nodiscard]] const std::vector<MsgEntry>& msgCatalogue();
/// The entry of `key`, or nothing for a key the catalogue does not have.
[[nodiscard]] std::optional<MsgEntry> findMsg(std::string_view key);
/// The title on the tab over the message of `key`, naming its kind ("Network", "Charge"...),
/// in Korean or English; empty for a key the catalogue does not have.
[[nodiscard]] std::string msgTitle(std::string_view key, bool korean);
/// The text of `key` with its data, in Korean or English. The numbers ("attend", "addSlot",
/// "ruby_strongPlant") and the event's description ("notice", "check") come from the data;
/// data of the wrong type reads as 0 or "".
[[nodiscard]] std::string msgText(std::string_view key, const std::any& data, bool korean);

}  // namespace petalia
