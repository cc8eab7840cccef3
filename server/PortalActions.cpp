// The portal's side of the service: version check, cross-promotion reports, click log and
// push report, and the picture files of players and of the operator.

#include "server/GameService.h"

#include "server/GameStrings.h"
#include "server/JpegCheck.h"

#include <fstream>
#include <system_error>

namespace petalia::server {
namespace {

using Json = nlohmann::json;

bool isPlainCode(const std::string& text, std::size_t mostBytes) {
  return !text.empty() && text.size() <= mostBytes && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-' || c == ':';
  });
}

}  // namespace

Json GameService::versionCheck(std::string_view myObject, const std::string& portalBase) {
  namespace member = protocol::member;
  namespace crossPromotion = protocol::crossPromotion;
  if (!parseEnvelope(myObject)) return makeAnswer(errcode::kBadRequest);
  const auto settings = settings_.current();
  const Settings& s = *settings;
  Json apps = Json::array();
  Json rewards = Json::array();
  for (const CrossPromotionApp& app : s.crossPromotion) {
    apps.push_back(app.announced);
    rewards.push_back({{crossPromotion::kPackage, app.package},
                       {crossPromotion::kInstallRewardRuby, app.installRewardRuby},
                       {crossPromotion::kRunRewardRuby, app.runRewardRuby}});
  }
  const std::string houseAdPath = s.houseAdPath.rfind('/', 0) == 0 ? portalBase + s.houseAdPath : s.houseAdPath;
  const char* claim = s.claimInstallAtOnce ? crossPromotion::kClaimAtOnce : crossPromotion::kClaimLater;
  return makeAnswer(errcode::kDone, {{member::kVersion, s.latestVersion},
                                     {member::kHouseAdList, s.houseAds},
                                     {member::kHouseAdPath, houseAdPath},
                                     {member::kHouseAdSeconds, s.houseAdSeconds},
                                     {member::kHouseAlertProbability, s.houseAlertProbability},
                                     {member::kFullBannerProbability, s.fullBannerProbability},
                                     {member::kExitIcons, s.exitIcons},
                                     {member::kBannerPosition, s.bannerPosition},
                                     {member::kAdmobFullScore, s.admobFullScore},
                                     {member::kTnkFullScore, s.tnkFullScore},
                                     {member::kInstallApps, std::move(apps)},
                                     {member::kInstallRewards, std::move(rewards)},
                                     {member::kInstallClick, claim},
                                     {member::kBoardUrl, s.boardUrl},
                                     {member::kBoardOpen, s.boardOpen ? "true" : "false"},
                                     {member::kAdsoo, s.adsoo ? "true" : "false"}});
}

Json GameService::crossPromotionReport(std::string_view myObject) {
  const auto envelope = parseEnvelope(myObject);
  if (!envelope) return makeAnswer(errcode::kBadRequest);
  const Json& info = envelope->info;
  namespace flag = protocol::flag;
  const auto sent = textMember(info, protocol::info::kFlag, 32);
  const auto deviceId = textMember(info, protocol::info::kDeviceId, 128);
  const auto package = textMember(info, protocol::info::kRewardApp, 128);
  const auto rewardType = integerMember(info, protocol::info::kRewardType, -1, 9);
  const auto rewardCode = integerMember(info, protocol::info::kRewardCode, -1, 9);
  const bool knownFlag = sent && (*sent == flag::kAdView || *sent == flag::kInstallClick ||
                                  *sent == flag::kInstallReward || *sent == flag::kRunReward);
  if (!knownFlag || !deviceId || !isDeviceId(*deviceId) || !package || !isPlainCode(*package, 128) || !rewardType ||
      !rewardCode) {
    return makeAnswer(errcode::kBadRequest);
  }
  const std::int64_t now = clock_.now();
  store_.logActivity({*sent, *deviceId,
                      Json{{"package", *package}, {"reward_type", *rewardType}, {"reward_code", *rewardCode}}.dump()},
                     now);
  if (*sent == flag::kAdView || *sent == flag::kInstallClick) return makeAnswer(errcode::kDone);

  const auto settings = settings_.current();
  const bool install = *sent == flag::kInstallReward;
  std::int64_t reward = 0;
  for (const CrossPromotionApp& app : settings->crossPromotion) {
    if (app.package == *package) reward = install ? app.installRewardRuby : app.runRewardRuby;
  }
  if (reward <= 0) return makeAnswer(errcode::kNoReward);
  const auto custno = store_.customerOfDevice(*deviceId);
  if (!custno) return makeAnswer(errcode::kNoPlayer);
  const char* code = errcode::kDone;
  std::int64_t ruby = 0;
  const std::string key = std::string(install ? "install:" : "run:") + *package;
  store_.updatePlayer(*custno, now, [&](PlayerTransaction& transaction) {
    PlayerRecord& player = transaction.player();
    ruby = player.ruby;
    if (!transaction.claimOnce(key)) {
      code = errcode::kAlready;
      return false;
    }
    transaction.changeBalance(Currency::Ruby, reward, *sent);
    ruby = player.ruby;
    return true;
  });
  return makeAnswer(code, {{protocol::member::kRuby, ruby}});
}

