/*
 * Runs the game's HTTP server and holds together what it needs: store, clock, settings, game
 * service, offerwall and push hub. A request goes from the router to a handler, mostly into
 * GameService, and its result returns as JSON text, a picture or a short page. Server::start
 * builds one Running object, binds the addresses, starts the settings watcher and then the HTTP
 * layer; Server::stop takes these down with the HTTP layer first. The settings are shared through
 * a holder, so a reload by the watcher or a caller reaches handlers that ask for the current ones.
 */
#include "server/Server.h"

#include "server/ErrorLog.h"

#include "server/GameService.h"
#include "server/MoneyRoutes.h"
#include "server/Offerwall.h"
#include "server/PushHub.h"
#include "server/Store.h"
#include "server/http/Multipart.h"

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace petalia::server {
namespace {

using Json = nlohmann::json;
using http::Request;
using http::Response;
using http::htmlEscape;

// The text ends up inside links, so just the characters of host names, IPv4 addresses, bracketed
// IPv6 addresses and a port pass. "localhost:8080" is accepted; a name with a slash, a space, a
// quote or an "@" is not, and neither is an empty one or one above 255 characters.
bool isHostHeader(const std::string& host) {
  return !host.empty() && host.size() <= 255 && std::all_of(host.begin(), host.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == ':' || c == '[' || c == ']';
  });
}


// The replace handler writes the Unicode replacement character for bytes that are not valid UTF-8;
// the library's default would throw on them. An indent of -1 keeps the text on one line.
std::string jsonText(const Json& body) { return body.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Takes text that is already JSON. A std::string picks this overload over the Json one, which
// would otherwise wrap the text as a quoted JSON string.
Response jsonAnswer(const std::string& body) { return Response::json(200, body); }

Response jsonAnswer(const Json& body) { return jsonAnswer(jsonText(body)); }

// Pictures are answered with their own type only: nosniff keeps a browser from reading an
// uploaded picture as a page.
std::optional<Response> fileAnswer(const std::filesystem::path& path, const char* contentType) {
  // Binary mode keeps Windows from translating line ends inside the picture.
  std::ifstream file(path, std::ios::binary);
  // An unreadable or missing file gives nullopt, which the picture routes turn into a 404.
  if (!file) return std::nullopt;
  std::ostringstream content;
  content << file.rdbuf();
  Response response = Response::text(200, content.str(), contentType);
  response.headers.emplace_back("X-Content-Type-Options", "nosniff");
  return response;
}

Response notFound() { return Response::text(404, "Not Found\n"); }

// Expects a name isPictureName has accepted, so whatever does not end in ".png" is a JPEG by its
// extension. The size test comes first because the subtraction would wrap on a shorter name.
const char* pictureType(const std::string& name) {
  return name.size() >= 4 && name.compare(name.size() - 4, 4, ".png") == 0 ? "image/png" : "image/jpeg";
}

// Both bounds are inclusive, and a `fewest` of 1 or more refuses the empty text.
bool allDigits(std::string_view text, std::size_t fewest, std::size_t most) {
  return text.size() >= fewest && text.size() <= most &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A store failure answers 503 with the game's envelope, so the game retries rather than
// taking the answer as a refusal.
http::Handler storeGuarded(http::Handler handler) {
  return [handler = std::move(handler)](const Request& request) {
    try {
      return handler(request);
    } catch (const std::exception& error) {
      errorLog().write("petalia-server: " + request.path + ": " + error.what());
    } catch (...) {
      errorLog().write("petalia-server: " + request.path + ": unknown failure");
    }
    // Reached after either catch branch. The cause stays in the error log, and the client learns
    // no more than the STORE_FAILED code.
    return Response::json(503, jsonText(makeAnswer("STORE_FAILED")));
  };
}

}  // namespace

// The order of the members matters. `options` comes first because later initialisers read it, and
// the store, clock and settings precede the service and offerwall that are built on them.
// Destruction runs in reverse, so the HTTP layer goes before the objects its handlers use. The
// watcher must be joined before this object is destroyed, since destroying a joinable std::thread
// ends the program.
struct Server::Running {
  ServerOptions options;
  std::unique_ptr<Store> store;
  ServerClock clock;
  SettingsHolder settings;
  GameService service;
  Offerwall offerwall;
  PushHub push;
  http::HttpServer http;
  std::string host;
  int port = 0;
  std::vector<int> extraPorts;
  std::thread watcher;
  // Guards `stopping`. The watcher also holds it while it reloads, so stop() waits for a reload in
  // progress before it can set the flag.
  std::mutex watchMutex;
  std::condition_variable watchWake;
  bool stopping = false;
  std::filesystem::file_time_type settingsWrittenAt{};

  // The initialisers read `options`, not `chosen`, which has been moved from by then. An empty
  // clock function selects the system clock. The offerwall receives the folder of the settings
  // file, which is an empty path when no file is configured.
  Running(ServerOptions chosen, std::unique_ptr<Store> opened, Settings initial)
      : options(std::move(chosen)),
        store(std::move(opened)),
        clock(options.clock ? ServerClock(options.clock) : ServerClock()),
        settings(std::move(initial)),
        service(*store, clock, settings, options.dataDir, {}, options.seed),
        offerwall(*store, clock, settings, std::filesystem::path(options.settingsFile).parent_path()),
        http(options.http) {}

  http::Router routes();
  void watchSettings();
  bool reload(std::string& error);
  std::string portalBase(const Request& request) const {
    const std::string hostHeader(request.header("Host"));
    return "http://" + (isHostHeader(hostHeader) ? hostHeader : host + ":" + std::to_string(port));
  }
};

namespace {

// The UTC offset is worked out on each call, so a reload after a daylight-saving change picks up
// the new one unless the file sets its own.
Settings defaultSettings(const ServerOptions& options) {
  Settings defaults;
  defaults.utcOffsetMinutes = ServerClock::localUtcOffsetMinutes();
  defaults.rewards = options.defaultRewards;
  return defaults;
}

// A file that cannot be used throws here and so prevents the start, whereas a later reload with
// the same problem leaves the running settings alone.
Settings readSettings(const ServerOptions& options) {
  if (options.settingsFile.empty()) return defaultSettings(options);
  std::string error;
  auto settings = loadSettingsFile(options.settingsFile, defaultSettings(options), error);
  if (!settings) throw std::runtime_error(error);
  return std::move(*settings);
}

}  // namespace

// Parses over fresh defaults rather than the settings in force, so a member deleted from the file
// falls back to its default. The holder is touched after the whole file has been accepted, which
// means a failed reload changes nothing.
bool Server::Running::reload(std::string& error) {
  if (options.settingsFile.empty()) {
    error = "no settings file";
    return false;
  }
  auto next = loadSettingsFile(options.settingsFile, defaultSettings(options), error);
  if (!next) return false;
  settings.replace(std::move(*next));
  return true;
}

// Runs on the watcher thread. wait_for returns false when the poll interval passes, which enters
// the loop body, and true once `stopping` is set, which ends the loop without waiting out the
// interval.
void Server::Running::watchSettings() {
  std::unique_lock lock(watchMutex);
  while (!watchWake.wait_for(lock, std::chrono::milliseconds(options.settingsPollMs), [this] { return stopping; })) {
    std::error_code failed;
    const auto writtenAt = std::filesystem::last_write_time(options.settingsFile, failed);
    // A file that is missing for a moment, as when an editor replaces it, is tried again at the
    // next poll. Testing for a different time rather than a later one also catches an older file
    // copied back.
    if (failed || writtenAt == settingsWrittenAt) continue;
    // Recorded before the reload, so a broken file is reported once and not at every poll; the
    // next attempt waits for another change of the file.
    settingsWrittenAt = writtenAt;
    std::string error;
    if (!reload(error)) std::cerr << "petalia-server: settings not reloaded: " << error << '\n';
  }
}

// The handlers capture `this`, so the router is tied to this Running object and must not be used
// after it is gone. The posts set up here are wrapped in storeGuarded, so an exception reaches the
// game as an envelope it can read.
http::Router Server::Running::routes() {
  http::Router router;
  const http::RouteOptions form{.mostBodyBytes = options.mostFormBytes};
  // The game's posts carry one form field, the envelope.
  router.post(protocol::path::kActions, storeGuarded([this](const Request& request) {
                return jsonAnswer(service.gameActionText(request.formField(protocol::kFormField), request.remoteAddress));
              }),
              form);
  router.post(protocol::path::kCrossPromotion, storeGuarded([this](const Request& request) {
                return jsonAnswer(service.crossPromotionReport(request.formField(protocol::kFormField)));
              }),
              form);
  router.post(protocol::path::kVersion, storeGuarded([this](const Request& request) {
                return jsonAnswer(service.versionCheck(request.formField(protocol::kFormField), portalBase(request)));
              }),
              form);
  router.post(protocol::path::kPictureUpload, storeGuarded([this](const Request& request) {
                const auto parts = http::parseMultipart(request.header("Content-Type"), request.body);
                const http::FormPart* custno = parts ? http::findPart(*parts, protocol::info::kCustno) : nullptr;
                const http::FormPart* picture = parts ? http::findPart(*parts, protocol::upload::kPicture) : nullptr;
                const http::FormPart* key = parts ? http::findPart(*parts, protocol::info::kKey) : nullptr;
                // The customer number and the picture are required; a body that is not valid
                // multipart leaves all three parts null and ends here too. A missing key is passed
                // on as empty text, leaving the decision to the service. The refusal travels in
                // the envelope, with HTTP status 200.
                if (custno == nullptr || picture == nullptr) return jsonAnswer(makeAnswer(errcode::kBadRequest));
                return jsonAnswer(service.uploadProfilePicture(custno->content, key != nullptr ? key->content : "",
                                                               picture->content, request.remoteAddress));
              }),
              {.mostBodyBytes = GameService::kMostPictureBytes + 64 * 1024});
  // /fileupload/android/flower/<bucket>/<custno>.profile_img
  router.get(std::string(protocol::path::kPictures) + "/*", [this](const Request& request) {
    const std::string_view prefix = protocol::path::kPictures;
    const std::string_view suffix = protocol::upload::kPictureSuffix;
    // Skips the prefix and the slash behind it, which relies on the route pattern having matched.
    std::string_view rest = std::string_view(request.path).substr(prefix.size() + 1);
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos || rest.size() < suffix.size() ||
        rest.substr(rest.size() - suffix.size()) != suffix) {
      return notFound();
    }
    const std::string_view bucket = rest.substr(0, slash);
    // For "12/345.profile_img" the length is 18, the slash is at 2 and the suffix has 12
    // characters, so 18 - 2 - 1 - 12 = 3 characters remain: "345".
    const std::string_view custno = rest.substr(slash + 1, rest.size() - slash - 1 - suffix.size());
    // Both parts go into a file path, and digits alone leave no way to name another folder. A
    // further slash behind the first one lands in `custno` and fails here.
    if (!allDigits(bucket, 1, 3) || !allDigits(custno, 1, 18)) return notFound();
    const auto path = service.profilePicturePath(std::string(bucket), std::string(custno));
    auto answer = path ? fileAnswer(*path, "image/jpeg") : std::nullopt;
    return answer ? std::move(*answer) : notFound();
  });
  // /upload/<ad_kesto|house_ad|exit_icon>/<name>
  router.get(std::string(protocol::path::kOperatorPictures) + "/*", [this](const Request& request) {
    const std::string_view prefix = protocol::path::kOperatorPictures;
    const std::string_view rest = std::string_view(request.path).substr(prefix.size() + 1);
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return notFound();
    const std::string folder(rest.substr(0, slash));
    const std::string name(rest.substr(slash + 1));
    namespace picture = protocol::picture;
    if (folder != picture::kCrossPromotion && folder != picture::kHouseAd && folder != picture::kExitIcon) {
      return notFound();
    }
    // The name is everything behind the first slash, so a deeper path still contains a slash and
    // is refused, as is "..". Together with the fixed list of folders this limits which files can
    // be asked for.
    if (!isPictureName(name)) return notFound();
    const auto path = service.operatorPicturePath(folder, name);
    auto answer = path ? fileAnswer(*path, pictureType(name)) : std::nullopt;
    return answer ? std::move(*answer) : notFound();
  });
  router.get(protocol::path::kClickLog, storeGuarded([this](const Request& request) {
               const bool logged = service.logClick(request.queryParameter(protocol::clickLog::kGame),
                                                    request.queryParameter(protocol::clickLog::kKind));
               return Response::text(logged ? 200 : 400, logged ? "OK" : "BAD_REQUEST");
             }));
  router.get(protocol::path::kPushReport, storeGuarded([this](const Request& request) {
               namespace wire = protocol::push;
               const std::string registrationId = request.queryParameter(wire::kRegistrationId);
               const std::string active = request.queryParameter(wire::kActive);
               const bool saved = service.pushReport(request.queryParameter(wire::kApp), registrationId,
                                                     request.queryParameter(protocol::kLanguageQuery), active);
               // A desktop push registration of ours follows the game's switch.
               if (saved) push.setActive(registrationId, active == wire::kOn);
               return Response::text(saved ? 200 : 400, saved ? "OK" : "BAD_REQUEST");
             }));
  router.get(protocol::path::kGameLink,
             [this](const Request&) { return Response::redirect(settings.current()->storeUrl); });
  router.get("/", [this](const Request& request) {
    const bool korean = request.queryParameter(protocol::kLanguageQuery) == "ko";
    // Taken once, so the whole page is built from one set of settings even if a reload happens
    // meanwhile.
    const auto current = settings.current();
    std::string page = std::string("<!DOCTYPE html><html lang=\"") + (korean ? "ko" : "en") +
                       "\"><head><meta charset=\"utf-8\"><title>" + (korean ? "더 많은 게임" : "More games") +
                       "</title></head><body><h1>" + (korean ? "더 많은 게임" : "More games") + "</h1><ul>";
    namespace houseAd = protocol::houseAd;
    for (const Json& game : current->houseAds) {
      // The link and title are operator text placed in an attribute and in the page body, so both
      // are escaped. A missing member becomes empty text.
      page += "<li><a href=\"" + htmlEscape(game.value(houseAd::kLink, "")) + "\">" +
              htmlEscape(game.value(korean ? houseAd::kTitle : houseAd::kTitleEnglish, "")) + "</a></li>";
    }
    page += "</ul></body></html>";
    return Response::text(200, std::move(page), "text/html; charset=utf-8");
  });
  router.get("/health", [this](const Request&) {
    if (!store->healthy()) return Response::text(503, "store unavailable");
    if (!store->writable()) return Response::text(503, "store cannot write");
    return Response::text(200, "ok");
  });
  // The address is passed as a function because routes() runs as an argument of listen(), before
  // the bound port is stored. Reading `host` and `port` on each call gives the real port even when
  // port 0 was asked for.
  addMoneyRoutes(router, {offerwall, push, settings, [this] {
                    // A wildcard address is reached through the loopback.
                    const bool wildcard = host.empty() || host == "0.0.0.0" || host == "::";
                    return std::pair<std::string, int>(wildcard ? "127.0.0.1" : host, port);
                  }});
  // The game reads an envelope from every answer, refusals of the HTTP layer included.
  router.refusals([](int) { return Response::json(0, jsonText(makeAnswer(errcode::kBadRequest))); });
  if (options.helloEndpoint) {
    router.get("/hello", [](const Request&) { return Response::text(200, "hello"); });
  }
  return router;
}

Server::Server() = default;

Server::~Server() { stop(); }

// Everything is built in a local object that becomes `running_` at the very end, so a failure to
// open the store, read the settings or bind an address leaves the server stopped and free to be
// started again. The reference `r` survives the final move because moving a unique_ptr does not
// move the object it owns.
int Server::start(const std::string& host, int port, const ServerOptions& options) {
  if (running_) throw std::runtime_error("server already running");
  auto running = std::make_unique<Running>(options, openStore(options.database), readSettings(options));
  Running& r = *running;
  r.host = host;
  r.port = r.http.listen(host, port, r.routes());
  // Must follow listen(), which supplies the game port. `parts` itself is local to this call, so
  // routes that run later have to copy the members they need rather than keep a reference to it;
  // the objects its members refer to live until stop().
  ServerParts parts{*r.store, r.settings, r.service, r.clock, r.http, r.port,
                    [&r](std::string& error) { return r.reload(error); }, r.offerwall, r.push};
  for (const ExtraListener& extra : r.options.extraListeners) {
    // Added in the order of the options, so that extraPort(i) answers for extraListeners[i].
    r.extraPorts.push_back(r.http.listen(extra.host, extra.port, extra.routes(parts)));
  }
  if (!options.settingsFile.empty()) {
    std::error_code ignored;
    // Sets the starting point for the watcher, which would otherwise take its first poll for a
    // change and load the file again. It is written before the thread exists and needs no lock.
    r.settingsWrittenAt = std::filesystem::last_write_time(options.settingsFile, ignored);
    r.watcher = std::thread([&r] { r.watchSettings(); });
  }
  // Comes last, after the routes of every address have been registered.
  r.http.start();
  running_ = std::move(running);
  return running_->port;
}

// The HTTP layer stops first, while the store and service its handlers use still exist. The flag
// is set under the mutex so the watcher cannot miss the wake-up between testing it and going to
// sleep. Joining precedes reset(), which destroys the thread object; without a settings file there
// is no watcher and nothing to join. A second call returns at the first line.
void Server::stop() {
  if (!running_) return;
  running_->http.stop();
  {
    const std::lock_guard lock(running_->watchMutex);
    running_->stopping = true;
  }
  running_->watchWake.notify_all();
  if (running_->watcher.joinable()) running_->watcher.join();
  running_.reset();
}

// The pointer is good until stop(), which destroys the hub.
PushHub* Server::pushHub() const { return running_ ? &running_->push : nullptr; }

std::string Server::address() const {
  if (!running_) return {};
  const std::string& host = running_->host;
  const bool bracket = host.find(':') != std::string::npos;
  return "http://" + (bracket ? "[" + host + "]" : host) + ":" + std::to_string(running_->port);
}

std::size_t Server::openConnections() const { return running_ ? running_->http.openConnections() : 0; }
std::size_t Server::waitingConnections() const { return running_ ? running_->http.waitingConnections() : 0; }

// Also answers 0 for an index beyond the listeners that were started.
int Server::extraPort(std::size_t index) const {
  return running_ && index < running_->extraPorts.size() ? running_->extraPorts[index] : 0;
}

bool Server::reloadSettings(std::string& error) {
  if (!running_) {
    error = "server not running";
    return false;
  }
  return running_->reload(error);
}

}  // namespace petalia::server
