#pragma once

#include "engine/net/HttpClient.h"

#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {

/// HttpClient on libcurl's multi interface, driven by one worker thread owned by this object.
/// send() and cancel() only queue work and wake the worker; answers wait in a queue until the
/// game thread calls poll() between frames. Only http and https are spoken, also on redirects.
/// Answers larger than 32 MiB end as HttpError::Failed.
class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient();
    /// Stops the worker, abandoning requests in flight; their callbacks are not run.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpRequestId send(HttpRequest request, HttpCallback onDone) override;
    void cancel(HttpRequestId id) override;
    void poll() override;
    [[nodiscard]] std::size_t pending() const override { return _callbacks.size(); }
    /// Answers the worker has finished that wait for the next poll(), cancelled ones included;
    /// safe from any thread.
    [[nodiscard]] std::size_t arrived() const;

private:
    struct Transfer;
    void runWorker();

    // Shared with the worker, under _mutex.
    mutable std::mutex _mutex;
    std::deque<std::pair<HttpRequestId, HttpRequest>> _submitted;
    std::vector<HttpRequestId> _cancelled;
    std::deque<HttpResponse> _finished;
    bool _stopping = false;

    void* _multi = nullptr;  // CURLM*, used by the worker only (curl_multi_wakeup is thread-safe)
    std::thread _worker;

    // Game thread only.
    std::unordered_map<HttpRequestId, HttpCallback> _callbacks;
    std::deque<HttpResponse> _localAnswers;
    HttpRequestId _nextId = 1;
};

}  // namespace engine
