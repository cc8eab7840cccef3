/*
 * Turns the operator's JSON into a Settings value, checking the type and range of the members it
 * reads. parseSettings starts from defaults and runs one reader function per section; they fill
 * the same Settings and report through one shared error text, and the first failure ends the run
 * with no settings returned. The UTC offset has to be read before the events, whose dates depend
 * on it. loadSettingsFile adds the file access and puts the path in front of the error. The
 * remaining functions tell which events run at a moment and which picture names are acceptable.
 */
#include "server/Settings.h"

#include "server/ServerClock.h"
#include "server/console/PasswordHash.h"

#include "protocol/Wire.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace petalia::server {
namespace {

using nlohmann::json;

// Reading stops at the first member of a wrong type; the message names it for the operator.
struct Reader {
  // Refers to the caller's text, which must be empty at the start for the first failure to be
  // recorded.
  std::string& error;

  // Keeps the first message and ignores later ones. It returns false so that a reader can report
  // and leave in one statement.
  bool fail(const std::string& where, const char* what) {
    if (error.empty()) error = where + ": " + what;
    return false;
  }

  // An absent member counts as success and leaves `out` alone, which is how defaults survive. The
  // range is tested on the 64-bit value before the cast, so `lowest` and `highest` must fit T for
  // the cast to lose nothing. A number written as 1.0 is refused, because the JSON library treats
  // it as a floating-point value.
  template <typename T>
  bool integer(const json& object, const char* key, T& out, std::int64_t lowest, std::int64_t highest,
               const std::string& where) {
    if (!object.contains(key)) return true;
    const json& value = object.at(key);
    if (!value.is_number_integer()) return fail(where + "." + key, "must be a whole number");
    const auto number = value.get<std::int64_t>();
    if (number < lowest || number > highest) return fail(where + "." + key, "is out of range");
    out = static_cast<T>(number);
    return true;
  }

  bool number(const json& object, const char* key, double& out, double lowest, double highest,
              const std::string& where) {
    if (!object.contains(key)) return true;
    const json& value = object.at(key);
    if (!value.is_number()) return fail(where + "." + key, "must be a number");
    const double parsed = value.get<double>();
    // Both bounds are allowed. The test is phrased as "not inside", so a NaN, for which each
    // comparison is false, would be refused as well.
    if (!(parsed >= lowest && parsed <= highest)) return fail(where + "." + key, "is out of range");
    out = parsed;
    return true;
  }

  // Accepts empty text; callers that need a value test for that themselves, as readEvents does for
  // the type.
  bool text(const json& object, const char* key, std::string& out, const std::string& where) {
    if (!object.contains(key)) return true;
    const json& value = object.at(key);
    if (!value.is_string()) return fail(where + "." + key, "must be a text");
    out = value.get<std::string>();
    return true;
  }

  bool flag(const json& object, const char* key, bool& out, const std::string& where) {
    if (!object.contains(key)) return true;
    const json& value = object.at(key);
    if (!value.is_boolean()) return fail(where + "." + key, "must be true or false");
    out = value.get<bool>();
    return true;
  }

  // Has three outcomes: absent gives true with a null `out`, a wrong type gives false, and
  // otherwise `out` points at the member. The pointer leads into `parent`, so it is good as long
  // as that JSON value lives unchanged. array() works the same way, and callers must test for null
  // before using the result.
  bool object(const json& parent, const char* key, const json*& out, const std::string& where) {
    out = nullptr;
    if (!parent.contains(key)) return true;
    if (!parent.at(key).is_object()) return fail(where + "." + key, "must be an object");
    out = &parent.at(key);
    return true;
  }

  bool array(const json& parent, const char* key, const json*& out, const std::string& where) {
    out = nullptr;
    if (!parent.contains(key)) return true;
    if (!parent.at(key).is_array()) return fail(where + "." + key, "must be a list");
    out = &parent.at(key);
    return true;
  }

