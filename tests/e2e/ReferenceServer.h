#pragma once
// The reference server as a program of its own, with its operator's console, and a watching
// proxy between it and the game: the proxy passes every request on and its answer back, and
// lets a test act at the moment a request of its choosing arrives. A headless game waits for
// each answer before its next frame, so what the test does then happens between two known
// frames of the game.

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "Petalia.h"

namespace petalia::e2e {

/// HMAC-SHA256 of `text` under `key`, in lower-case hex: the offerwall services' signature.
inline std::string hmacSha256Hex(const std::string& key, const std::string& text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
         text.size(), digest.data(), &length);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        static constexpr char kDigits[] = "0123456789abcdef";
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 0x0f];
    }
    return hex;
}

/// petalia-server on free loopback ports with `settings` and its console on; stopped when it goes.
class ReferenceServer {
public:
    static constexpr const char* PASSWORD = "pink petals in spring";

    ReferenceServer(const std::filesystem::path& folder, nlohmann::json settings) {
        settings["console"]["password_hash"] = passwordHash();
        std::filesystem::create_directories(folder / "server-data");
        std::ofstream(folder / "settings.json") << settings.dump();
        const std::string command =
            "sh -c " + quoted("echo $$; exec " + quoted(PETALIA_SERVER) + " --listen 127.0.0.1:0 --console 127.0.0.1:0 --db " +
                              quoted("sqlite:" + (folder / "server.db").string()) + " --data " +
                              quoted((folder / "server-data").string()) + " --config " +
                              quoted((folder / "settings.json").string()) + " 2>" + quoted((folder / "server.log").string()));
        _out = ::popen(command.c_str(), "r");
        _pid = std::stoi(line());
        _address = line();
        const std::string console = line();
        if (console.rfind("console ", 0) == 0) _console = console.substr(8);
    }
    ~ReferenceServer() {
        if (_pid > 0) ::kill(_pid, SIGTERM);
        if (_out != nullptr) ::pclose(_out);
    }
    ReferenceServer(const ReferenceServer&) = delete;
    ReferenceServer& operator=(const ReferenceServer&) = delete;

    /// "http://127.0.0.1:PORT" of the game's routes, and of the console; "" when it did not start.
    [[nodiscard]] const std::string& address() const { return _address; }
    [[nodiscard]] const std::string& console() const { return _console; }

private:
    static std::string passwordHash() {
        std::FILE* out = ::popen(("printf '%s\\n' " + quoted(PASSWORD) + " | " + quoted(PETALIA_SERVER) + " --hash-password").c_str(), "r");
        std::string hash;
        char buffer[512] = {};
        if (out != nullptr && std::fgets(buffer, sizeof buffer, out) != nullptr) hash = buffer;
        if (out != nullptr) ::pclose(out);
        while (!hash.empty() && (hash.back() == '\n' || hash.back() == '\r')) hash.pop_back();
        return hash;
    }
    std::string line() {
        char buffer[256] = {};
        if (_out == nullptr || std::fgets(buffer, sizeof buffer, _out) == nullptr) return "0";
        std::string text = buffer;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        return text;
    }

    std::FILE* _out = nullptr;
    int _pid = 0;
    std::string _address;
    std::string _console;
};

/// An operator logged in to the console, sending forms with their token and the console's
/// own Origin, as a browser does.
class ConsoleOperator {
public:
    explicit ConsoleOperator(const std::string& console) : _client(console), _origin(console) {
        _client.set_connection_timeout(10);
        _client.set_read_timeout(60);  // the login checks a slow password hash
        const httplib::Headers origin{{"Origin", _origin}};
        const auto login = _client.Post("/login", origin, httplib::Params{{"password", ReferenceServer::PASSWORD}});
        if (!login || login->status / 100 != 3) return;
        static const std::regex session("petalia_console=([^;]+)");
        std::smatch found;
        const std::string cookie = login->get_header_value("Set-Cookie");
        if (std::regex_search(cookie, found, session)) _cookie = "petalia_console=" + found[1].str();
        const auto page = _client.Get("/push", {{"Cookie", _cookie}});
        static const std::regex token("name=\"csrf\" value=\"([^\"]+)\"");
        if (page && std::regex_search(page->body, found, token)) _csrf = found[1].str();
    }

