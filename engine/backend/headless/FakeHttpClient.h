#pragma once

#include "engine/net/HttpClient.h"

#include <deque>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

/// An HttpClient for tests: records every request and answers only as the test scripts it,
/// either per request (respond, fail) or through a responder consulted at send time. Answers
/// wait for poll(), as they do with a real client.
class FakeHttpClient final : public HttpClient {
public:
    struct SentRequest {
        HttpRequestId id = 0;
        HttpRequest request;
    };
    /// Answers a request as it is sent, or leaves it waiting by returning nothing.
    using Responder = std::function<std::optional<HttpResponse>(const HttpRequest&)>;

    HttpRequestId send(HttpRequest request, HttpCallback onDone) override;
    void cancel(HttpRequestId id) override;
    void poll() override;
    [[nodiscard]] std::size_t pending() const override { return _callbacks.size(); }

    /// Every request sent so far, oldest first.
    [[nodiscard]] const std::vector<SentRequest>& requests() const { return _requests; }
    /// The last request sent; the client must have sent one.
    [[nodiscard]] const SentRequest& lastRequest() const { return _requests.back(); }
    /// Whether the request's callback has not run yet (and is not about to).
    [[nodiscard]] bool isWaiting(HttpRequestId id) const;

    /// Queues an answer with `status` and `body` for request `id`.
    void respond(HttpRequestId id, int status, std::string body);
    /// Queues a transport failure for request `id`.
    void fail(HttpRequestId id, HttpError error, std::string errorText = {});
    void setResponder(Responder responder) { _responder = std::move(responder); }

private:
    void queue(HttpResponse answer);

    std::vector<SentRequest> _requests;
    std::unordered_map<HttpRequestId, HttpCallback> _callbacks;
    std::vector<HttpRequestId> _answered;
    std::deque<HttpResponse> _answers;
    Responder _responder;
    HttpRequestId _nextId = 1;
};

}  // namespace engine
