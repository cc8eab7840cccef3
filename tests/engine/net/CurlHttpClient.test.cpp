/*
 * Runs CurlHttpClient against a real HTTP server on the loopback interface and checks what each
 * side receives. A request is sent from the test thread, its answer waits inside the client, and
 * poll() runs the callback on the thread that calls it. Handlers run on the server's threads, so a
 * test reads what they captured only after the answer has come back, or through an atomic. Waiting
 * goes through waitUntil, which leaves arrived answers queued, or pumpUntil, which hands them on.
 * The last test leaves the polling to the frames of a HeadlessApp.
 */
#include "engine/backend/sdl/CurlHttpClient.h"

#include "engine/backend/headless/HeadlessApp.h"
#include "engine/platform/RepeatingTimer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace engine {
namespace {

using namespace std::chrono_literals;

/// A cpp-httplib server on a loopback port of its own choosing, serving from a thread.
class LoopbackServer {
public:
    // Binding comes before the thread starts, so the port is known by the time url() is used. The
    // constructor returns only once the server is running; tests add their handlers afterwards,
    // each before the request that needs it.
    LoopbackServer() {
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(1ms);
    }
    // Release comes first: a handler still sitting in holdUntilReleased() would otherwise keep
    // join() waiting until its own limit ran out.
    ~LoopbackServer() {
        release = true;
        server.stop();
        thread.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    /// Holds the answer until released or until the test is over (at most a few seconds).
    void holdUntilReleased() const {
        // At most 500 sleeps of 10 ms, about five seconds, so a test that fails early cannot hang
        // the server.
        for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(10ms);
    }

    httplib::Server server;
    int port = 0;
    // Set on the test thread and read on the server's handler threads, hence atomic.
    std::atomic<bool> release{false};
    std::thread thread;
};

/// Checks `done` between short sleeps until it holds or a few seconds pass.
template <typename Predicate>
bool waitUntil(Predicate done) {
    // 1000 sleeps of 5 ms give at least five seconds. The check after the loop catches a condition
    // that came true during the last sleep.
    for (int i = 0; i < 1000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return done();
}

/// Calls poll() between short sleeps, as the frame loop does, until `done` or a few seconds pass.
template <typename Predicate>
bool pumpUntil(HttpClient& client, Predicate done) {
    // Polls before checking, so what a callback changes is seen in the same round.
    return waitUntil([&] {
        client.poll();
        return done();
    });
}

// Gives each test its own server, client and list of answers. The server is declared before the
// client and so outlives it when the members are destroyed.
class CurlHttpClientTest : public ::testing::Test {
protected:
    // Sends one request through `start` and polls until its callback has added an answer. It
    // compares with the count from before, so a test may call it several times. A wait that runs
    // out is only an EXPECT failure, since ASSERT cannot be used in a function that returns a
    // value; callers check answers.size() before they index.
    HttpRequestId sendAndWait(const std::function<HttpRequestId(HttpCallback)>& start) {
        const std::size_t before = answers.size();
        const HttpRequestId id = start([this](const HttpResponse& r) {
            answers.push_back(r);
            callbackThread = std::this_thread::get_id();
        });
        EXPECT_TRUE(pumpUntil(client, [&] { return answers.size() > before; }));
        return id;
    }

    LoopbackServer server;
    CurlHttpClient client;
    std::vector<HttpResponse> answers;
    std::thread::id callbackThread;
};

TEST_F(CurlHttpClientTest, PostsAFormBodyThatTheServerDecodes) {
    std::string receivedBody;
    std::string receivedType;
    std::string receivedObject;
    server.server.Post("/action", [&](const httplib::Request& request, httplib::Response& response) {
        receivedBody = request.body;
        receivedType = request.get_header_value("Content-Type");
        receivedObject = request.get_param_value("myObject");
        response.set_content("{\"result\":{}}", "application/json");
    });
    // The value holds &, =, + and a space, which have a meaning of their own in a form body, as
    // well as Korean text in UTF-8. Left unescaped, the field would be cut at the & or come back
    // changed.
    const std::string envelope = R"({"info":{"flag":"verchk","nick":"꽃 & 나무=1+2"},"value":{}})";
    const HttpRequestId id = sendAndWait([&](HttpCallback done) {
        return client.postForm(server.url("/action?ran=0.25"), {{"myObject", envelope}}, 10.0, std::move(done));
    });

    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0].id, id);
    EXPECT_TRUE(answers[0].ok());
    EXPECT_EQ(answers[0].body, "{\"result\":{}}");
    // The callback ran on the test's own thread, inside poll(), so callbacks may touch test state
    // without a lock.
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(receivedType, "application/x-www-form-urlencoded");
    // The raw body is compared with the client's own encoder, and the next check with the server's
    // decoder, so an encoding that only agrees with itself does not pass.
    EXPECT_EQ(receivedBody, encodeFormFields({{"myObject", envelope}}));
    EXPECT_EQ(receivedObject, envelope);
    EXPECT_EQ(client.pending(), 0U);
}

TEST_F(CurlHttpClientTest, UploadsTextAndFileParts) {
    httplib::MultipartFormData text;
    httplib::MultipartFormData file;
    server.server.Post("/upload", [&](const httplib::Request& request, httplib::Response& response) {
        text = request.get_file_value("ucode");
        file = request.get_file_value("simg");
        response.set_content("{\"info\":{\"errcode\":\"TRUE\"}}", "application/json");
    });
    // The length is given because the data holds a zero byte, at which a plain C string would end
    // after three bytes.
    const std::string jpeg("\xFF\xD8\xFF\x00\x01\x02\xFF\xD9", 8);
    sendAndWait([&](HttpCallback done) {
        // A part without a file name arrives as a plain field, so the server sees an empty
        // filename for ucode.
        return client.upload(server.url("/upload"),
                             {{"ucode", "123456789", std::nullopt, ""}, {"simg", jpeg, "profile_img", "image/jpeg"}},
                             10.0, std::move(done));
    });

    ASSERT_EQ(answers.size(), 1U);
    EXPECT_TRUE(answers[0].ok());
    EXPECT_EQ(text.content, "123456789");
    EXPECT_TRUE(text.filename.empty());
    EXPECT_EQ(file.filename, "profile_img");
    EXPECT_EQ(file.content_type, "image/jpeg");
    EXPECT_EQ(file.content, jpeg);
}

TEST_F(CurlHttpClientTest, GetsBodiesAndReportsHttpStatusesAsAnswers) {
    server.server.Get("/picture.png", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string("\x89PNG\0\x1A", 6), "image/png");
    });
    server.server.Get("/missing", [](const httplib::Request&, httplib::Response& response) { response.status = 404; });

    sendAndWait([&](HttpCallback done) { return client.get(server.url("/picture.png"), 10.0, std::move(done)); });
    sendAndWait([&](HttpCallback done) { return client.get(server.url("/missing"), 10.0, std::move(done)); });
    ASSERT_EQ(answers.size(), 2U);
    EXPECT_EQ(answers[0].body, std::string("\x89PNG\0\x1A", 6));
    // A 404 is still an answer from the server: there is no transport error, the status is passed
    // on, and only ok() turns false.
    EXPECT_EQ(answers[1].error, HttpError::None);
    EXPECT_EQ(answers[1].status, 404);
    EXPECT_FALSE(answers[1].ok());
}

