#include "server/Server.h"

#include "server/GameService.h"
#include "server/Store.h"

#include <httplib.h>

#include <condition_variable>
#include <fstream>
#include <iostream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <sys/socket.h>

namespace petalia::server {
namespace {

using Json = nlohmann::json;

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string decodeFormComponent(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      decoded += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      decoded += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// One field of an application/x-www-form-urlencoded body, decoded; the first of a repeated
// name wins, and a missing field reads as empty.
std::string formField(std::string_view body, std::string_view name) {
  std::size_t start = 0;
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view pair = body.substr(start, end - start);
    const std::size_t equals = pair.find('=');
    if (!pair.empty() && decodeFormComponent(pair.substr(0, equals)) == name) {
      return equals == std::string_view::npos ? std::string() : decodeFormComponent(pair.substr(equals + 1));
    }
    start = end + 1;
  }
  return {};
}

std::string htmlEscape(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

bool isHostHeader(const std::string& host) {
  return !host.empty() && host.size() <= 255 && std::all_of(host.begin(), host.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == ':' || c == '[' || c == ']';
  });
}

std::string jsonText(const Json& body) { return body.dump(-1, ' ', false, Json::error_handler_t::replace); }

void sendJsonText(httplib::Response& response, const std::string& body) {
  response.set_content(body, "application/json; charset=utf-8");
}

void sendJson(httplib::Response& response, const Json& body) { sendJsonText(response, jsonText(body)); }

bool sendFile(httplib::Response& response, const std::filesystem::path& path, const char* contentType) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream content;
  content << file.rdbuf();
  response.set_content(content.str(), contentType);
  return true;
}

const char* pictureType(const std::string& name) {
  return name.size() >= 4 && name.compare(name.size() - 4, 4, ".png") == 0 ? "image/png" : "image/jpeg";
}

}  // namespace

struct Server::Running {
  ServerOptions options;
  std::unique_ptr<Store> store;
  ServerClock clock;
  SettingsHolder settings;
  GameService service;
  httplib::Server http;
  std::string host;
  int port = 0;
  socket_t listeningSocket = INVALID_SOCKET;
  std::thread listener;
  std::thread watcher;
  std::mutex watchMutex;
  std::condition_variable watchWake;
  bool stopping = false;
  std::filesystem::file_time_type settingsWrittenAt{};

  Running(ServerOptions chosen, std::unique_ptr<Store> opened, Settings initial)
      : options(std::move(chosen)),
        store(std::move(opened)),
        clock(options.clock ? ServerClock(options.clock) : ServerClock()),
        settings(std::move(initial)),
        service(*store, clock, settings, options.dataDir) {}

  void routes();
  void watchSettings();
  bool reload(std::string& error);
  std::string portalBase(const httplib::Request& request) const {
    const std::string hostHeader = request.get_header_value("Host");
    return "http://" + (isHostHeader(hostHeader) ? hostHeader : host + ":" + std::to_string(port));
  }
};

namespace {

Settings readSettings(const ServerOptions& options) {
  const int localOffset = ServerClock::localUtcOffsetMinutes();
  if (options.settingsFile.empty()) {
    Settings defaults;
    defaults.utcOffsetMinutes = localOffset;
    return defaults;
  }
  std::string error;
  auto settings = loadSettingsFile(options.settingsFile, localOffset, error);
  if (!settings) throw std::runtime_error(error);
  return std::move(*settings);
}

}  // namespace

bool Server::Running::reload(std::string& error) {
  if (options.settingsFile.empty()) {
    error = "no settings file";
    return false;
  }
  auto next = loadSettingsFile(options.settingsFile, ServerClock::localUtcOffsetMinutes(), error);
  if (!next) return false;
  settings.replace(std::move(*next));
  return true;
}

void Server::Running::watchSettings() {
  std::unique_lock lock(watchMutex);
  while (!watchWake.wait_for(lock, std::chrono::milliseconds(options.settingsPollMs), [this] { return stopping; })) {
    std::error_code failed;
    const auto writtenAt = std::filesystem::last_write_time(options.settingsFile, failed);
    if (failed || writtenAt == settingsWrittenAt) continue;
    settingsWrittenAt = writtenAt;
    std::string error;
    if (!reload(error)) std::cerr << "petalia-server: settings not reloaded: " << error << '\n';
  }
}

