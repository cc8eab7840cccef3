#pragma once
// The words the game and the game server exchange, spelled once for both sides. A request is
// a form post of one field, kFormField, holding the JSON envelope {"info": {...}, "value": {...}};
// the answer is {"info": {...}, "result": ...}. The action's flag travels in "info"."flag",
// the outcome in "info"."errcode".

#include <optional>
#include <string_view>

namespace petalia::protocol {

/// Where each kind of request goes, below the portal or the data server's base address.
namespace path {
inline constexpr const char* kVersion = "/minigame/game_action6.php";
inline constexpr const char* kCrossPromotion = "/minigame/adkesto_action.php";
inline constexpr const char* kActions = "/android/flower/item_action_v1.1.php";
inline constexpr const char* kPictureUpload = "/android/flower/img_upload.php";
/// The folder of the stored profile pictures (no trailing slash).
inline constexpr const char* kPictures = "/fileupload/android/flower";
}  // namespace path

/// The profile picture upload: a multipart form of the customer number, the player key (as
/// in "info") and the JPEG; the stored picture is named after the customer number.
namespace upload {
inline constexpr const char* kPicture = "simg";
inline constexpr const char* kPictureName = "profile_img";
inline constexpr const char* kPictureSuffix = ".profile_img";
}  // namespace upload

/// The one form field of every envelope post.
inline constexpr const char* kFormField = "myObject";

/// The envelope's and the answer's own members.
namespace envelope {
inline constexpr const char* kInfo = "info";
inline constexpr const char* kValue = "value";
inline constexpr const char* kResult = "result";
}  // namespace envelope

/// The game actions and their wire flags ("info"."flag"). Two actions of the game travel
/// under one flag: the shop-mode save goes out as kSave.
enum class Action {
    Events,
    Attend,
    UserState,
    Init,
    Load,
    Invite,
    RubyInfo,
    Save,
    FlowerSave,
    SetNick,
    AddSlot,
    RandPlant,
    StrongPlant,
    RankWeek,
    RankTotal,
    Charge,
};

namespace flag {
inline constexpr const char* kVersion = "verchk";
inline constexpr const char* kEvents = "evt";
inline constexpr const char* kAttend = "attend";
inline constexpr const char* kUserState = "ustate";
inline constexpr const char* kInit = "init";
inline constexpr const char* kLoad = "load";
inline constexpr const char* kInvite = "invite";
inline constexpr const char* kRubyInfo = "rubyinfo";
inline constexpr const char* kSave = "save";
inline constexpr const char* kFlowerSave = "flowerSave";
inline constexpr const char* kSetNick = "setNick";
inline constexpr const char* kAddSlot = "addSlot";
inline constexpr const char* kRandPlant = "randPlant";
inline constexpr const char* kStrongPlant = "strongPlant";
inline constexpr const char* kRankWeek = "rank_week";
inline constexpr const char* kRankTotal = "rank_total";
inline constexpr const char* kCharge = "charge";
/// The cross-promotion reports of the portal.
inline constexpr const char* kAdView = "adkesto_view";
inline constexpr const char* kInstallClick = "install_click";
inline constexpr const char* kInstallReward = "install_reward";
inline constexpr const char* kRunReward = "run_reward";
}  // namespace flag

/// The wire flag of a game action.
[[nodiscard]] std::string_view flagOf(Action action);
/// The game action sent under a flag; nothing for an unknown one (and for the version check
/// and the cross-promotion reports, which are not game actions).
[[nodiscard]] std::optional<Action> actionOfFlag(std::string_view flag);

/// Members of "info".
namespace info {
inline constexpr const char* kFlag = "flag";
inline constexpr const char* kCustno = "ucode";
inline constexpr const char* kKey = "ukey";
inline constexpr const char* kErrcode = "errcode";
inline constexpr const char* kServerTime = "svrtime";
/// The version check's.
inline constexpr const char* kGameId = "gid";
/// The cross-promotion report's (its envelope has no "value").
inline constexpr const char* kDeviceId = "uid";
inline constexpr const char* kAppId = "appid";
inline constexpr const char* kAdId = "adid";
inline constexpr const char* kGameCode = "gcode";
inline constexpr const char* kRewardType = "reward_type";
inline constexpr const char* kRewardCode = "reward_code";
inline constexpr const char* kRewardApp = "reward_app";
}  // namespace info

/// Members of "value" and of the answer's "result". A name that both carry (the purse's
/// "gold", the plant string "flower") is spelled once.
namespace member {
// The version check's request and answer.
inline constexpr const char* kAdId = "adid";
inline constexpr const char* kWifi = "iswifi";
inline constexpr const char* kVersion = "version";
inline constexpr const char* kBoardUrl = "board_url";
inline constexpr const char* kBoardOpen = "board_open";
inline constexpr const char* kAdsoo = "adsoo";
// Who is asking.
inline constexpr const char* kLanguage = "lang";
inline constexpr const char* kDeviceId = "id";
inline constexpr const char* kNick = "nick";
inline constexpr const char* kUserState = "user_state";
inline constexpr const char* kEventRuby = "evtruby";
// The purse, the upgrades and the plants.
inline constexpr const char* kLevel = "level";
inline constexpr const char* kExp = "exp";
inline constexpr const char* kGold = "gold";
inline constexpr const char* kRuby = "ruby";
inline constexpr const char* kBest = "best";
inline constexpr const char* kDayGold = "daygold";
inline constexpr const char* kItem = "item";
inline constexpr const char* kFlower = "flower";
inline constexpr const char* kVolume1 = "volume1";
inline constexpr const char* kVolume2 = "volume2";
inline constexpr const char* kVolume3 = "volume3";
/// The save's sequence number, and the last one the server took (in the "load" answer).
inline constexpr const char* kSaveSequence = "seq";
inline constexpr const char* kServerSaveSequence = "saveseq";
inline constexpr const char* kReward = "reward";
// Slots, adoption and strengthening.
inline constexpr const char* kSlotKind = "kind";
inline constexpr const char* kCost = "cost";
/// Adoption's way of paying, "G" or "R" (a member of "value", not the action's flag).
inline constexpr const char* kPayment = "flag";
inline constexpr const char* kIndex = "index";
inline constexpr const char* kCode = "code";
inline constexpr const char* kGrade = "grade";
inline constexpr const char* kSuccess = "success";
// Rankings.
inline constexpr const char* kRankStart = "sidx";
inline constexpr const char* kRankCount = "lcnt";
inline constexpr const char* kMyRank = "myrank";
/// The ranking's list, and a place in it.
inline constexpr const char* kRank = "rank";
inline constexpr const char* kRankScore = "goldscore";
inline constexpr const char* kRankId = "id";
// The gold exchange.
inline constexpr const char* kChargeKind = "cflag";
inline constexpr const char* kChargeBox = "value";
}  // namespace member

/// Members of each server event in the "evt" answer's list.
namespace event {
inline constexpr const char* kType = "type";
inline constexpr const char* kStarts = "sdate";
inline constexpr const char* kEnds = "edate";
inline constexpr const char* kText = "desc";
inline constexpr const char* kData = "data";
}  // namespace event

/// The gold exchange's kind, and the box prefix of "value" ("G1" to "G6").
inline constexpr const char* kChargeRubiesToGold = "RTG";
inline constexpr char kChargeBoxPrefix = 'G';
/// Adoption's ways of paying.
inline constexpr const char* kPayGold = "G";
inline constexpr const char* kPayRubies = "R";

/// Error codes in "info"."errcode"; kDone means the action was carried out.
namespace errcode {
inline constexpr const char* kDone = "TRUE";
inline constexpr const char* kBadRequest = "BAD_REQUEST";
inline constexpr const char* kUnknownAction = "UNKNOWN_ACTION";
inline constexpr const char* kNoPlayer = "NO_PLAYER";
inline constexpr const char* kNotYours = "NOT_YOURS";
inline constexpr const char* kAlready = "ALREADY";
inline constexpr const char* kNoEvent = "NO_EVENT";
inline constexpr const char* kShortRuby = "SHORT_RUBY";
inline constexpr const char* kShortGold = "SHORT_GOLD";
inline constexpr const char* kNoSlot = "NO_SLOT";
inline constexpr const char* kBadPlant = "BAD_PLANT";
inline constexpr const char* kNoReward = "NO_REWARD";
inline constexpr const char* kWriteFailed = "WRITE_FAILED";
/// The player key is missing or wrong.
inline constexpr const char* kBadKey = "BAD_KEY";
/// Too many wrong keys from one client address of late; passes after a while.
inline constexpr const char* kTooMany = "TOO_MANY";
}  // namespace errcode

}  // namespace petalia::protocol