TEST_F(CurlHttpClientTest, AnswersWaitForPoll) {
    server.server.Get("/quick", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
    bool called = false;
    client.get(server.url("/quick"), 10.0, [&](const HttpResponse&) { called = true; });
    // waitUntil rather than pumpUntil, because pumping would call poll() and hand the answer on
    // before the checks below.
    ASSERT_TRUE(waitUntil([&] { return client.arrived() == 1; }));
    EXPECT_FALSE(called) << "the answer has arrived, but only poll() hands it on";
    // A request counts as pending until its callback has been run, even when its answer is already
    // in.
    EXPECT_EQ(client.pending(), 1U);
    client.poll();
    EXPECT_TRUE(called);
    EXPECT_EQ(client.pending(), 0U);
}

TEST_F(CurlHttpClientTest, ARefusedConnectionIsAnError) {
    // A port the system handed out and took back: nothing listens on it.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    // The port stays zero from the initialiser, which asks bind() to pick a free one;
    // getsockname() then reads back which one it was.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(probe);
    const int closedPort = ntohs(address.sin_port);
    sendAndWait([&](HttpCallback done) {
        return client.get("http://127.0.0.1:" + std::to_string(closedPort) + "/", 10.0, std::move(done));
    });
    ASSERT_EQ(answers.size(), 1U);
    // The failure comes through the same callback as an answer would, which is why sendAndWait
    // returns at all.
    EXPECT_EQ(answers[0].error, HttpError::ConnectionFailed);
    EXPECT_FALSE(answers[0].errorText.empty());
}

TEST_F(CurlHttpClientTest, ASlowAnswerRunsIntoItsTimeout) {
    server.server.Get("/slow", [&](const httplib::Request&, httplib::Response& response) {
        server.holdUntilReleased();
        response.set_content("late", "text/plain");
    });
    const auto started = std::chrono::steady_clock::now();
    sendAndWait([&](HttpCallback done) { return client.get(server.url("/slow"), 0.3, std::move(done)); });
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0].error, HttpError::Timeout);
    // The handler would hold its answer for about five seconds, so ending within three shows that
    // the 0.3 second limit ended the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
}