void Server::Running::routes() {
  const std::size_t mostFormBytes = options.mostFormBytes;
  // The game's posts carry one form field, "myObject"; the body is read here, with our own
  // size limit, rather than by the library's smaller fixed form limit.
  using FormAnswer = std::function<std::string(const std::string& myObject, const httplib::Request&)>;
  const auto formPost = [mostFormBytes](FormAnswer answer) {
    return [mostFormBytes, answer = std::move(answer)](const httplib::Request& request, httplib::Response& response,
                                                       const httplib::ContentReader& reader) {
      std::string body;
      bool tooLarge = false;
      reader([&](const char* data, std::size_t length) {
        if (body.size() + length > mostFormBytes) {
          tooLarge = true;
          return false;
        }
        body.append(data, length);
        return true;
      });
      if (tooLarge) {
        response.status = 413;
        sendJson(response, makeAnswer(errcode::kBadRequest));
        return;
      }
      sendJsonText(response, answer(formField(body, "myObject"), request));
    };
  };
  http.Post("/android/flower/item_action_v1.1.php",
            formPost([this](const std::string& myObject, const httplib::Request& request) {
              return service.gameActionText(myObject, request.remote_addr);
            }));
  http.Post("/minigame/adkesto_action.php", formPost([this](const std::string& myObject, const httplib::Request&) {
              return jsonText(service.crossPromotionReport(myObject));
            }));
  http.Post("/minigame/game_action6.php",
            formPost([this](const std::string& myObject, const httplib::Request& request) {
              return jsonText(service.versionCheck(myObject, portalBase(request)));
            }));

  http.Post("/android/flower/img_upload.php", [this](const httplib::Request& request, httplib::Response& response) {
    if (!request.is_multipart_form_data() || !request.has_file("ucode") || !request.has_file("simg")) {
      sendJson(response, makeAnswer(errcode::kBadRequest));
      return;
    }
    const std::string key = request.has_file("ukey") ? request.get_file_value("ukey").content : std::string();
    sendJson(response, service.uploadProfilePicture(request.get_file_value("ucode").content, key,
                                                    request.get_file_value("simg").content, request.remote_addr));
  });
  http.Get(R"(/fileupload/android/flower/([0-9]{1,3})/([0-9]{1,18})\.profile_img)",
           [this](const httplib::Request& request, httplib::Response& response) {
             const auto path = service.profilePicturePath(request.matches[1], request.matches[2]);
             if (!path || !sendFile(response, *path, "image/jpeg")) response.status = 404;
           });
  http.Get(R"(/upload/(ad_kesto|house_ad|exit_icon)/([A-Za-z0-9_.\-]{1,64}))",
           [this](const httplib::Request& request, httplib::Response& response) {
             const std::string name = request.matches[2];
             const auto path = service.operatorPicturePath(request.matches[1], name);
             if (!path || !sendFile(response, *path, pictureType(name))) response.status = 404;
           });
  http.Get("/minigame/house_icon_log.php", [this](const httplib::Request& request, httplib::Response& response) {
    const bool logged = service.logClick(request.get_param_value("gid"), request.get_param_value("c_type"));
    response.status = logged ? 200 : 400;
    response.set_content(logged ? "OK" : "BAD_REQUEST", "text/plain");
  });
  http.Get("/and_gcm/inputUser.php", [this](const httplib::Request& request, httplib::Response& response) {
    const bool saved = service.pushReport(request.get_param_value("app"), request.get_param_value("regId"),
                                          request.get_param_value("LANG"), request.get_param_value("active"));
    response.status = saved ? 200 : 400;
    response.set_content(saved ? "OK" : "BAD_REQUEST", "text/plain");
  });
  http.Get("/gamelink.php", [this](const httplib::Request&, httplib::Response& response) {
    response.set_redirect(settings.current()->storeUrl);
  });
  http.Get("/", [this](const httplib::Request& request, httplib::Response& response) {
    const bool korean = request.get_param_value("LANG") == "ko";
    const auto current = settings.current();
    std::string page = std::string("<!DOCTYPE html><html lang=\"") + (korean ? "ko" : "en") +
                       "\"><head><meta charset=\"utf-8\"><title>" + (korean ? "더 많은 게임" : "More games") +
                       "</title></head><body><h1>" + (korean ? "더 많은 게임" : "More games") + "</h1><ul>";
    for (const Json& game : current->houseAds) {
      page += "<li><a href=\"" + htmlEscape(game.value("url", "")) + "\">" +
              htmlEscape(game.value(korean ? "title" : "title_e", "")) + "</a></li>";
    }
    page += "</ul></body></html>";
    response.set_content(page, "text/html; charset=utf-8");
  });
  http.Get("/health", [this](const httplib::Request&, httplib::Response& response) {
    const bool up = store->healthy();
    response.status = up ? 200 : 503;
    response.set_content(up ? "ok" : "store unavailable", "text/plain");
  });
  if (options.helloEndpoint) {
    http.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("hello", "text/plain");
    });
  }
  http.set_exception_handler([](const httplib::Request& request, httplib::Response& response, std::exception_ptr failure) {
    try {
      if (failure) std::rethrow_exception(failure);
    } catch (const std::exception& error) {
      std::cerr << "petalia-server: " << request.path << ": " << error.what() << '\n';
    } catch (...) {
      std::cerr << "petalia-server: " << request.path << ": unknown failure\n";
    }
    response.status = 503;
    sendJson(response, makeAnswer("STORE_FAILED"));
  });
}

