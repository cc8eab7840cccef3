// The HTTP layer on its own: routing, the client's address behind a proxy, the figures of
// the last minute, and the parsers of form and multipart bodies.

#include "RawConnection.h"

#include "server/http/HttpServer.h"
#include "server/http/Multipart.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace petalia::server::testing {
namespace {

using namespace std::chrono_literals;
using http::Request;
using http::Response;

TEST(HttpLayerTest, RoutesExactPathsBeforePrefixesAndTellsWrongMethods) {
  http::Router routes;
  const auto named = [](std::string name) { return [name](const Request&) { return Response::text(200, name); }; };
  routes.get("/a", named("exact"));
  routes.get("/a*", named("short prefix"));
  routes.get("/a/b/*", named("long prefix"));
  routes.post("/form", named("form"));
  struct Case {
    const char* method;
    const char* path;
    const char* route;  ///< null: none
    bool pathKnown;
  };
  for (const Case& c : std::vector<Case>{{"GET", "/a", "exact", false},
                                         {"GET", "/ab", "short prefix", false},
                                         {"GET", "/a/b/c", "long prefix", false},
                                         {"GET", "/b", nullptr, false},
                                         {"GET", "/form", nullptr, true},
                                         {"POST", "/a", nullptr, true}}) {
    const auto match = routes.find(c.method, c.path);
    if (c.route == nullptr) {
      EXPECT_EQ(match.route, nullptr) << c.method << ' ' << c.path;
    } else {
      ASSERT_NE(match.route, nullptr) << c.method << ' ' << c.path;
      EXPECT_EQ(match.route->handler(Request()).body, c.route) << c.method << ' ' << c.path;
    }
    EXPECT_EQ(match.pathKnown, c.pathKnown) << c.method << ' ' << c.path;
  }
}

TEST(HttpLayerTest, TakesTheClientAddressFromATrustedProxyOnlyAndCountsTheMinute) {
  http::Limits limits;
  limits.trustedProxies = {"127.0.0.2"};
  http::HttpServer server(limits);
  http::Router routes;
  routes.get("/who", [](const Request& request) { return Response::text(200, request.remoteAddress); });
  routes.get("/broken", [](const Request&) -> Response { throw std::runtime_error("broken on purpose"); });
  const int port = server.listen("127.0.0.1", 0, std::move(routes));
  server.start();
  const auto who = [&](const std::string& source, const std::string& forwarded) {
    RawConnection connection(port, source);
    connection.send("GET /who HTTP/1.1\r\nX-Forwarded-For: " + forwarded + "\r\n\r\n");
    const auto answer = connection.readAnswer(2s);
    return answer ? answer->body : std::string("no answer");
  };
  EXPECT_EQ(who("127.0.0.2", "203.0.113.9, 198.51.100.7"), "198.51.100.7");
  EXPECT_EQ(who("127.0.0.2", "2001:db8::1"), "2001:db8::1");
  EXPECT_EQ(who("127.0.0.2", "not an address"), "127.0.0.2");
  EXPECT_EQ(who("127.0.0.3", "198.51.100.7"), "127.0.0.3");

  RawConnection connection(port);
  connection.send("GET /broken HTTP/1.1\r\n\r\nGET /nothing HTTP/1.1\r\n\r\n");
  const auto broken = connection.readAnswer(2s);
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->status, 500);
  EXPECT_EQ(connection.readAnswer(2s)->status, 404);
  const http::Figures figures = server.lastMinute(port);
  EXPECT_EQ(figures.requests, 6U);
  EXPECT_EQ(figures.serverErrors, 1U);
  EXPECT_EQ(figures.clientErrors, 1U);
  EXPECT_GT(figures.p99Ms, 0.0);
  EXPECT_GE(figures.openConnections, 1U);
  server.stop();
}

TEST(HttpLayerTest, SlowWorkOnTheSidePoolNeverHoldsTheWorkers) {
  http::Limits limits;
  limits.workerThreads = 2;
  limits.sideThreads = 2;
  http::HttpServer server(limits);
  std::mutex mutex;
  std::condition_variable changed;
  int slowRunning = 0;
  bool released = false;
  http::Router routes;
  routes.get("/slow", [&](const Request&) {
    std::unique_lock lock(mutex);
    ++slowRunning;
    changed.notify_all();
    changed.wait(lock, [&] { return released; });
    return Response::text(200, "slow");
  }, {.runs = http::Runs::onSidePool});
  routes.get("/game", [](const Request&) { return Response::text(200, "game"); });
  const int port = server.listen("127.0.0.1", 0, std::move(routes));
  server.start();
  // More slow requests than there are workers of either kind, all held.
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 6; ++i) {
    slow.push_back(std::make_unique<RawConnection>(port));
    slow.back()->send("GET /slow HTTP/1.1\r\n\r\n");
  }
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, 5s, [&] { return slowRunning == limits.sideThreads; }));
  }
  for (int i = 0; i < 3; ++i) {
    RawConnection game(port);
    game.send("GET /game HTTP/1.1\r\n\r\n");
    const auto answer = game.readAnswer(5s);
    ASSERT_TRUE(answer) << "answered while the side pool is full";
    EXPECT_EQ(answer->body, "game");
  }
  {
    const std::lock_guard lock(mutex);
    released = true;
  }
  changed.notify_all();
  for (auto& connection : slow) {
    const auto answer = connection->readAnswer(5s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, "slow");
  }
  server.stop();
}

