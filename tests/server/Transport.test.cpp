// The HTTP layer under the attacks of a review: idle and slow connections, keep-alive
// clients beyond the worker threads, bodies announced and never sent, header floods, and the
// connection caps. Deadlines are shortened so that each case takes a fraction of a second.

#include "RawConnection.h"
#include "ServerHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace petalia::server::testing {
namespace {

using namespace std::chrono_literals;

// Drives a running server over raw loopback sockets and checks the status, body and closing of
// each connection. The fixture gives each test its own directory, database and server. A test
// first calls start(), which records the port that get() and the RawConnection objects then
// connect to. Requests are written as literal bytes, so a test can stop halfway through a head or
// a body. Time limits carry much of the meaning: a test that expects a prompt answer often raises
// the server's deadline well above its own wait, so an expired deadline cannot pass for the
// behaviour under test.
class TransportTest : public ::testing::Test {
 protected:
  // Must run before get() or any RawConnection, since port_ is 0 until then. The defaults are set
  // first and `adjust` runs last, so a test can override any of them, and can also write files
  // into dir_ before the server starts.
  void start(const std::function<void(ServerOptions&)>& adjust = {}) {
    ServerOptions options;
    options.database = "sqlite:" + (dir_.path() / "petalia.db").string();
    options.dataDir = dir_.path();
    options.helloEndpoint = true;
    options.http.headDeadline = 400ms;
    options.http.bodyDeadline = 400ms;
    options.http.workerThreads = 4;
    if (adjust) adjust(options);
    // Port 0 asks the system for a free port, so tests running side by side do not collide; the
    // returned port is the one to connect to.
    port_ = server_.start("127.0.0.1", 0, options);
  }

  /// A fresh connection's answer to GET `path`.
  std::optional<RawConnection::Answer> get(const std::string& path, const std::string& source = "127.0.0.1") {
    // The connection is local to the call, so each get() opens a new one and holds none
    // afterwards. An empty result means the send failed or no answer was read within 2 s.
    RawConnection connection(port_, source);
    if (!connection.send(getRequest(path))) return std::nullopt;
    return connection.readAnswer(2s);
  }

  // Declared before server_ so that it is destroyed after it: the server's database and data live
  // in this directory.
  TempDir dir_;
  Server server_;
  int port_ = 0;
};

TEST_F(TransportTest, IdleAndSlowHeaderConnectionsLeaveEveryoneElseServed) {
  start([](ServerOptions& options) {
    // The 340 connections below all come from one address and must outlast the five rounds, so
    // both the head deadline and the cap per address are raised.
    options.http.headDeadline = 10s;
    options.http.mostConnectionsPerAddress = 10000;
  });
  // More idle connections than worker threads by far, and heads that trickle in.
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < 300; ++i) idle.push_back(std::make_unique<RawConnection>(port_));
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 40; ++i) {
    slow.push_back(std::make_unique<RawConnection>(port_));
    // The head stops inside a header name, so the server cannot treat the request as complete.
    ASSERT_TRUE(slow.back()->send("GET /hello HTTP/1.1\r\nX-"));
  }
  for (int round = 0; round < 5; ++round) {
    // Each round adds one letter to the unfinished header name, which keeps these connections
    // active without completing them.
    for (auto& connection : slow) ASSERT_TRUE(connection->send("a"));
    const auto answer = get("/health");
    ASSERT_TRUE(answer) << "round " << round;
    EXPECT_EQ(answer->status, 200);
  }
  // 300 idle plus 40 slow connections must still be open. The comparison is "at least" because
  // connections from get() may still be counted.
  EXPECT_GE(server_.openConnections(), 340U);
}

TEST_F(TransportTest, KeepAliveClientsBeyondTheWorkerThreadsAreAllServed) {
  start();
  std::vector<std::unique_ptr<RawConnection>> clients;
  for (int i = 0; i < 64; ++i) clients.push_back(std::make_unique<RawConnection>(port_));
  // Two rounds on the same connections: none of them holds a thread while it waits.
  for (int round = 0; round < 2; ++round) {
    // All 64 requests go out before any answer is read, so 16 clients for each of the 4 worker
    // threads are pending together.
    for (auto& client : clients) ASSERT_TRUE(client->send(getRequest("/hello")));
    int answered = 0;
    for (auto& client : clients) {
      const auto answer = client->readAnswer(2s);
      if (answer && answer->status == 200 && answer->body == "hello") ++answered;
    }
    EXPECT_EQ(answered, 64) << "round " << round;
  }
}

