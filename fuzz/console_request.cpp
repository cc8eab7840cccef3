// Feeds arbitrary requests to the operator's console as a logged-in operator would send them
// (and as anyone else could): the path, query, cookies and form bodies of every page, the
// settings editors included, against a fresh in-memory store and settings file per input.

#include "server/GameService.h"
#include "server/Settings.h"
#include "server/SqliteStore.h"
#include "server/console/Console.h"
#include "server/console/PasswordHash.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

using namespace petalia::server;

const std::string& passwordHash() {
  static const std::string hash = console::hashPassword("fuzz", console::kFewestPasswordIterations);
  return hash;
}

std::string settingsText() {
  return R"({"console": {"password_hash": ")" + passwordHash() +
         R"("}, "events": [{"type": "notice", "start": "2024-01-01 00:00", "end": "2030-01-01 00:00", "desc_en": "hi"}],
            "house_ads": {"list": []}})";
}

struct World {
  std::filesystem::path settingsPath =
      std::filesystem::temp_directory_path() / ("petalia-fuzz-console-" + console::randomHex(6) + ".json");
  SqliteStore store{":memory:"};
  ServerClock clock{[] { return std::int64_t{1714564800}; }};
  SettingsHolder settings{[this] {
    std::ofstream(settingsPath) << settingsText();
    std::string error;
    return *parseSettings(settingsText(), 0, error);
  }()};
  console::SettingsEditor editor{settingsPath.string(), [this](std::string& error) {
                                   auto next = loadSettingsFile(settingsPath.string(), 0, error);
                                   if (next) settings.replace(std::move(*next));
                                   return next.has_value();
                                 }};
  console::Console console{console::ConsoleServices{store, clock, settings, editor, {}, [] { return std::int64_t{1800000000}; }}};
  std::string cookie;
  std::string csrf;

  World() {
    PlayerRecord player;
    player.deviceId = "fuzz-device";
    player.nick = "mina";
    player.ruby = 10;
    store.createPlayer(player, 1714564800, [] { return std::string("1000000001"); });
    console::ConsoleRequest login;
    login.method = "POST";
    login.path = "/login";
    login.body = "password=fuzz";
    const std::string setCookie = console.handle(login).header("Set-Cookie");
    cookie = setCookie.substr(0, setCookie.find(';'));
    console::ConsoleRequest overview;
    overview.method = "GET";
    overview.path = "/";
    overview.headers["cookie"] = cookie;
    const std::string page = console.handle(overview).body;
    const std::size_t at = page.find("name=\"csrf\" value=\"");
    if (at != std::string::npos) csrf = page.substr(at + 19, 64);
  }
  ~World() {
    std::error_code ignored;
    std::filesystem::remove(settingsPath, ignored);
  }
};

const char* const kPaths[] = {"/", "/login", "/logout", "/players", "/players/rubies", "/rankings",
                              "/events", "/house-ads", "/notices", "/language", "/style.css"};

}  // namespace

// Input: byte 0 picks the method and whether the session, its token and an Origin are sent,
// byte 1 the path (or, past the list, the next line is the path); then lines: query, extra
// cookie header, body. "{stamp}" in the body stands for the settings file's current stamp, so
// that edits get past the check for a page opened before another save. Seeds:
// fuzz/seeds/console_request/.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  World world;
  std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  const auto line = [&rest]() {
    const std::size_t end = rest.find('\n');
    const std::string_view part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return std::string(part);
  };
  console::ConsoleRequest request;
  request.method = (data[0] & 1) != 0 ? "POST" : ((data[0] & 8) != 0 ? "PUT" : "GET");
  const std::size_t pathIndex = data[1] % (std::size(kPaths) + 1);
  request.path = pathIndex < std::size(kPaths) ? kPaths[pathIndex] : line();
  request.query = line();
  const std::string cookies = line();
  request.headers["cookie"] = ((data[0] & 2) != 0 ? world.cookie + "; " : std::string()) + cookies;
  request.headers["host"] = "console.test";
  if ((data[0] & 16) != 0) request.headers["origin"] = "http://console.test";
  request.body = std::string(rest);
  constexpr std::string_view kStampMark = "{stamp}";
  if (const std::size_t mark = request.body.find(kStampMark); mark != std::string::npos) {
    console::EditError ignored;
    if (const auto snapshot = world.editor.read(ignored)) request.body.replace(mark, kStampMark.size(), snapshot->stamp);
  }
  if ((data[0] & 4) != 0) request.body += "&csrf=" + world.csrf;
  request.remoteAddress = "10.0.0.1";
  world.console.handle(request);
  return 0;
}