  // A moment as Unix seconds, or as "YYYY-MM-DD HH:MM[:SS]" on the server's clock.
  bool moment(const json& object, const char* key, std::int64_t& out, int utcOffsetMinutes,
              const std::string& where) {
    // Unlike the other readers of single values, this one requires the member to be present.
    if (!object.contains(key)) return fail(where + "." + key, "is missing");
    const json& value = object.at(key);
    if (value.is_number_integer()) {
      // Unix seconds are taken as they stand; the UTC offset applies to the written form alone.
      out = value.get<std::int64_t>();
      return true;
    }
    if (!value.is_string()) return fail(where + "." + key, "must be Unix seconds or \"YYYY-MM-DD HH:MM\"");
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Catches a character that follows the seconds. "YYYY-MM-DD 09:30" fills 5 fields and leaves
    // the seconds at 0, "09:30:15" in its place fills 6, and "09:30:15x" fills 7 and is refused by
    // the count below.
    char tail = 0;
    const std::string textValue = value.get<std::string>();
    const int fields = std::sscanf(textValue.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour,
                                   &minute, &second, &tail);
    if ((fields != 5 && fields != 6) || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 ||
        minute > 59 || second > 59 || year < 1970) {
      return fail(where + "." + key, "must be Unix seconds or \"YYYY-MM-DD HH:MM\"");
    }
    // The written time is local to the server: with an offset of 540 minutes, 09:00 stands for
    // 00:00 UTC.
    out = ServerClock::unixFromServerDate(year, month, day, hour, minute, second, utcOffsetMinutes);
    return true;
  }

