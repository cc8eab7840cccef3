#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Identifies one request of an HttpClient; 0 is never used.
using HttpRequestId = std::uint64_t;

/// Why a request ended without an HTTP answer.
enum class HttpError {
    None,               ///< an answer arrived (any status)
    ConnectionFailed,   ///< refused, unreachable host or name not found
    Timeout,            ///< the request's time-out ran out first
    Failed,             ///< any other transport failure (bad address, answer too large...)
};

/// One form field or multipart text field.
struct FormField {
    std::string name;
    std::string value;
};

/// One part of a multipart/form-data body: a text field, or a file when `fileName` is set.
struct MultipartPart {
    std::string name;
    std::string content;                  ///< the text, or the file's bytes
    std::optional<std::string> fileName;  ///< set for a file part
    std::string contentType;              ///< for a file part; "application/octet-stream" when empty
};

enum class HttpMethod { Get, Post };

/// A request as the client sends it. Built by the helpers of HttpClient in most cases.
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;                        ///< http or https only
    std::string body;                       ///< for a plain POST
    std::string contentType;                ///< for a plain POST
    std::vector<MultipartPart> multipart;   ///< when not empty the POST body is multipart/form-data
    double timeoutSeconds = 30.0;           ///< whole request, connection included
};

/// The outcome of a request, handed to its callback on the game thread.
struct HttpResponse {
    HttpRequestId id = 0;
    HttpError error = HttpError::None;
    int status = 0;          ///< the HTTP status when error is None
    std::string body;        ///< the answer's bytes when error is None
    std::string errorText;   ///< a short description when error is not None

    [[nodiscard]] bool ok() const { return error == HttpError::None && status >= 200 && status < 300; }
};

using HttpCallback = std::function<void(const HttpResponse&)>;

/// Percent-encodes form fields as application/x-www-form-urlencoded: letters, digits and "*-._"
/// stay, a space becomes '+', every other byte becomes %XX.
[[nodiscard]] std::string encodeFormFields(const std::vector<FormField>& fields);

/// Percent-encodes one value the same way.
[[nodiscard]] std::string percentEncode(std::string_view text);

/// True when `url` starts with "http://" or "https://" (any case) and holds no blank or control byte.
[[nodiscard]] bool isHttpUrl(std::string_view url);

/// An asynchronous HTTP client. Requests never block the caller; each request's callback runs
/// at most once, inside poll() on the thread that calls poll() (the game thread, between frames),
/// with the answer or the error (an address refused at once included): exactly once unless the
/// request is cancelled first, in which case it never runs. Callbacks run inside a
/// `CallbackScope` and may send or cancel requests. Destroying the client drops callbacks that
/// have not run. Tie a callback to its owner with `whileAlive` (EventDispatcher.h), or cancel the
/// owner's requests when it goes.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    /// Starts `request`; `onDone` may be empty when the answer is not wanted.
    virtual HttpRequestId send(HttpRequest request, HttpCallback onDone) = 0;
    /// Ends the request: its callback is dropped at once and never runs, even when the answer had
    /// already arrived. Unknown or finished ids are ignored.
    virtual void cancel(HttpRequestId id) = 0;
    /// Delivers every answer that has arrived since the last call.
    virtual void poll() = 0;
    /// The number of requests whose callback has not run yet.
    [[nodiscard]] virtual std::size_t pending() const = 0;

    /// POST with a form-encoded body.
    HttpRequestId postForm(std::string url, const std::vector<FormField>& fields, double timeoutSeconds,
                           HttpCallback onDone);
    /// GET; the answer's body is delivered too, for downloads of pictures and the like.
    HttpRequestId get(std::string url, double timeoutSeconds, HttpCallback onDone = {});
    /// POST with a multipart/form-data body of text and file parts.
    HttpRequestId upload(std::string url, std::vector<MultipartPart> parts, double timeoutSeconds,
                         HttpCallback onDone);
};

}  // namespace engine