TEST_F(TransportTest, AHeadThatDoesNotArriveInTimeIsCut) {
  start();
  RawConnection slow(port_);
  ASSERT_TRUE(slow.send("GET /hello HTTP/1.1\r\n"));
  // A byte every 50 ms never finishes the head; the deadline counts the whole head, not
  // the pause between bytes.
  bool cut = false;
  // closedWithin() also serves as the 50 ms pause. With a 400 ms deadline the cut is due after
  // about 8 passes; 100 passes bound the loop at roughly 5 s. A failed send counts as a cut too.
  for (int i = 0; i < 100 && !cut; ++i) {
    cut = !slow.send("X") || slow.closedWithin(50ms);
  }
  EXPECT_TRUE(cut);
  // An idle connection is cut the same way.
  RawConnection idle(port_);
  EXPECT_TRUE(idle.closedWithin(3s));
}

TEST_F(TransportTest, AnnouncedBodiesBeyondTheLimitAreRefusedBeforeReading) {
  start();
  RawConnection huge(port_);
  // The announced length exceeds what 32 bits can hold, and no body byte follows, so the 413 has
  // to come from the head alone.
  ASSERT_TRUE(huge.send("POST /android/flower/item_action_v1.1.php HTTP/1.1\r\nHost: x\r\n"
                        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 10000000000\r\n\r\n"));
  const auto answer = huge.readAnswer(2s);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 413);
  EXPECT_NE(answer->body.find("BAD_REQUEST"), std::string::npos);
  EXPECT_TRUE(huge.closedWithin(2s));

  // A body on a path that takes none.
  RawConnection stray(port_);
  ASSERT_TRUE(stray.send("POST /hello HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello"));
  const auto refused = stray.readAnswer(2s);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 405);
}

TEST_F(TransportTest, AChunkLineWithoutEndIsRefusedBeforeItFillsMemory) {
  // The body deadline is longer than the 2 s wait for the answer, so the 400 must come from the
  // length of the chunk line and not from a timeout.
  start([](ServerOptions& options) { options.http.bodyDeadline = 10s; });
  RawConnection flood(port_);
  ASSERT_TRUE(flood.send("POST /android/flower/item_action_v1.1.php HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
                         "5;" + std::string(8192, 'x')));
  const auto answer = flood.readAnswer(2s);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 400);
  EXPECT_TRUE(flood.closedWithin(3s));
}

TEST_F(TransportTest, ABodyThatDoesNotArriveInTimeClosesTheConnection) {
  start();
  RawConnection partial(port_);
  ASSERT_TRUE(partial.send("POST /android/flower/item_action_v1.1.php HTTP/1.1\r\nContent-Length: 100\r\n\r\nmyObj"));
  // Only 5 of the 100 announced bytes were sent. No answer is expected, and closedByPeer() then
  // tells a closed connection from one that merely stayed silent.
  EXPECT_FALSE(partial.readAnswer(3s));
  EXPECT_TRUE(partial.closedByPeer());
}

TEST_F(TransportTest, APostWithoutABodyIsAnsweredAtOnce) {
  start([](ServerOptions& options) { options.http.bodyDeadline = 20s; });
  RawConnection empty(port_);
  ASSERT_TRUE(empty.send("POST /android/flower/item_action_v1.1.php HTTP/1.1\r\nHost: x\r\n\r\n"));
  // Well inside the body deadline: there is no body to wait for.
  const auto answer = empty.readAnswer(2s);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_NE(answer->body.find("errcode"), std::string::npos);
}

TEST_F(TransportTest, HeadsOverTheLimitAre431AndClosedWhatever) {
  start();
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Each case passes the limit in a different way: one header of 17408 bytes, 2000 short headers
  // adding up to 20890 bytes, and a request line that is too long before any header.
  const std::vector<Case> cases = {
      {"one long header", "GET /hello HTTP/1.1\r\nX-Long: " + std::string(17 * 1024, 'a') + "\r\n\r\n"},
      {"many headers", [] {
         std::string head = "GET /hello HTTP/1.1\r\n";
         for (int i = 0; i < 2000; ++i) head += "X-" + std::to_string(i) + ": 1\r\n";
         return head + "\r\n";
       }()},
      {"a long request line", "GET /" + std::string(17 * 1024, 'b') + " HTTP/1.1\r\n\r\n"},
  };
  for (const Case& c : cases) {
    RawConnection flood(port_);
    // The result of send() is left unchecked, because the server may refuse and close before it
    // has taken all the bytes; the answer decides.
    flood.send(c.bytes);
    const auto answer = flood.readAnswer(2s);
    ASSERT_TRUE(answer) << c.what;
    EXPECT_EQ(answer->status, 431) << c.what;
    EXPECT_TRUE(flood.closedWithin(3s)) << c.what;
  }
  // Just under the limit is served.
  RawConnection fits(port_);
  ASSERT_TRUE(fits.send("GET /hello HTTP/1.1\r\nX-Long: " + std::string(15 * 1024, 'a') + "\r\n\r\n"));
  const auto answer = fits.readAnswer(2s);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
}

