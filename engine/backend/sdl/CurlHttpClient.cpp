#include "engine/backend/sdl/CurlHttpClient.h"

#include "engine/event/DeferredDestruction.h"
#include "engine/platform/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace engine {
namespace {

constexpr std::size_t kMaxAnswerBytes = 32U * 1024U * 1024U;
constexpr double kDefaultTimeoutSeconds = 30.0;

CURLM* multiOf(void* handle) {
    return static_cast<CURLM*>(handle);
}

long timeoutMilliseconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) seconds = kDefaultTimeoutSeconds;
    return std::max(1L, std::lround(std::min(seconds, 86400.0) * 1000.0));
}

HttpResponse failure(HttpRequestId id, HttpError error, std::string text) {
    HttpResponse response;
    response.id = id;
    response.error = error;
    response.errorText = std::move(text);
    return response;
}

}  // namespace

struct CurlHttpClient::Transfer {
    HttpRequestId id = 0;
    HttpRequest request;
    CURL* easy = nullptr;
    curl_mime* mime = nullptr;
    std::string answer;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (easy != nullptr) curl_easy_cleanup(easy);
        if (mime != nullptr) curl_mime_free(mime);
    }

    static std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        if (self->answer.size() + bytes > kMaxAnswerBytes) {
            self->tooLarge = true;
            return 0;  // makes curl stop with a write error
        }
        self->answer.append(data, bytes);
        return bytes;
    }

    bool prepare() {
        easy = curl_easy_init();
        if (easy == nullptr) return false;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMilliseconds(request.timeoutSeconds));
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onData);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        if (request.method == HttpMethod::Get) return true;
        if (!request.multipart.empty()) return prepareMultipart();
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        return true;
    }

    bool prepareMultipart() {
        mime = curl_mime_init(easy);
        if (mime == nullptr) return false;
        for (const MultipartPart& part : request.multipart) {
            curl_mimepart* field = curl_mime_addpart(mime);
            if (field == nullptr) return false;
            curl_mime_name(field, part.name.c_str());
            curl_mime_data(field, part.content.data(), part.content.size());
            if (part.fileName) {
                curl_mime_filename(field, part.fileName->c_str());
                curl_mime_type(field, part.contentType.empty() ? "application/octet-stream" : part.contentType.c_str());
            }
        }
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, mime);
        return true;
    }

    HttpResponse finish(CURLcode code) {
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            HttpResponse response;
            response.id = id;
            response.status = static_cast<int>(status);
            response.body = std::move(answer);
            return response;
        }
        const std::string detail = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
        switch (code) {
            case CURLE_COULDNT_CONNECT:
            case CURLE_COULDNT_RESOLVE_HOST:
            case CURLE_COULDNT_RESOLVE_PROXY:
                return failure(id, HttpError::ConnectionFailed, "connection failed: " + detail);
            case CURLE_OPERATION_TIMEDOUT:
                return failure(id, HttpError::Timeout, "timed out: " + detail);
            default:
                if (tooLarge) return failure(id, HttpError::Failed, "answer too large");
                return failure(id, HttpError::Failed, detail);
        }
    }
};

CurlHttpClient::CurlHttpClient() {
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    _multi = curl_multi_init();
    if (_multi == nullptr) {
        debugLog("http: curl_multi_init failed; every request will fail");
        return;
    }
    _worker = std::thread([this] { runWorker(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    if (_multi != nullptr) {
        curl_multi_wakeup(multiOf(_multi));
        _worker.join();
        curl_multi_cleanup(multiOf(_multi));
    }
}

HttpRequestId CurlHttpClient::send(HttpRequest request, HttpCallback onDone) {
    const HttpRequestId id = _nextId++;
    _callbacks.emplace(id, std::move(onDone));
    if (!isHttpUrl(request.url)) {
        _localAnswers.push_back(failure(id, HttpError::Failed, "not an http or https address"));
        return id;
    }
    if (_multi == nullptr) {
        _localAnswers.push_back(failure(id, HttpError::Failed, "http client unavailable"));
        return id;
    }
    {
        const std::lock_guard lock(_mutex);
        _submitted.emplace_back(id, std::move(request));
    }
    curl_multi_wakeup(multiOf(_multi));
    return id;
}

void CurlHttpClient::cancel(HttpRequestId id) {
    // The callback goes now; an answer that arrives later finds no callback and is dropped.
    if (_callbacks.erase(id) == 0) return;
    if (_multi == nullptr) return;
    {
        const std::lock_guard lock(_mutex);
        _cancelled.push_back(id);
    }
    curl_multi_wakeup(multiOf(_multi));
}

std::size_t CurlHttpClient::arrived() const {
    const std::lock_guard lock(_mutex);
    return _finished.size();
}

void CurlHttpClient::poll() {
    // Refusals first, then what the worker finished.
    std::deque<HttpResponse> answers = std::move(_localAnswers);
    _localAnswers.clear();
    {
        const std::lock_guard lock(_mutex);
        std::move(_finished.begin(), _finished.end(), std::back_inserter(answers));
        _finished.clear();
    }
    for (const HttpResponse& answer : answers) {
        const auto it = _callbacks.find(answer.id);
        if (it == _callbacks.end()) continue;
        HttpCallback callback = std::move(it->second);
        _callbacks.erase(it);
        if (callback) {
            const CallbackScope scope;
            callback(answer);
        }
    }
}

void CurlHttpClient::runWorker() {
    CURLM* multi = multiOf(_multi);
    std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> transfers;
    const auto drop = [&](HttpRequestId id) {
        const auto it = transfers.find(id);
        if (it == transfers.end()) return;
        curl_multi_remove_handle(multi, it->second->easy);
        transfers.erase(it);
    };
    for (;;) {
        std::deque<std::pair<HttpRequestId, HttpRequest>> submitted;
        std::vector<HttpRequestId> cancelled;
        {
            const std::lock_guard lock(_mutex);
            if (_stopping) break;
            submitted.swap(_submitted);
            cancelled.swap(_cancelled);
        }
        for (auto& [id, request] : submitted) {
            auto transfer = std::make_unique<Transfer>();
            transfer->id = id;
            transfer->request = std::move(request);
            if (!transfer->prepare() || curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
                const std::lock_guard lock(_mutex);
                _finished.push_back(failure(id, HttpError::Failed, "the request could not be prepared"));
                continue;
            }
            transfers.emplace(id, std::move(transfer));
        }
        for (const HttpRequestId id : cancelled) drop(id);

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            char* owner = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
            auto* transfer = reinterpret_cast<Transfer*>(owner);
            HttpResponse response = transfer->finish(message->data.result);
            {
                const std::lock_guard lock(_mutex);
                _finished.push_back(std::move(response));
            }
            drop(transfer->id);
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& entry : transfers) curl_multi_remove_handle(multi, entry.second->easy);
}

}  // namespace engine