  // Keeps the picture file name of `key` in `pictures`, refusing names that cannot be served.
  bool picture(const json& element, const char* key, std::set<std::string>& pictures, const std::string& where,
               bool optional) {
    std::string name;
    if (!text(element, key, name, where)) return false;
    // `name` starts empty, so an absent member and an empty text are treated alike. For an
    // optional picture both succeed and add nothing to the set.
    if (name.empty()) return optional ? true : fail(where + "." + key, "is missing");
    if (!isPictureName(name)) return fail(where + "." + key, "is not a plain picture file name");
    // A set, so a picture used by several elements is kept once.
    pictures.insert(name);
    return true;
  }
};

// Needs settings.utcOffsetMinutes in its final state, as it converts written dates with it. Events
// are appended to those the defaults already hold.
bool readEvents(Reader& reader, const json& root, Settings& settings) {
  const json* events = nullptr;
  if (!reader.array(root, "events", events, "settings")) return false;
  if (events == nullptr) return true;
  for (std::size_t i = 0; i < events->size(); ++i) {
    const json& element = events->at(i);
    const std::string where = "events[" + std::to_string(i) + "]";
    if (!element.is_object()) return reader.fail(where, "must be an object");
    EventSetting event;
    if (!reader.text(element, "type", event.type, where) ||
        !reader.moment(element, "start", event.startsAt, settings.utcOffsetMinutes, where) ||
        !reader.moment(element, "end", event.endsAt, settings.utcOffsetMinutes, where) ||
        !reader.text(element, "desc_ko", event.textKorean, where) ||
        !reader.text(element, "desc_en", event.textEnglish, where) || !reader.text(element, "data", event.data, where)) {
      return false;
    }
    if (event.type.empty()) return reader.fail(where + ".type", "is missing");
    // Equal times are refused too: an event runs from its start up to but not including its end,
    // so it would contain no moment.
    if (event.endsAt <= event.startsAt) return reader.fail(where, "ends before it starts");
    settings.events.push_back(std::move(event));
  }
  return true;
}

// Both sections are optional, and so is each amount inside them. The values are written straight
// into `settings`, so a failure halfway leaves it partly changed; parseSettings discards it in
// that case.
bool readStartAndRewards(Reader& reader, const json& root, Settings& settings) {
  const json* start = nullptr;
  const json* rewards = nullptr;
  if (!reader.object(root, "start", start, "settings") || !reader.object(root, "rewards", rewards, "settings")) {
    return false;
  }
  // One thousand million is below 2,147,483,647, so a value within this limit fits a 32-bit int as
  // well as a 64-bit field.
  constexpr std::int64_t most = 1'000'000'000;
  if (start != nullptr) {
    StartingValues& s = settings.start;
    if (!reader.integer(*start, "level", s.level, 1, 150, "start") ||
        !reader.integer(*start, "exp", s.exp, 0, most, "start") ||
        !reader.integer(*start, "gold", s.gold, 0, most, "start") ||
        !reader.integer(*start, "ruby", s.ruby, 0, most, "start") ||
        !reader.integer(*start, "volume1", s.volume1, 0, 500, "start") ||
        !reader.integer(*start, "volume2", s.volume2, 0, 500, "start") ||
        !reader.integer(*start, "volume3", s.volume3, 0, 500, "start")) {
      return false;
    }
  }
  if (rewards != nullptr) {
    RewardAmounts& r = settings.rewards;
    if (!reader.integer(*rewards, "attend_ruby", r.attendRuby, 0, 1000, "rewards") ||
        !reader.integer(*rewards, "attend_event_ruby", r.attendEventRuby, 0, 1000, "rewards") ||
        !reader.integer(*rewards, "invite_ruby", r.inviteRuby, 0, 1000, "rewards") ||
        !reader.integer(*rewards, "slot_ruby", r.slotRuby, 0, 1000, "rewards") ||
        !reader.integer(*rewards, "slot_event_ruby", r.slotEventRuby, 0, 1000, "rewards") ||
        !reader.integer(*rewards, "most_day_gold", r.mostDayGold, 0, most, "rewards") ||
        !reader.integer(*rewards, "most_day_exp", r.mostDayExp, 0, most, "rewards") ||
        !reader.integer(*rewards, "min_day_seconds", r.minDaySeconds, 0, 86400, "rewards")) {
      return false;
    }
  }
  return true;
}

// Fills the general house-ad values, then builds one JSON object per advertisement under the names
// the game expects. The names of the pictures are also collected in settings.houseAdPictures.
bool readHouseAds(Reader& reader, const json& root, Settings& settings) {
  const json* houseAds = nullptr;
  if (!reader.object(root, "house_ads", houseAds, "settings")) return false;
  if (houseAds == nullptr) return true;
  const json* list = nullptr;
  if (!reader.text(*houseAds, "path", settings.houseAdPath, "house_ads") ||
      !reader.integer(*houseAds, "time", settings.houseAdSeconds, 1, 3600, "house_ads") ||
      !reader.number(*houseAds, "alert_prob", settings.houseAlertProbability, 0.0, 1.0, "house_ads") ||
      !reader.array(*houseAds, "list", list, "house_ads")) {
    return false;
  }
  // A section without a list is valid and changes just the path, the time and the probability.
  if (list == nullptr) return true;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& element = list->at(i);
    const std::string where = "house_ads.list[" + std::to_string(i) + "]";
    if (!element.is_object()) return reader.fail(where, "must be an object");
    namespace houseAd = protocol::houseAd;
    json announced = json::object();
    // Each setting, and the member of the version check's answer it goes out as.
    for (const auto& [key, member] : {std::pair{"code", houseAd::kCode}, std::pair{"url", houseAd::kLink},
                                      std::pair{"title", houseAd::kTitle}, std::pair{"title_e", houseAd::kTitleEnglish}}) {
      // Declared inside the loop so that a setting left out goes out as empty text and not as the
      // value of the previous one.
      std::string value;
      if (!reader.text(element, key, value, where)) return false;
      announced[member] = value;
    }
    // The weight used when the advertisement gives none; an explicit 0 is accepted.
    int score = 1;
    if (!reader.integer(element, "score", score, 0, 100, where) ||
        !reader.picture(element, "img", settings.houseAdPictures, where, false)) {
      return false;
    }
    announced[houseAd::kScore] = score;
    // at() cannot fail here, because picture() was called with `optional` false and has refused a
    // missing or empty name.
    announced[houseAd::kPicture] = element.at("img");
    settings.houseAds.push_back(std::move(announced));
  }
  return true;
}