TEST_F(CurlHttpClientTest, ACancelledRequestNeverCallsBack) {
    server.server.Get("/quick", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("fast", "text/plain");
    });
    // Written on a server thread while the test thread keeps reading it.
    std::atomic<bool> reached{false};
    server.server.Post("/slow", [&](const httplib::Request&, httplib::Response& response) {
        reached = true;
        server.holdUntilReleased();
        response.set_content("late", "text/plain");
    });
    const HttpRequestId id =
        client.postForm(server.url("/slow"), {{"a", "b"}}, 10.0, [&](const HttpResponse& r) { answers.push_back(r); });
    // Waits until the handler is running, so the cancel below hits a request already under way and
    // not one still to be sent.
    ASSERT_TRUE(pumpUntil(client, [&] { return reached.load(); }));
    client.cancel(id);
    EXPECT_EQ(client.pending(), 0U);  // dropped at once

    // Lets the held handler answer, so a late reply to the cancelled request really can occur
    // while the test watches.
    server.release = true;
    // The worker takes the cancellation no later than a request sent after it: once that one's
    // answer is handed on, the cancelled request has nothing left that could call back.
    std::string later;
    client.get(server.url("/quick"), 10.0, [&](const HttpResponse& r) { later = r.body; });
    ASSERT_TRUE(pumpUntil(client, [&] { return !later.empty(); }));
    client.cancel(id);  // already gone: ignored
    client.poll();
    EXPECT_EQ(later, "fast");
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(client.arrived(), 0U);
}

TEST_F(CurlHttpClientTest, ACancelledRequestWhoseAnswerHadArrivedNeverCallsBack) {
    server.server.Get("/quick", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("fast", "text/plain");
    });
    std::vector<std::string> bodies;
    client.get(server.url("/quick"), 10.0, [&](const HttpResponse& r) { bodies.push_back("kept " + r.body); });
    const HttpRequestId dropped =
        client.get(server.url("/quick"), 10.0, [&](const HttpResponse& r) { bodies.push_back("dropped " + r.body); });
    // Nothing polls in this wait, so both answers are still queued when one is cancelled. The
    // cancel must also remove an answer that has already arrived, not just stop a transfer.
    ASSERT_TRUE(waitUntil([&] { return client.arrived() == 2; }));  // both wait in the client's queue
    client.cancel(dropped);
    client.poll();
    EXPECT_EQ(client.pending(), 0U);
    EXPECT_EQ(client.arrived(), 0U);
    EXPECT_EQ(bodies, (std::vector<std::string>{"kept fast"}));
}

TEST_F(CurlHttpClientTest, AnAddressOtherThanHttpFailsWithoutBeingFetched) {
    // libcurl can itself read file URLs, so the empty body and the Failed error show that the
    // client turns the scheme down.
    sendAndWait([&](HttpCallback done) { return client.get("file:///etc/hostname", 10.0, std::move(done)); });
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0].error, HttpError::Failed);
    EXPECT_TRUE(answers[0].body.empty());
}

TEST_F(CurlHttpClientTest, ACallbackMaySendTheNextRequest) {
    server.server.Get("/step", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.get_param_value("n"), "text/plain");
    });
    std::vector<std::string> bodies;
    // This callback runs inside poll() and calls get() on the same client, so poll() has to cope
    // with a request being added while it hands out answers.
    client.get(server.url("/step?n=1"), 10.0, [&](const HttpResponse& first) {
        bodies.push_back(first.body);
        client.get(server.url("/step?n=2"), 10.0, [&](const HttpResponse& second) { bodies.push_back(second.body); });
    });
    EXPECT_TRUE(pumpUntil(client, [&] { return bodies.size() == 2; }));
    EXPECT_EQ(bodies, (std::vector<std::string>{"1", "2"}));
}

TEST_F(CurlHttpClientTest, HeadlessFramesDoNotOutrunARealRequest) {
    server.server.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(300ms);
        response.set_content("late but in time", "text/plain");
    });
    headless::HeadlessApp app;
    // The app only gets a pointer; the client belongs to the fixture and outlives this local app.
    // Nothing below calls poll() directly, so the answer can arrive only through app.step().
    app.setHttpClient(&client);
    // A three-second time-out on virtual time, as the game keeps its ten; 90 frames back to
    // back would take a few milliseconds, far less than the answer's 300 ms.
    RepeatingTimer timeout(3.0, 1);
    app.loop().addAnimatable(&timeout);
    bool timedOut = false;
    timeout.onTick([&](int) { timedOut = true; });
    std::string body;
    client.get(server.url("/slow"), 10.0, [&](const HttpResponse& r) {
        body = r.body;
        timeout.stop();
    });
    timeout.start();
    // If frames ran on without waiting for the request, the timer would tick at about frame 90 and
    // end the loop with timedOut set. The limit of 150 leaves room for that tick and still ends
    // the loop if neither happens.
    for (int frame = 0; frame < 150 && body.empty() && !timedOut; ++frame) app.step();
    EXPECT_EQ(body, "late but in time");
    EXPECT_FALSE(timedOut);
}

}  // namespace
}  // namespace engine
