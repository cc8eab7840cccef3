/*
 * Maps each game action to its wire flag and back by searching one constant table, so both
 * directions agree, and builds the operator picture paths.
 */
#include "protocol/Wire.h"

#include <array>
#include <utility>

namespace petalia::protocol {
namespace {

// The array size must match the rows: a spare one would be value-initialised to Action::Events
// with an empty flag, which actionOfFlag would then match for empty text.
constexpr std::array<std::pair<Action, std::string_view>, 16> kFlags{{
    {Action::Events, flag::kEvents},
    {Action::Attend, flag::kAttend},
    {Action::UserState, flag::kUserState},
    {Action::Init, flag::kInit},
    {Action::Load, flag::kLoad},
    {Action::Invite, flag::kInvite},
    {Action::RubyInfo, flag::kRubyInfo},
    {Action::Save, flag::kSave},
    {Action::FlowerSave, flag::kFlowerSave},
    {Action::SetNick, flag::kSetNick},
    {Action::AddSlot, flag::kAddSlot},
    {Action::RandPlant, flag::kRandPlant},
    {Action::StrongPlant, flag::kStrongPlant},
    {Action::RankWeek, flag::kRankWeek},
    {Action::RankTotal, flag::kRankTotal},
    {Action::Charge, flag::kCharge},
}};

}  // namespace

std::string_view flagOf(Action action) {
    for (const auto& [known, flag] : kFlags) {
        if (known == action) return flag;
    }
    // Reached only by an action without a row; the caller gets an empty view.
    return {};
}

std::string operatorPictureFolder(std::string_view folder) {
    return std::string(path::kOperatorPictures) + "/" + std::string(folder) + "/";
}

std::optional<Action> actionOfFlag(std::string_view flag) {
    for (const auto& [action, known] : kFlags) {
        if (known == flag) return action;
    }
    return std::nullopt;
}

}  // namespace petalia::protocol