TEST(HttpLayerTest, AConnectionBeingAnsweredNeverGivesWay) {
  http::Limits limits;
  limits.mostConnectionsPerAddress = 2;
  http::HttpServer server(limits);
  std::mutex mutex;
  std::condition_variable changed;
  int running = 0;
  bool released = false;
  http::Router routes;
  routes.get("/busy", [&](const Request&) {
    std::unique_lock lock(mutex);
    ++running;
    changed.notify_all();
    changed.wait(lock, [&] { return released; });
    return Response::text(200, "done");
  });
  const int port = server.listen("127.0.0.1", 0, std::move(routes));
  server.start();
  std::vector<std::unique_ptr<RawConnection>> busy;
  for (int i = 0; i < 2; ++i) {
    busy.push_back(std::make_unique<RawConnection>(port, "127.0.0.2"));
    busy.back()->send("GET /busy HTTP/1.1\r\n\r\n");
  }
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, 5s, [&] { return running == 2; }));
  }
  RawConnection third(port, "127.0.0.2");
  EXPECT_TRUE(third.closedWithin(2s)) << "no waiting connection to give way: refused";
  {
    const std::lock_guard lock(mutex);
    released = true;
  }
  changed.notify_all();
  for (auto& connection : busy) {
    const auto answer = connection->readAnswer(5s);
    ASSERT_TRUE(answer) << "both answered in full";
    EXPECT_EQ(answer->body, "done");
  }
  server.stop();
}

TEST(HttpLayerTest, DecodesFormFields) {
  EXPECT_EQ(http::formValue("a=1&myObject=%7B%22x%22%3A1%7D+y&myObject=2", "myObject"), "{\"x\":1} y");
  EXPECT_EQ(http::formValue("myObject", "myObject"), "");
  EXPECT_EQ(http::formValue("a=%zz%4", "a"), "%zz%4");
  EXPECT_EQ(http::formValue("b=1", "a"), "");
}

TEST(HttpLayerTest, ParsesMultipartBodiesAndRefusesBrokenOnes) {
  const std::string type = "multipart/form-data; boundary=\"XyZ\"";
  const std::string body =
      "preamble\r\n--XyZ\r\nContent-Disposition: form-data; name=\"ucode\"\r\n\r\n1234567890\r\n"
      "--XyZ\r\ncontent-disposition: form-data; filename=\"p;q.jpg\"; name=simg\r\nContent-Type: image/jpeg\r\n\r\n"
      "\xFF\xD8--XyZ is not a delimiter without its line break\r\n--XyZ--\r\n";
  const auto parts = http::parseMultipart(type, body);
  ASSERT_TRUE(parts);
  ASSERT_EQ(parts->size(), 2U);
  EXPECT_EQ(http::findPart(*parts, "ucode")->content, "1234567890");
  const http::FormPart* picture = http::findPart(*parts, "simg");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->fileName, "p;q.jpg");
  EXPECT_EQ(picture->contentType, "image/jpeg");
  EXPECT_EQ(picture->content, "\xFF\xD8--XyZ is not a delimiter without its line break");

  struct Case {
    const char* what;
    std::string type;
    std::string body;
  };
  const std::string part = "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n";
  for (const Case& c : std::vector<Case>{
           {"another type", "application/x-www-form-urlencoded", part + "--b--"},
           {"no boundary", "multipart/form-data", part + "--b--"},
           {"a boundary too long", "multipart/form-data; boundary=" + std::string(71, 'b'), part + "--b--"},
           {"no closing delimiter", "multipart/form-data; boundary=b", part},
           {"a part without a name", "multipart/form-data; boundary=b",
            "--b\r\nContent-Disposition: form-data\r\n\r\n1\r\n--b--"},
           {"a header line without a colon", "multipart/form-data; boundary=b",
            "--b\r\nContent-Disposition form-data; name=a\r\n\r\n1\r\n--b--"},
           {"an unclosed quote", "multipart/form-data; boundary=b",
            "--b\r\nContent-Disposition: form-data; name=\"a\r\n\r\n1\r\n--b--"},
           {"too many parts", "multipart/form-data; boundary=b", [&] {
              std::string many;
              for (int i = 0; i < 17; ++i) many += part;
              return many + "--b--";
            }()}}) {
    EXPECT_FALSE(http::parseMultipart(c.type, c.body)) << c.what;
  }
}

}  // namespace
}  // namespace petalia::server::testing
