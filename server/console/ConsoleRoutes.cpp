#include "server/console/ConsoleRoutes.h"

#include "server/console/Console.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace petalia::server::console {
namespace {

ConsoleRequest toConsole(const http::Request& request) {
  ConsoleRequest converted;
  converted.method = request.method;
  converted.path = request.path;
  converted.query = request.query;
  for (const auto& [name, value] : request.headers) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    converted.headers.emplace(std::move(lower), value);
  }
  converted.body = request.body;
  converted.remoteAddress = request.remoteAddress;
  return converted;
}

http::Response fromConsole(ConsoleResponse answer) {
  http::Response response;
  response.status = answer.status;
  response.body = std::move(answer.body);
  for (auto& [name, value] : answer.headers) {
    if (name == "Content-Type") response.contentType = std::move(value);
    else response.headers.emplace_back(std::move(name), std::move(value));
  }
  return response;
}

// What the console's routes share; lives as long as the routes.
struct ConsoleApp {
  ConsoleApp(const ServerParts& parts, std::string settingsFile)
      : editor(std::move(settingsFile), parts.reloadSettings),
        console(ConsoleServices{parts.store, parts.clock, parts.settings, editor,
                                [&http = parts.http, gamePort = parts.gamePort] {
                                  const http::Figures figures = http.lastMinute(gamePort);
                                  return TrafficFigures{figures.requests, figures.clientErrors, figures.serverErrors,
                                                        figures.p50Ms,    figures.p99Ms,        figures.maxMs,
                                                        figures.openConnections};
                                },
                                {}}) {
    console.setMoney(&parts.offerwall, &parts.push);
  }
  SettingsEditor editor;
  Console console;
};

}  // namespace

ExtraListener consoleListener(std::string host, int port, std::string settingsFile) {
  ExtraListener listener;
  listener.host = std::move(host);
  listener.port = port;
  listener.routes = [settingsFile = std::move(settingsFile)](ServerParts& parts) {
    auto app = std::make_shared<ConsoleApp>(parts, settingsFile);
    const http::Handler serve = [app](const http::Request& request) {
      return fromConsole(app->console.handle(toConsole(request)));
    };
    http::Router routes;
    // Every path: the console answers unknown ones itself, behind its login. Its password
    // checks take a processor for a good part of a second: they run apart from the game's.
    routes.get("/*", serve, {.runs = http::Runs::onSidePool});
    routes.add("HEAD", "/*", serve, {.runs = http::Runs::onSidePool});
    routes.post("/*", serve, {.mostBodyBytes = Console::kMostBodyBytes, .runs = http::Runs::onSidePool});
    return routes;
  };
  return listener;
}

}  // namespace petalia::server::console
