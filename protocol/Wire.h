#pragma once
// The words the game and the game server exchange, spelled once for both sides. A request is
// a form post of one field, kFormField, holding the JSON envelope {"info": {...}, "value": {...}};
// the answer is {"info": {...}, "result": ...}. The action's flag travels in "info"."flag",
// the outcome in "info"."errcode".

#include <optional>
#include <string>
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
/// The portal's click log of house ads and exit-popup icons (a GET whose answer is not read).
inline constexpr const char* kClickLog = "/minigame/house_icon_log.php";
/// The portal's invitation link, with the game's id in its query (kGameLinkGame); it sends
/// the store page.
inline constexpr const char* kGameLink = "/gamelink.php";
inline constexpr const char* kGameLinkGame = "gid";
/// The data server's push registration report (a GET whose answer is not read).
inline constexpr const char* kPushReport = "/and_gcm/inputUser.php";
/// The portal's folder of the operator's pictures, one folder of `picture` below it (no
/// trailing slash).
inline constexpr const char* kOperatorPictures = "/upload";
// The desktop's stand-ins of the phone's outside services, served by our own server.
/// The advertisements the operator sets (portal).
inline constexpr const char* kStandInAds = "/standin/ads.php";
/// The push service: a registration id, then the notices for it (data server).
inline constexpr const char* kPushRegister = "/push/register.php";
inline constexpr const char* kPushPoll = "/push/poll.php";
/// The offerwall's page of offers for a customer number and the completion of one (data server).
inline constexpr const char* kOfferwall = "/offerwall/index.php";
inline constexpr const char* kOfferwallComplete = "/offerwall/complete.php";
/// The offerwall service's signed server-to-server reward call.
inline constexpr const char* kOfferwallReward = "/offerwall/reward.php";
}  // namespace path

/// The folders of the operator's pictures below path::kOperatorPictures.
namespace picture {
inline constexpr const char* kCrossPromotion = "ad_kesto";
inline constexpr const char* kHouseAd = "house_ad";
inline constexpr const char* kExitIcon = "exit_icon";
}  // namespace picture

/// The address path of a folder of the operator's pictures, with its trailing slash:
/// "/upload/<folder>/".
[[nodiscard]] std::string operatorPictureFolder(std::string_view folder);

/// The query member of the random fraction that keeps caches from answering ("?ran=").
inline constexpr const char* kCacheBuster = "ran";
/// The query member of the player's language ("ko" or "en"), on the portal page, the push
/// report and the offerwall page.
inline constexpr const char* kLanguageQuery = "LANG";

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
// The version check's advertising: house ads (their list, picture folder, seconds shown and
// the chance of the start alert), the full-screen ads' chance and the networks' shares, the
// banner's place, the exit popup's icons, and the cross-promotion (see `crossPromotion`).
inline constexpr const char* kHouseAdList = "housead_list";
inline constexpr const char* kHouseAdPath = "housead_path";
inline constexpr const char* kHouseAdSeconds = "housead_time";
inline constexpr const char* kHouseAlertProbability = "housealert_prob";
inline constexpr const char* kFullBannerProbability = "full_banner_prob";
inline constexpr const char* kAdmobFullScore = "admob_full_score";
inline constexpr const char* kTnkFullScore = "tnk_full_score";
/// "T" (kBannerTop) for the top of the screen; anything else is the bottom.
inline constexpr const char* kBannerPosition = "banner_pos";
inline constexpr const char* kExitIcons = "admob_exit_house";
inline constexpr const char* kInstallApps = "install_applist";
inline constexpr const char* kInstallRewards = "install_rewardlist";
/// crossPromotion::kClaimAtOnce when an installed promoted app's reward is claimed at once.
inline constexpr const char* kInstallClick = "install_click";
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

/// The banner's place at the top of the screen (member::kBannerPosition).
inline constexpr const char* kBannerTop = "T";

/// Members of each house ad in member::kHouseAdList; its picture is in picture::kHouseAd.
namespace houseAd {
inline constexpr const char* kCode = "code";
inline constexpr const char* kLink = "url";
inline constexpr const char* kPicture = "img";
inline constexpr const char* kTitle = "title";
inline constexpr const char* kTitleEnglish = "title_e";
/// How many times the ad is entered in the shown list.
inline constexpr const char* kScore = "score";
}  // namespace houseAd

/// Members of each exit-popup icon in member::kExitIcons.
namespace exitIcon {
/// The icon picture's path on the portal.
inline constexpr const char* kThumbnail = "thumbnail";
inline constexpr const char* kCode = "code";
inline constexpr const char* kLink = "url";
}  // namespace exitIcon

