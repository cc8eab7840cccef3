#include "server/MoneySettings.h"

#include "protocol/Wire.h"

#include <algorithm>

namespace petalia::server {
namespace {

using json = nlohmann::json;

bool fail(std::string& error, const std::string& where, const std::string& why) {
  error = where + ": " + why;
  return false;
}

/// A text member of at most `most` bytes; missing keeps `out`.
bool text(const json& object, const char* key, std::string& out, std::size_t most, const std::string& where,
          std::string& error) {
  const auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_string()) return fail(error, where + "." + key, "must be a text");
  if (it->get_ref<const std::string&>().size() > most) return fail(error, where + "." + key, "too long");
  out = it->get<std::string>();
  return true;
}

bool oneOf(const std::string& value, std::initializer_list<const char*> allowed) {
  return std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return value == a; });
}

bool plainId(const std::string& id) {
  return !id.empty() && id.size() <= 32 && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

bool colour(const std::string& text) {
  return text.size() == 7 && text[0] == '#' && std::all_of(text.begin() + 1, text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

bool readOfferwall(const json& root, OfferwallSettings& offerwall, std::string& error) {
  const auto it = root.find("offerwall");
  if (it == root.end()) return true;
  if (!it->is_object()) return fail(error, "offerwall", "must be an object");
  const json& node = *it;
  if (node.contains("stand_in")) {
    if (!node["stand_in"].is_boolean()) return fail(error, "offerwall.stand_in", "must be true or false");
    offerwall.standIn = node["stand_in"].get<bool>();
  }
  if (!text(node, "secret_file", offerwall.secretFile, 4096, "offerwall", error)) return false;
  if (!node.contains("offers")) return true;
  if (!node["offers"].is_array() || node["offers"].size() > 100) {
    return fail(error, "offerwall.offers", "must be a list of at most 100 offers");
  }
  std::vector<OfferwallOffer> offers;
  for (std::size_t i = 0; i < node["offers"].size(); ++i) {
    const json& element = node["offers"][i];
    const std::string where = "offerwall.offers[" + std::to_string(i) + "]";
    if (!element.is_object()) return fail(error, where, "must be an object");
    OfferwallOffer offer;
    if (!text(element, "id", offer.id, 32, where, error) || !text(element, "title", offer.title, 200, where, error) ||
        !text(element, "title_e", offer.titleEnglish, 200, where, error)) {
      return false;
    }
    if (!plainId(offer.id)) return fail(error, where + ".id", "1 to 32 letters, digits, '_' or '-'");
    const auto ruby = element.find("ruby");
    if (ruby == element.end() || !ruby->is_number_integer() || ruby->get<std::int64_t>() < 1 ||
        ruby->get<std::int64_t>() > 10000) {
      return fail(error, where + ".ruby", "must be a whole number from 1 to 10000");
    }
    offer.ruby = ruby->get<std::int64_t>();
    offers.push_back(std::move(offer));
  }
  offerwall.offers = std::move(offers);
  return true;
}

bool readStandInAds(const json& root, StandInAdSettings& ads, std::string& error) {
  const auto it = root.find("stand_in_ads");
  if (it == root.end()) return true;
  if (!it->is_object()) return fail(error, "stand_in_ads", "must be an object");
  const json& node = *it;
  namespace wire = protocol::standInAds;
  for (auto [key, out] : {std::pair{"admob_failure", &ads.admobFailure}, std::pair{"tnk_failure", &ads.tnkFailure}}) {
    if (!text(node, key, *out, 16, "stand_in_ads", error)) return false;
    if (!oneOf(*out, {wire::kNoFailure, wire::kNoAd, wire::kTimeout})) {
      return fail(error, std::string("stand_in_ads.") + key, "must be \"none\", \"no_ad\" or \"timeout\"");
    }
  }
  if (!node.contains("ads")) return true;
  if (!node["ads"].is_array() || node["ads"].size() > 100) {
    return fail(error, "stand_in_ads.ads", "must be a list of at most 100 advertisements");
  }
  std::vector<StandInAd> list;
  for (std::size_t i = 0; i < node["ads"].size(); ++i) {
    const json& element = node["ads"][i];
    const std::string where = "stand_in_ads.ads[" + std::to_string(i) + "]";
    if (!element.is_object()) return fail(error, where, "must be an object");
    StandInAd ad;
    if (!text(element, "network", ad.network, 16, where, error) || !text(element, "kind", ad.kind, 16, where, error) ||
        !text(element, "text", ad.text, 200, where, error) ||
        !text(element, "text_e", ad.textEnglish, 200, where, error) ||
        !text(element, "color", ad.color, 7, where, error)) {
      return false;
    }
    if (!oneOf(ad.network, {wire::kAdmob, wire::kTnk})) {
      return fail(error, where + ".network", "must be \"admob\" or \"tnk\"");
    }
    const bool kindFits = ad.network == wire::kTnk
                              ? ad.kind == wire::kInterstitial
                              : oneOf(ad.kind, {wire::kBanner, wire::kInterstitial, wire::kRectangle});
    if (!kindFits) return fail(error, where + ".kind", "not a kind of that network");
    if (!colour(ad.color)) return fail(error, where + ".color", "must be \"#rrggbb\"");
    list.push_back(std::move(ad));
  }
  ads.ads = std::move(list);
  return true;
}

bool readPush(const json& root, PushSettings& push, std::string& error) {
  const auto it = root.find("push");
  if (it == root.end()) return true;
  if (!it->is_object()) return fail(error, "push", "must be an object");
  const auto seconds = it->find("poll_seconds");
  if (seconds == it->end()) return true;
  if (!seconds->is_number_integer() || seconds->get<std::int64_t>() < 1 || seconds->get<std::int64_t>() > 3600) {
    return fail(error, "push.poll_seconds", "must be a whole number from 1 to 3600");
  }
  push.pollSeconds = seconds->get<int>();
  return true;
}

}  // namespace

bool readMoneySettings(const json& root, OfferwallSettings& offerwall, StandInAdSettings& ads, PushSettings& push,
                       std::string& error) {
  return readOfferwall(root, offerwall, error) && readStandInAds(root, ads, error) && readPush(root, push, error);
}

json standInAdsJson(const StandInAdSettings& ads) {
  namespace wire = protocol::standInAds;
  json list = json::array();
  for (const StandInAd& ad : ads.ads) {
    list.push_back({{wire::kNetwork, ad.network},
                    {wire::kKind, ad.kind},
                    {wire::kText, ad.text},
                    {wire::kTextEnglish, ad.textEnglish},
                    {wire::kColour, ad.color}});
  }
  return {{wire::kAds, list}, {wire::kAdmobFailure, ads.admobFailure}, {wire::kTnkFailure, ads.tnkFailure}};
}

}  // namespace petalia::server
