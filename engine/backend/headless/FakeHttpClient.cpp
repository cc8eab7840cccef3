#include "engine/backend/headless/FakeHttpClient.h"

#include "engine/event/DeferredDestruction.h"

#include <algorithm>

namespace engine {

HttpRequestId FakeHttpClient::send(HttpRequest request, HttpCallback onDone) {
    const HttpRequestId id = _nextId++;
    _callbacks.emplace(id, std::move(onDone));
    _requests.push_back({id, request});
    if (_responder) {
        if (auto answer = _responder(request)) {
            answer->id = id;
            queue(std::move(*answer));
        }
    }
    return id;
}

void FakeHttpClient::cancel(HttpRequestId id) {
    // The callback goes at once, also when its answer is already queued, as with the real client.
    if (_callbacks.erase(id) == 0) return;
    std::erase(_answered, id);
    std::erase_if(_answers, [id](const HttpResponse& answer) { return answer.id == id; });
}

bool FakeHttpClient::isWaiting(HttpRequestId id) const {
    return _callbacks.count(id) != 0 && std::find(_answered.begin(), _answered.end(), id) == _answered.end();
}

void FakeHttpClient::respond(HttpRequestId id, int status, std::string body) {
    HttpResponse answer;
    answer.id = id;
    answer.status = status;
    answer.body = std::move(body);
    queue(std::move(answer));
}

void FakeHttpClient::fail(HttpRequestId id, HttpError error, std::string errorText) {
    HttpResponse answer;
    answer.id = id;
    answer.error = error;
    answer.errorText = std::move(errorText);
    queue(std::move(answer));
}

void FakeHttpClient::queue(HttpResponse answer) {
    if (!isWaiting(answer.id)) return;
    _answered.push_back(answer.id);
    _answers.push_back(std::move(answer));
}

void FakeHttpClient::poll() {
    std::deque<HttpResponse> answers = std::move(_answers);
    _answers.clear();
    for (const HttpResponse& answer : answers) {
        const auto it = _callbacks.find(answer.id);
        if (it == _callbacks.end()) continue;
        HttpCallback callback = std::move(it->second);
        _callbacks.erase(it);
        std::erase(_answered, answer.id);
        if (callback) {
            const CallbackScope scope;
            callback(answer);
        }
    }
}

}  // namespace engine
