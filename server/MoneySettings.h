#pragma once
// The operator's settings of the offerwall, the desktop ad networks' advertisements and the
// desktop push service: the members "offerwall", "stand_in_ads" and "push" of the settings.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace petalia::server {

struct OfferwallOffer {
  std::string id;
  std::string title;  ///< Korean
  std::string titleEnglish;
  std::int64_t ruby = 0;
};

struct OfferwallSettings {
  /// Serve the stand-in service's page and completion. Off on a live server: completing an
  /// offer there credits rubies without any real offer behind it.
  bool standIn = false;
  /// The file holding the shared secret (relative: beside the settings file). Kept out of the
  /// settings file, which the console shows; without one every reward call is refused.
  std::string secretFile;
  std::vector<OfferwallOffer> offers;
};

/// One advertisement of the desktop stand-ins of the two ad networks.
struct StandInAd {
  std::string network;  ///< "admob" or "tnk"
  std::string kind;     ///< "banner", "interstitial" or "rectangle" (tnk: "interstitial" only)
  std::string text;     ///< Korean
  std::string textEnglish;
  std::string color = "#f6c1cc";  ///< background, "#rrggbb"
};

struct StandInAdSettings {
  std::vector<StandInAd> ads;
  /// Forced outcome of every load, per network: "none" (serve), "no_ad" or "timeout".
  std::string admobFailure = "none";
  std::string tnkFailure = "none";
};

struct PushSettings {
  /// How often the desktop push service asks for new notices, in seconds.
  int pollSeconds = 60;
};

/// Reads the three members from the settings' root object, leaving what is missing as it is;
/// false with the reason in `error` when a member is not valid.
bool readMoneySettings(const nlohmann::json& root, OfferwallSettings& offerwall, StandInAdSettings& ads,
                       PushSettings& push, std::string& error);

/// The stand-in advertisements as the ad endpoint serves them.
nlohmann::json standInAdsJson(const StandInAdSettings& ads);

}  // namespace petalia::server
