#include "server/MoneyRoutes.h"

#include "server/GameService.h"
#include "server/Offerwall.h"
#include "server/PushHub.h"
#include "server/console/ConsoleHttp.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include <iostream>
#include <map>
#include <thread>

namespace petalia::server {
namespace {

using http::Request;
using http::Response;
using Json = nlohmann::json;
namespace offerwallWire = protocol::offerwall;
namespace pushWire = protocol::push;

std::string formEncoded(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    body += name + "=" + console::encodeFormComponent(value);
  }
  return body;
}

Response htmlPage(int status, const std::string& body) {
  return Response::text(status, body, "text/html; charset=utf-8");
}

}  // namespace

void postFormDetached(std::string host, int port, std::string target, std::string body) {
  std::thread([host = std::move(host), port, target = std::move(target), body = std::move(body)] {
    namespace beast = boost::beast;
    try {
      boost::asio::io_context io;
      boost::asio::ip::tcp::resolver resolver(io);
      beast::tcp_stream stream(io);
      stream.expires_after(std::chrono::seconds(10));
      stream.connect(resolver.resolve(host, std::to_string(port)));
      beast::http::request<beast::http::string_body> request{beast::http::verb::post, target, 11};
      request.set(beast::http::field::host, host + ":" + std::to_string(port));
      request.set(beast::http::field::content_type, "application/x-www-form-urlencoded");
      request.body() = body;
      request.prepare_payload();
      beast::http::write(stream, request);
      beast::flat_buffer buffer;
      beast::http::response<beast::http::string_body> answer;
      beast::http::read(stream, buffer, answer);
      if (answer.result_int() != 200) std::cerr << "offerwall: reward call answered " << answer.result_int() << '\n';
    } catch (const std::exception& failed) {
      std::cerr << "offerwall: reward call failed: " << failed.what() << '\n';
    }
  }).detach();
}

void addMoneyRoutes(http::Router& router, MoneyParts parts) {
  const http::RouteOptions form{.mostBodyBytes = 4096};
  Offerwall& offerwall = parts.offerwall;
  PushHub& push = parts.push;
  const SettingsHolder& settings = parts.settings;

  router.get(protocol::path::kOfferwall, [&offerwall](const Request& request) {
    const auto page = offerwall.page(request.queryParameter(offerwallWire::kCustno),
                                     request.queryParameter(offerwallWire::kNetwork),
                                     request.queryParameter(protocol::kLanguageQuery));
    return page ? htmlPage(200, *page) : htmlPage(404, "<!DOCTYPE html><p>No offerwall here.</p>");
  });
  router.post(
      protocol::path::kOfferwallComplete,
      [&offerwall, target = parts.rewardTarget](const Request& request) {
        const auto call = offerwall.complete(request.formField(offerwallWire::kCustno),
                                             request.formField(offerwallWire::kNetwork),
                                             request.formField(offerwallWire::kOffer));
        const auto secret = offerwall.secret();
        if (!call || !secret) return htmlPage(400, "<!DOCTYPE html><p id=\"done\">This offer cannot be completed.</p>");
        const auto [host, port] = target();
        postFormDetached(host, port, protocol::path::kOfferwallReward, formEncoded(call->formFields(*secret)));
        return htmlPage(200, "<!DOCTYPE html><html><body><p id=\"done\">Offer completed: " + std::to_string(call->ruby) +
                                 " rubies are on their way.</p></body></html>");
      },
      form);
  router.post(
      protocol::path::kOfferwallReward,
      [&offerwall](const Request& request) {
        std::map<std::string, std::string> fields;
        for (const char* name : {offerwallWire::kNetwork, offerwallWire::kCustno, offerwallWire::kOffer,
                                 offerwallWire::kRuby, offerwallWire::kTransaction, offerwallWire::kSignature}) {
          fields[name] = request.formField(name);
        }
        switch (offerwall.reward(fields)) {
          case Offerwall::Outcome::Credited: return Response::text(200, "OK");
          // The service repeats a call it has no answer to: the repeat is taken, and not paid twice.
          case Offerwall::Outcome::Duplicate: return Response::text(200, "DUPLICATE");
          case Offerwall::Outcome::NoPlayer: return Response::text(404, "NO_PLAYER");
          case Offerwall::Outcome::Refused: break;
        }
        return Response::text(403, "REFUSED");
      },
      form);

  router.get(protocol::path::kStandInAds, [&settings](const Request&) {
    return Response::json(200, standInAdsJson(settings.current()->standInAds).dump());
  });

  router.post(
      protocol::path::kPushRegister,
      [&push, &settings](const Request&) {
        const auto id = push.registerDevice();
        if (!id) return Response::json(503, R"({"error":"FULL"})");
        return Response::json(
            200, Json{{pushWire::kGivenId, *id}, {pushWire::kPollSeconds, settings.current()->push.pollSeconds}}.dump());
      },
      form);
  router.get(protocol::path::kPushPoll, [&push, &settings](const Request& request) {
    std::int64_t after = 0;
    const std::string afterText = request.queryParameter(pushWire::kAfter);
    if (!afterText.empty() && afterText.size() < 18 &&
        std::all_of(afterText.begin(), afterText.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      after = std::stoll(afterText);
    }
    const auto notices = push.fetch(request.queryParameter(pushWire::kRegistrationId), after);
    if (!notices) return Response::json(404, R"({"error":"UNKNOWN"})");
    Json list = Json::array();
    for (const auto& notice : *notices) {
      list.push_back({{pushWire::kNoticeNumber, notice.seq},
                      {pushWire::kNoticeTitle, notice.title},
                      {pushWire::kNoticeText, notice.text}});
    }
    return Response::json(
        200, Json{{pushWire::kNotices, list}, {pushWire::kPollSeconds, settings.current()->push.pollSeconds}}.dump());
  });
}

}  // namespace petalia::server