/// Members of each promoted app in member::kInstallApps and member::kInstallRewards; its
/// pictures are in picture::kCrossPromotion.
namespace crossPromotion {
inline constexpr const char* kPackage = "package_name";
/// kOffered when that reward is offered.
inline constexpr const char* kInstallReward = "install_reward";
inline constexpr const char* kRunReward = "run_reward";
/// kOffered when it is offered to players whose language is not Korean too.
inline constexpr const char* kOfferedAbroad = "enActiveYN";
/// Where to install it from; empty for its store page.
inline constexpr const char* kInstallLink = "install_link";
/// The install and launch popups' pictures, Korean and English (an empty English one: the Korean).
inline constexpr const char* kInstallPicture = "img_big";
inline constexpr const char* kInstallPictureEnglish = "img_big_en";
inline constexpr const char* kRunPicture = "img_run_big";
inline constexpr const char* kRunPictureEnglish = "img_run_big_en";
/// The rubies of each reward (member::kInstallRewards).
inline constexpr const char* kInstallRewardRuby = "install_reward_ruby";
inline constexpr const char* kRunRewardRuby = "run_reward_ruby";
inline constexpr const char* kOffered = "Y";
inline constexpr const char* kNotOffered = "N";
/// The values of member::kInstallClick.
inline constexpr const char* kClaimAtOnce = "TRUE";
inline constexpr const char* kClaimLater = "FALSE";
}  // namespace crossPromotion

/// The click log's query (path::kClickLog): the game code clicked and where.
namespace clickLog {
inline constexpr const char* kGame = "gid";
inline constexpr const char* kKind = "c_type";
inline constexpr const char* kBanner = "banner";
inline constexpr const char* kAlert = "alert";
inline constexpr const char* kIcon = "icon";
}  // namespace clickLog

/// The push registration report's query (path::kPushReport, with kLanguageQuery), and the
/// desktop push service's poll query and answers.
namespace push {
inline constexpr const char* kApp = "app";
inline constexpr const char* kAppName = "flower";
inline constexpr const char* kRegistrationId = "regId";
/// kOn when the id was registered, kOff when it was unregistered.
inline constexpr const char* kActive = "active";
inline constexpr const char* kOn = "Y";
inline constexpr const char* kOff = "N";
/// The poll's last notice number already seen.
inline constexpr const char* kAfter = "after";
/// The registration's answer: the id given, and the poll interval (also in the poll's answer).
inline constexpr const char* kGivenId = "registration_id";
inline constexpr const char* kPollSeconds = "poll_seconds";
/// The poll's answer: the list of notices, each with its number, title and text.
inline constexpr const char* kNotices = "notices";
inline constexpr const char* kNoticeNumber = "seq";
inline constexpr const char* kNoticeTitle = "title";
inline constexpr const char* kNoticeText = "text";
}  // namespace push

/// The stand-in advertisements' answer (path::kStandInAds): the list of ads, and the failure
/// the operator forces on each network.
namespace standInAds {
inline constexpr const char* kAds = "ads";
inline constexpr const char* kAdmobFailure = "admob_failure";
inline constexpr const char* kTnkFailure = "tnk_failure";
// Members of each ad.
inline constexpr const char* kNetwork = "network";
inline constexpr const char* kKind = "kind";
inline constexpr const char* kText = "text";
inline constexpr const char* kTextEnglish = "text_e";
/// "#rrggbb".
inline constexpr const char* kColour = "color";
// The networks, the kinds of ad and the failures.
inline constexpr const char* kAdmob = "admob";
inline constexpr const char* kTnk = "tnk";
inline constexpr const char* kBanner = "banner";
inline constexpr const char* kInterstitial = "interstitial";
inline constexpr const char* kRectangle = "rectangle";
inline constexpr const char* kNoFailure = "none";
inline constexpr const char* kNoAd = "no_ad";
inline constexpr const char* kTimeout = "timeout";
}  // namespace standInAds

/// The offerwall: the page's query (path::kOfferwall, with kLanguageQuery), the completion's
/// form, and the reward call's form, signed by kSignature.
namespace offerwall {
inline constexpr const char* kNetwork = "network";
inline constexpr const char* kCustno = "ucode";
inline constexpr const char* kOffer = "offer";
inline constexpr const char* kRuby = "ruby";
inline constexpr const char* kTransaction = "txid";
inline constexpr const char* kSignature = "sig";
/// The four services of the charge popup's free tab.
inline constexpr const char* kTnk = "tnk";
inline constexpr const char* kAdSync = "adsync";
inline constexpr const char* kAdpopcorn = "adpopcorn";
inline constexpr const char* kNas = "nas";
inline constexpr const char* kNetworks[] = {kTnk, kAdSync, kAdpopcorn, kNas};
}  // namespace offerwall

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
