/*
 * Fills in requests for the form, download and upload helpers and passes them to the virtual
 * send(), which leaves the transport to the implementing class. It also holds the form encoding
 * and the address check, both of which work on plain bytes and ignore the locale.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>

namespace engine {
namespace {

// Plain ASCII tests: the C library's versions follow the locale.
bool isAsciiAlphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The worst case is three output bytes for each input byte, so the loop never has to
    // reallocate.
    out.reserve(text.size() * 3);
    for (const char c : text) {
        // Plain char may be signed; a negative value shifted right would index outside kHex. As
        // unsigned, byte 0xE9 gives digits 14 and 9, hence "%E9".
        const auto byte = static_cast<unsigned char>(c);
        if (isAsciiAlphanumeric(c) || c == '*' || c == '-' || c == '.' || c == '_') {
            out.push_back(c);
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
    return out;
}

std::string encodeFormFields(const std::vector<FormField>& fields) {
    std::string out;
    for (const FormField& field : fields) {
        // Each field adds at least its '=', so `out` is empty only before the first one. Fields
        // a="b c" and d="" give "a=b+c&d=".
        if (!out.empty()) out.push_back('&');
        out += percentEncode(field.name);
        out.push_back('=');
        out += percentEncode(field.value);
    }
    return out;
}

bool isHttpUrl(std::string_view url) {
    const auto startsWithNoCase = [&](std::string_view prefix) {
        return url.size() > prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), url.begin(),
                          [](char a, char b) { return asciiLower(a) == asciiLower(b); });
    };
    if (!startsWithNoCase("http://") && !startsWithNoCase("https://")) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass. Without the unsigned cast they could turn negative and be taken
        // for control bytes.
        return byte <= 0x20 || byte == 0x7F;
    });
}

HttpRequestId HttpClient::postForm(std::string url, const std::vector<FormField>& fields, double timeoutSeconds,
                                   HttpCallback onDone) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = std::move(url);
    request.body = encodeFormFields(fields);
    request.contentType = "application/x-www-form-urlencoded";
    request.timeoutSeconds = timeoutSeconds;
    return send(std::move(request), std::move(onDone));
}

HttpRequestId HttpClient::get(std::string url, double timeoutSeconds, HttpCallback onDone) {
    // The method keeps its default, Get, and the body stays empty.
    HttpRequest request;
    request.url = std::move(url);
    request.timeoutSeconds = timeoutSeconds;
    return send(std::move(request), std::move(onDone));
}

HttpRequestId HttpClient::upload(std::string url, std::vector<MultipartPart> parts, double timeoutSeconds,
                                 HttpCallback onDone) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = std::move(url);
    // Body and content type stay empty here, since a non-empty part list is what makes the request
    // multipart.
    request.multipart = std::move(parts);
    request.timeoutSeconds = timeoutSeconds;
    return send(std::move(request), std::move(onDone));
}

}  // namespace engine