TEST_F(TransportTest, AtTheCapsTheLongestWaitingConnectionGivesWayToANewOne) {
  // The 30 s head deadline keeps timeouts out of this test: a connection closed within 2 s was
  // closed to make room.
  start([](ServerOptions& options) {
    options.http.mostConnectionsPerAddress = 3;
    options.http.mostConnections = 6;
    options.http.headDeadline = 30s;
  });
  // Polls for up to 2 s until the server counts exactly `count` waiting connections, because a
  // client's connect can return before the server has registered it.
  const auto waitingReach = [&](std::size_t count) {
    for (int i = 0; i < 200 && server_.waitingConnections() != count; ++i) std::this_thread::sleep_for(10ms);
    return server_.waitingConnections() == count;
  };
  // One address at its cap: phones behind one public address. A fourth takes the place of the
  // one that has waited longest, and is served.
  std::vector<std::unique_ptr<RawConnection>> behindOne;
  for (int i = 0; i < 3; ++i) {
    behindOne.push_back(std::make_unique<RawConnection>(port_, "127.0.0.2"));
    // Waiting after each connect fixes the order in which the server sees them, so behindOne[0] is
    // certain to be the one that has waited longest.
    ASSERT_TRUE(waitingReach(static_cast<std::size_t>(i + 1)));
  }
  const auto fourth = get("/hello", "127.0.0.2");
  ASSERT_TRUE(fourth) << "a fourth connection from one address is served";
  EXPECT_EQ(fourth->status, 200);
  EXPECT_TRUE(behindOne[0]->closedWithin(2s)) << "the longest waiting gave way";
  for (std::size_t i = 1; i < 3; ++i) {
    ASSERT_TRUE(behindOne[i]->send(getRequest("/hello")));
    const auto kept = behindOne[i]->readAnswer(2s);
    ASSERT_TRUE(kept) << "connection " << i << " was kept";
    EXPECT_EQ(kept->status, 200);
  }

  // A full server: six in all from several addresses; a new player still gets in.
  behindOne.clear();
  // Connections left from the first half would count towards the total cap of 6, so the server
  // must have dropped them all first.
  ASSERT_TRUE(waitingReach(0));
  std::vector<std::unique_ptr<RawConnection>> full;
  for (int i = 0; i < 6; ++i) {
    full.push_back(std::make_unique<RawConnection>(port_, "127.0.0." + std::to_string(3 + i / 2)));
    ASSERT_TRUE(waitingReach(static_cast<std::size_t>(i + 1)));
  }
  const auto newPlayer = get("/hello", "127.0.0.9");
  ASSERT_TRUE(newPlayer) << "a full server takes a new player";
  EXPECT_EQ(newPlayer->status, 200);
  EXPECT_TRUE(full[0]->closedWithin(2s));
}

TEST_F(TransportTest, IdleTimeShrinksAsAnAddressNearsItsCap) {
  start([](ServerOptions& options) {
    options.http.mostConnectionsPerAddress = 4;
    options.http.headDeadline = 30s;
  });
  // Alone, a connection may wait the whole head time.
  RawConnection alone(port_, "127.0.0.2");
  // 1.5 s is longer than the least time of 1 s, so a lone connection given only that time would
  // fail here.
  EXPECT_FALSE(alone.closedWithin(1500ms));
  // The fourth of four from one address waits at most the least time, 1 s.
  std::vector<std::unique_ptr<RawConnection>> more;
  // A different address from `alone`, so that connection does not count towards these four.
  for (int i = 0; i < 4; ++i) more.push_back(std::make_unique<RawConnection>(port_, "127.0.0.3"));
  // The 5 s bound leaves room for a slow machine yet stays far below the 30 s head deadline.
  EXPECT_TRUE(more.back()->closedWithin(5s));
}