// Produces two views of each app: the reward amounts stay as numbers in the CrossPromotionApp,
// while `announced` holds the object in the wire's member names.
bool readCrossPromotion(Reader& reader, const json& root, Settings& settings) {
  const json* crossPromotion = nullptr;
  if (!reader.object(root, "cross_promotion", crossPromotion, "settings")) return false;
  if (crossPromotion == nullptr) return true;
  const json* apps = nullptr;
  if (!reader.flag(*crossPromotion, "install_click", settings.claimInstallAtOnce, "cross_promotion") ||
      !reader.array(*crossPromotion, "apps", apps, "cross_promotion")) {
    return false;
  }
  if (apps == nullptr) return true;
  for (std::size_t i = 0; i < apps->size(); ++i) {
    const json& element = apps->at(i);
    const std::string where = "cross_promotion.apps[" + std::to_string(i) + "]";
    if (!element.is_object()) return reader.fail(where, "must be an object");
    CrossPromotionApp app;
    // An app that does not mention this member counts as not offered abroad.
    bool offeredAbroad = false;
    std::string installLink;
    if (!reader.text(element, "package_name", app.package, where) ||
        !reader.integer(element, "install_reward_ruby", app.installRewardRuby, 0, 1000, where) ||
        !reader.integer(element, "run_reward_ruby", app.runRewardRuby, 0, 1000, where) ||
        !reader.flag(element, "offered_abroad", offeredAbroad, where) ||
        !reader.text(element, "install_link", installLink, where)) {
      return false;
    }
    if (app.package.empty()) return reader.fail(where + ".package_name", "is missing");
    namespace wire = protocol::crossPromotion;
    const auto offered = [](bool yes) { return yes ? wire::kOffered : wire::kNotOffered; };
    // The library reads a list of pairs that each begin with a text as a JSON object. The rewards
    // appear as offered or not offered, without the amount: 5 ruby is announced as offered and 0
    // as not offered.
    app.announced = {{wire::kPackage, app.package},
                     {wire::kInstallReward, offered(app.installRewardRuby > 0)},
                     {wire::kRunReward, offered(app.runRewardRuby > 0)},
                     {wire::kOfferedAbroad, offered(offeredAbroad)},
                     {wire::kInstallLink, installLink}};
    // Each picture setting, and the member it goes out as.
    for (const auto& [key, member] :
         {std::pair{"img_big", wire::kInstallPicture}, std::pair{"img_big_en", wire::kInstallPictureEnglish},
          std::pair{"img_run_big", wire::kRunPicture}, std::pair{"img_run_big_en", wire::kRunPictureEnglish}}) {
      // These pictures are optional. The call also makes sure that a member which is present is
      // text, without which value() below would throw on another type.
      if (!reader.picture(element, key, settings.crossPromotionPictures, where, true)) return false;
      // A picture that was left out is still announced, as empty text.
      app.announced[member] = element.value(key, "");
    }
    settings.crossPromotion.push_back(std::move(app));
  }
  return true;
}

bool readExitIcons(Reader& reader, const json& root, Settings& settings) {
  const json* icons = nullptr;
  if (!reader.array(root, "exit_icons", icons, "settings")) return false;
  if (icons == nullptr) return true;
  for (std::size_t i = 0; i < icons->size(); ++i) {
    const json& element = icons->at(i);
    const std::string where = "exit_icons[" + std::to_string(i) + "]";
    if (!element.is_object()) return reader.fail(where, "must be an object");
    std::string code, url;
    if (!reader.text(element, "code", code, where) || !reader.text(element, "url", url, where) ||
        !reader.picture(element, "img", settings.exitIconPictures, where, false)) {
      return false;
    }
    namespace exitIcon = protocol::exitIcon;
    // Here the folder is joined to the file name, whereas house ads and cross promotions announce
    // the bare name. "img" is known to be present since picture() has just required it.
    const std::string thumbnail =
        protocol::operatorPictureFolder(protocol::picture::kExitIcon) + element.at("img").get<std::string>();
    settings.exitIcons.push_back({{exitIcon::kThumbnail, thumbnail}, {exitIcon::kCode, code}, {exitIcon::kLink, url}});
  }
  return true;
}