bool GameService::logClick(const std::string& gameCode, const std::string& kind) {
  namespace clickLog = protocol::clickLog;
  if (!isPlainCode(gameCode, 32) || (kind != clickLog::kBanner && kind != clickLog::kAlert && kind != clickLog::kIcon)) {
    return false;
  }
  store_.logActivity({"click_" + kind, gameCode, "{}"}, clock_.now());
  return true;
}

bool GameService::pushReport(const std::string& app, const std::string& registrationId, const std::string& lang,
                             const std::string& active) {
  namespace push = protocol::push;
  if (app != push::kAppName || !isPlainCode(registrationId, 4096) || (lang != "ko" && lang != "en") ||
      (active != push::kOn && active != push::kOff)) {
    return false;
  }
  store_.savePushRegistration(registrationId, lang, active == push::kOn, clock_.now());
  return true;
}

Json GameService::uploadProfilePicture(const std::string& custno, const std::string& key, const std::string& jpeg,
                                       const std::string& clientAddress) {
  if (!isCustomerNumber(custno) || key.size() > kPlayerKeyLength) return makeAnswer(errcode::kBadRequest);
  const std::int64_t now = clock_.now();
  if (refusals_.heldBack(clientAddress, now)) return makeAnswer(errcode::kTooMany);
  const Caller caller{custno, key, clientAddress};
  auto keyed = keyedPlayer(caller, now);
  if (auto* refusal = std::get_if<const char*>(&keyed)) {
    noteRefusal(caller, *refusal, now);
    return makeAnswer(*refusal);
  }
  if (jpeg.size() > kMostPictureBytes || !decodesAsJpeg(jpeg)) return makeAnswer(errcode::kBadRequest);
  const auto target = profilePicturePath(pictureBucket(custno), custno);
  if (!target) return makeAnswer(errcode::kBadRequest);
  std::error_code error;
  std::filesystem::create_directories(target->parent_path(), error);
  // Written beside the target and renamed over it, so a download never sees half a picture.
  // Each upload writes a file of its own: uploads of one player at the same time (or from
  // several servers sharing the folder) must not write through one file.
  const std::filesystem::path partial = target->string() + "." + randomTag() + ".part";
  bool written = false;
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file.write(jpeg.data(), static_cast<std::streamsize>(jpeg.size()));
    file.close();
    written = !file.fail();
  }
  if (written) std::filesystem::rename(partial, *target, error);
  if (!written || error) {
    std::filesystem::remove(partial, error);
    return makeAnswer(errcode::kWriteFailed);
  }
  return makeAnswer(errcode::kDone);
}

std::optional<std::filesystem::path> GameService::profilePicturePath(const std::string& bucket,
                                                                      const std::string& custno) const {
  if (!isCustomerNumber(custno) || bucket != pictureBucket(custno)) return std::nullopt;
  return dataDir_ / std::filesystem::path(protocol::path::kPictures).relative_path() / bucket /
         (custno + protocol::upload::kPictureSuffix);
}

std::optional<std::filesystem::path> GameService::operatorPicturePath(const std::string& folder,
                                                                       const std::string& name) const {
  const auto settings = settings_.current();
  namespace picture = protocol::picture;
  const std::set<std::string>* listed = folder == picture::kCrossPromotion ? &settings->crossPromotionPictures
                                        : folder == picture::kHouseAd      ? &settings->houseAdPictures
                                        : folder == picture::kExitIcon     ? &settings->exitIconPictures
                                                                           : nullptr;
  if (listed == nullptr || listed->count(name) == 0) return std::nullopt;
  return dataDir_ / std::filesystem::path(protocol::path::kOperatorPictures).relative_path() / folder / name;
}

}  // namespace petalia::server