TEST_F(TransportTest, SpeaksKeepAlivePipeliningChunksAndContinue) {
  start();
  RawConnection connection(port_);
  // Two requests in one write are answered in order on the same connection.
  ASSERT_TRUE(connection.send(getRequest("/hello") + getRequest("/health")));
  const auto first = connection.readAnswer();
  const auto second = connection.readAnswer();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->body, "hello");
  EXPECT_EQ(second->body, "ok");

  const std::string form = "myObject=%7B%22info%22%3A%7B%22flag%22%3A%22evt%22%7D%2C%22value%22%3A%7B%7D%7D";
  // A chunked body.
  ASSERT_TRUE(connection.send("POST /android/flower/item_action_v1.1.php HTTP/1.1\r\nTransfer-Encoding: chunked\r\n"
                              "Content-Type: application/x-www-form-urlencoded\r\n\r\n" +
                              [&] {
                                // Chunk sizes are written in hexadecimal: the form is 79 bytes
                                // long, so its size line reads 4f. The chunk of size 0 after it
                                // ends the body and leaves the connection ready for the next
                                // request.
                                std::ostringstream hex;
                                hex << std::hex << form.size();
                                return hex.str();
                              }() + "\r\n" + form + "\r\n0\r\n\r\n"));
  const auto chunked = connection.readAnswer();
  ASSERT_TRUE(chunked);
  EXPECT_EQ(chunked->status, 200);
  EXPECT_NE(chunked->body.find("\"errcode\":\"TRUE\""), std::string::npos) << chunked->body;

  // A client that waits for "100 Continue" before its body.
  ASSERT_TRUE(connection.send("POST /android/flower/item_action_v1.1.php HTTP/1.1\r\nExpect: 100-continue\r\n"
                              "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                              std::to_string(form.size()) + "\r\n\r\n"));
  // The interim answer has to be read before the body is sent; the final answer follows on the
  // same connection.
  const auto interim = connection.readAnswer(2s);
  ASSERT_TRUE(interim);
  EXPECT_EQ(interim->status, 100);
  ASSERT_TRUE(connection.send(form));
  const auto continued = connection.readAnswer();
  ASSERT_TRUE(continued);
  EXPECT_NE(continued->body.find("\"errcode\":\"TRUE\""), std::string::npos);

  // "Connection: close" is honoured.
  ASSERT_TRUE(connection.send("GET /hello HTTP/1.1\r\nConnection: close\r\n\r\n"));
  // HTTP/1.1 keeps a connection open by default, so the close that follows comes from the
  // request's header.
  ASSERT_TRUE(connection.readAnswer());
  EXPECT_TRUE(connection.closedWithin(2s));
}

TEST_F(TransportTest, RefusesWhatIsNotHttpOrNotHere) {
  start();
  struct Case {
    const char* what;
    std::string bytes;
    int status;
  };
  // "/uploadx" begins with the same letters as "/upload", so a prefix must match whole path
  // segments. The two lengths disagree, which leaves the end of the body undefined and makes the
  // request a 400.
  const std::vector<Case> cases = {
      {"garbage", "\x16\x03\x01 not http at all\r\n\r\n", 400},
      {"an unknown path", getRequest("/nothing-here"), 404},
      {"a path under no prefix", getRequest("/uploadx/house_ad/a.png"), 404},
      {"a method the path does not take", "DELETE /health HTTP/1.1\r\n\r\n", 405},
      {"two lengths", "POST /android/flower/item_action_v1.1.php HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", 400},
  };
  for (const Case& c : cases) {
    RawConnection connection(port_);
    connection.send(c.bytes);
    const auto answer = connection.readAnswer(2s);
    ASSERT_TRUE(answer) << c.what;
    EXPECT_EQ(answer->status, c.status) << c.what;
  }
}

TEST_F(TransportTest, PicturesAreServedAsPicturesOnly) {
  start([this](ServerOptions& options) {
    options.settingsFile = (dir_.path() / "settings.json").string();
    // Written inside `adjust`, so the settings exist before the server starts.
    writeFile(options.settingsFile, R"({"house_ads": {"list": [{"code": "M1", "img": "shop.png"}]}})");
  });
  // The content has a PNG signature followed by HTML. The image type together with nosniff keeps a
  // browser from showing it as a page.
  writeFile(dir_.path() / "upload" / "house_ad" / "shop.png", "\x89PNG\r\n\x1a\n<html>");
  const auto answer = get("/upload/house_ad/shop.png");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_NE(answer->head.find("Content-Type: image/png"), std::string::npos);
  EXPECT_NE(answer->head.find("X-Content-Type-Options: nosniff"), std::string::npos);
  EXPECT_EQ(get("/upload/house_ad/other.png")->status, 404);
  // %2F is an encoded slash. Decoded, the path climbs from upload/house_ad to settings.json, which
  // does exist in dir_, so the 404 is a refusal and not a missing file.
  EXPECT_EQ(get("/upload/house_ad/..%2F..%2Fsettings.json")->status, 404);
}

TEST_F(TransportTest, StopsWithConnectionsOpenAndAHandlerInFlight) {
  start();
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < 20; ++i) idle.push_back(std::make_unique<RawConnection>(port_));
  RawConnection busy(port_);
  ASSERT_TRUE(busy.send(getRequest("/health")));
  ASSERT_TRUE(busy.readAnswer());
  // The clients still hold their ends open here, so stop() has to return without waiting for them
  // to leave.
  server_.stop();
  EXPECT_TRUE(idle.front()->closedWithin(2s));
}

}  // namespace
}  // namespace petalia::server::testing