    [[nodiscard]] bool loggedIn() const { return !_csrf.empty(); }

    /// Sends a push notice from the console's form; answers how many devices it reached as the
    /// console reports it, or -1 when the console refused.
    int sendNotice(const std::string& title, const std::string& text) {
        const httplib::Headers headers{{"Cookie", _cookie}, {"Origin", _origin}};
        const httplib::Params form{{"csrf", _csrf}, {"title", title}, {"text", text}};
        const auto sent = _client.Post("/push", headers, form);
        if (!sent || sent->status / 100 != 3) return -1;
        const auto page = _client.Get("/push", {{"Cookie", _cookie}});
        static const std::regex reached("Sent to ([0-9]+) devices");
        std::smatch found;
        if (!page || !std::regex_search(page->body, found, reached)) return -1;
        return std::stoi(found[1].str());
    }

private:
    httplib::Client _client;
    std::string _origin;
    std::string _cookie;
    std::string _csrf;
};

/// Between the game and `server`: every request goes on unchanged and its answer comes back;
/// `watch` is called with each request before it goes on (answer null) and after (its answer).
/// One request at a time, so the test's state needs no lock of its own.
class WatchingProxy {
public:
    using Watch = std::function<void(const httplib::Request& request, const httplib::Result* answer)>;

    WatchingProxy(const std::string& server, Watch watch) : _server(server), _watch(std::move(watch)) {
        const auto pass = [this](const httplib::Request& request, httplib::Response& response) { forward(request, response); };
        _proxy.Get(".*", pass);
        _proxy.Post(".*", pass);
        _port = _proxy.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _proxy.listen_after_bind(); });
    }
    ~WatchingProxy() {
        _proxy.stop();
        _thread.join();
    }
    WatchingProxy(const WatchingProxy&) = delete;
    WatchingProxy& operator=(const WatchingProxy&) = delete;

    [[nodiscard]] std::string address() const { return "http://127.0.0.1:" + std::to_string(_port); }

    /// The game action a request carries ("rubyinfo", "load", ...), "" for other requests.
    static std::string actionOf(const httplib::Request& request) {
        if (!request.has_param("myObject")) return {};
        const auto envelope = nlohmann::json::parse(request.get_param_value("myObject"), nullptr, false);
        if (!envelope.is_object() || !envelope.contains("info") || !envelope["info"].is_object()) return {};
        return envelope["info"].value("flag", "");
    }

private:
    void forward(const httplib::Request& request, httplib::Response& response) {
        const std::lock_guard one(_oneAtATime);
        _watch(request, nullptr);
        httplib::Client client(_server);
        client.set_read_timeout(30);
        // This version of the library keeps no raw target: a GET's query is put together again
        // from its parameters; a POST goes to its path (the game's posts carry nothing else the
        // server reads in their query).
        const httplib::Result answer =
            request.method == "POST"
                ? client.Post(request.path.c_str(), request.body, request.get_header_value("Content-Type").c_str())
                : client.Get(request.params.empty() ? request.path.c_str()
                                                    : (request.path + "?" + httplib::detail::params_to_query_str(request.params)).c_str());
        _watch(request, &answer);
        if (!answer) {
            response.status = 502;
            return;
        }
        response.status = answer->status;
        response.set_content(answer->body, answer->get_header_value("Content-Type").c_str());
    }

    std::string _server;
    Watch _watch;
    httplib::Server _proxy;
    int _port = 0;
    std::thread _thread;
    std::mutex _oneAtATime;
};

}  // namespace petalia::e2e
