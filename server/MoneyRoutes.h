#pragma once
// The routes of the offerwall (the stand-in service's page and completion, and the reward
// call), of the desktop ad networks' advertisements and of the desktop push service.

#include "server/http/HttpServer.h"

#include <functional>
#include <string>

namespace petalia::server {

class Offerwall;
class PushHub;
class SettingsHolder;

struct MoneyParts {
  Offerwall& offerwall;
  PushHub& push;
  const SettingsHolder& settings;
  /// Where the stand-in offerwall service sends its reward calls: this server's own address.
  std::function<std::pair<std::string, int>()> rewardTarget;
};

void addMoneyRoutes(http::Router& router, MoneyParts parts);

/// Posts a form to http://host:port/target on a thread of its own, as an outside service's
/// server does; the answer is not read. Failures are only logged.
void postFormDetached(std::string host, int port, std::string target, std::string body);

}  // namespace petalia::server