// Reads the advertising values, the board and the store link. A section that is absent keeps its
// defaults, and the probability must lie between 0 and 1 inclusive.
bool readAdsAndBoard(Reader& reader, const json& root, Settings& settings) {
  const json* ads = nullptr;
  const json* board = nullptr;
  if (!reader.object(root, "ads", ads, "settings") || !reader.object(root, "board", board, "settings")) return false;
  if (ads != nullptr) {
    if (!reader.number(*ads, "full_banner_prob", settings.fullBannerProbability, 0.0, 1.0, "ads") ||
        !reader.text(*ads, "banner_pos", settings.bannerPosition, "ads") ||
        !reader.number(*ads, "admob_full_score", settings.admobFullScore, 0.0, 1e6, "ads") ||
        !reader.number(*ads, "tnk_full_score", settings.tnkFullScore, 0.0, 1e6, "ads") ||
        !reader.flag(*ads, "adsoo", settings.adsoo, "ads")) {
      return false;
    }
  }
  if (board != nullptr) {
    if (!reader.text(*board, "url", settings.boardUrl, "board") || !reader.flag(*board, "open", settings.boardOpen, "board")) {
      return false;
    }
  }
  // The last read decides the result, as the failures above have already returned.
  return reader.text(root, "store_url", settings.storeUrl, "settings");
}

bool readConsole(Reader& reader, const json& root, Settings& settings) {
  const json* console = nullptr;
  if (!reader.object(root, "console", console, "settings")) return false;
  if (console == nullptr) return true;
  ConsoleSettings& c = settings.console;
  // The session length may run from one minute to 7 * 24 * 60 = 10080 minutes, which is a week.
  if (!reader.text(*console, "password_hash", c.passwordHash, "console") ||
      !reader.integer(*console, "session_minutes", c.sessionMinutes, 1, 7 * 24 * 60, "console") ||
      !reader.flag(*console, "secure_cookie", c.secureCookie, "console")) {
    return false;
  }
  // An empty hash is accepted as not set. Other text has to have the form of a hash, so a password
  // typed in directly is reported when the settings load.
  if (!c.passwordHash.empty() && !console::isPasswordHash(c.passwordHash)) {
    return reader.fail("console.password_hash", "is not a hash written by petalia-server --hash-password");
  }
  return true;
}

}  // namespace

// The pointers lead into `events`, so they are good while this Settings object lives and its
// events stay unchanged. The start is included and the end is not: an event from 100 to 200 runs
// at 100 and at 199 but no longer at 200, so events placed back to back do not overlap.
std::vector<const EventSetting*> Settings::runningEvents(std::int64_t now) const {
  std::vector<const EventSetting*> running;
  for (const EventSetting& event : events) {
    if (event.startsAt <= now && now < event.endsAt) running.push_back(&event);
  }
  return running;
}

// Uses the same interval as runningEvents, and the two have to be changed together. The type must
// match exactly, including case.
bool Settings::eventRunning(std::string_view type, std::int64_t now) const {
  return std::any_of(events.begin(), events.end(), [&](const EventSetting& event) {
    return event.type == type && event.startsAt <= now && now < event.endsAt;
  });
}

// Accepts at most 64 characters: a stem of ASCII letters, digits, "_" and "-", one dot and a
// lower-case extension. "a-1.png" passes, while ".png", "a.b.png", "a.PNG" and "a" do not. Slashes
// and ".." cannot pass, and the picture routes of the server rely on that when they turn a name
// into a path.
bool isPictureName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  const std::size_t dot = name.find('.');
  // Refuses a leading dot, which would leave the stem empty, then a name with no dot, then one
  // with a second dot.
  if (dot == 0 || dot == std::string_view::npos || name.find('.', dot + 1) != std::string_view::npos) return false;
  const std::string_view stem = name.substr(0, dot);
  const std::string_view extension = name.substr(dot + 1);
  const bool plainStem = std::all_of(stem.begin(), stem.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
  return plainStem && (extension == "png" || extension == "jpg" || extension == "jpeg");
}