Server::Server() = default;

Server::~Server() { stop(); }

int Server::start(const std::string& host, int port, const ServerOptions& options) {
  if (running_) throw std::runtime_error("server already running");
  auto running = std::make_unique<Running>(options, openStore(options.database), readSettings(options));
  Running& r = *running;
  r.host = host;
  r.http.new_task_queue = [threads = options.threads] {
    return new httplib::ThreadPool(static_cast<std::size_t>(std::max(2, threads)));
  };
  // Without TCP_NODELAY small answers wait for the client's delayed ACK.
  r.http.set_tcp_nodelay(true);
  r.http.set_keep_alive_max_count(100000);
  r.http.set_keep_alive_timeout(5);
  r.http.set_read_timeout(10);
  r.http.set_write_timeout(10);
  r.http.set_payload_max_length(GameService::kMostPictureBytes + 64 * 1024);
  r.http.set_socket_options([&r](socket_t socket) {
    httplib::default_socket_options(socket);
    r.listeningSocket = socket;
  });
  r.routes();
  r.port = port == 0 ? r.http.bind_to_any_port(host) : (r.http.bind_to_port(host, port) ? port : -1);
  if (r.port <= 0) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
  // The library listens with a queue of 5 connections: players connecting in a burst beyond
  // that lose their SYN and wait a second or more for its retransmission. Listening again on
  // the bound socket only lengthens the queue.
  if (r.listeningSocket != INVALID_SOCKET) ::listen(r.listeningSocket, SOMAXCONN);
  if (!options.settingsFile.empty()) {
    std::error_code ignored;
    r.settingsWrittenAt = std::filesystem::last_write_time(options.settingsFile, ignored);
    r.watcher = std::thread([&r] { r.watchSettings(); });
  }
  r.listener = std::thread([&r] { r.http.listen_after_bind(); });
  // The socket listens already; waiting here makes an early stop() reach the accept loop.
  while (!r.http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  running_ = std::move(running);
  return running_->port;
}

void Server::stop() {
  if (!running_) return;
  running_->http.stop();
  if (running_->listener.joinable()) running_->listener.join();
  {
    const std::lock_guard lock(running_->watchMutex);
    running_->stopping = true;
  }
  running_->watchWake.notify_all();
  if (running_->watcher.joinable()) running_->watcher.join();
  running_.reset();
}

std::string Server::address() const {
  if (!running_) return {};
  const std::string& host = running_->host;
  const bool bracket = host.find(':') != std::string::npos;
  return "http://" + (bracket ? "[" + host + "]" : host) + ":" + std::to_string(running_->port);
}

bool Server::reloadSettings(std::string& error) {
  if (!running_) {
    error = "server not running";
    return false;
  }
  return running_->reload(error);
}

}  // namespace petalia::server