namespace {

// Where a JSON syntax error is, as "line L, column C" (both from 1) of `text`.
std::string syntaxErrorPlace(std::string_view text, std::size_t byte) {
  // `byte` counts from 1 and names the offending character, so `byte - 1` characters come before
  // it. A 0 is kept from wrapping, and a position past the end is cut to the length of the text.
  const std::string_view before = text.substr(0, std::min(text.size(), byte > 0 ? byte - 1 : 0));
  const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t lineStart = before.rfind('\n');
  const std::size_t column = before.size() - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

// Takes the defaults by value and overwrites what the text mentions. On failure the partly filled
// copy is dropped and nullopt returned, so a caller sees a complete set or none.
std::optional<Settings> parseSettings(std::string_view text, Settings defaults, std::string& error) {
  // Needed because Reader::fail writes just into an empty text; a message left from an earlier
  // call would hide the new one.
  error.clear();
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& broken) {
    error = "settings: " + syntaxErrorPlace(text, broken.byte) + ": not valid JSON";
    return std::nullopt;
  } catch (const json::out_of_range&) {
    // A number too large for any type: the parser throws this one instead of a parse error.
    error = "settings: a number too large to read";
    return std::nullopt;
  }
  if (!root.is_object()) {
    error = "settings: not a JSON object";
    return std::nullopt;
  }
  Settings settings = std::move(defaults);
  Reader reader{error};
  // The chain stops at the first reader that returns false, so its order is also the order in
  // which problems are reported. utc_offset_minutes has to stay ahead of readEvents, or written
  // dates would be converted with the default offset. readMoneySettings is given the error text
  // itself instead of the Reader.
  const bool read = reader.number(root, "version", settings.latestVersion, 0.0, 1e9, "settings") &&
                    reader.integer(root, "utc_offset_minutes", settings.utcOffsetMinutes, -14 * 60, 14 * 60, "settings") &&
                    readEvents(reader, root, settings) && readStartAndRewards(reader, root, settings) &&
                    readHouseAds(reader, root, settings) && readCrossPromotion(reader, root, settings) &&
                    readExitIcons(reader, root, settings) && readAdsAndBoard(reader, root, settings) &&
                    readConsole(reader, root, settings) &&
                    readMoneySettings(root, settings.offerwall, settings.standInAds, settings.push, error);
  if (!read) return std::nullopt;
  return settings;
}

// For callers that have no defaults of their own beyond the UTC offset; the other values come from
// a default-constructed Settings.
std::optional<Settings> parseSettings(std::string_view text, int defaultUtcOffsetMinutes, std::string& error) {
  Settings defaults;
  defaults.utcOffsetMinutes = defaultUtcOffsetMinutes;
  return parseSettings(text, std::move(defaults), error);
}

std::optional<Settings> loadSettingsFile(const std::string& path, Settings defaults, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::ostringstream content;
  content << file.rdbuf();
  auto settings = parseSettings(content.str(), std::move(defaults), error);
  // "settings: line 3, ..." becomes "FILE: line 3, ...".
  constexpr std::string_view generic = "settings: ";
  // The prefix is removed when it stands at the very start. A message such as "events[0].type: is
  // missing" has no such prefix and is kept whole behind the path, and so is one beginning
  // "settings.version: ", where a dot follows instead of the colon.
  if (!settings) error = path + ": " + (error.rfind(generic, 0) == 0 ? error.substr(generic.size()) : error);
  return settings;
}

// The file counterpart of the parseSettings overload that takes an offset.
std::optional<Settings> loadSettingsFile(const std::string& path, int defaultUtcOffsetMinutes, std::string& error) {
  Settings defaults;
  defaults.utcOffsetMinutes = defaultUtcOffsetMinutes;
  return loadSettingsFile(path, std::move(defaults), error);
}

}  // namespace petalia::server
