#include "engine/platform/WebLinks.h"

#include <algorithm>

namespace engine {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() <= prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool isOpenableUrl(std::string_view url) {
    const bool allowedScheme = startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://") ||
                               startsWithNoCase(url, "mailto:") || startsWithNoCase(url, "market://");
    return allowedScheme && std::none_of(url.begin(), url.end(), [](char c) {
               const auto byte = static_cast<unsigned char>(c);
               return byte <= 0x20 || byte == 0x7F;
           });
}

std::string escapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

std::string autoPostPage(std::string_view actionUrl, const std::vector<FormField>& fields) {
    if (!isHttpUrl(actionUrl)) return {};
    std::string page =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Redirecting</title></head>\n"
        "<body onload=\"document.forms[0].submit()\">\n<form method=\"post\" action=\"" +
        escapeHtml(actionUrl) + "\">\n";
    for (const FormField& field : fields) {
        page += "<input type=\"hidden\" name=\"" + escapeHtml(field.name) + "\" value=\"" + escapeHtml(field.value) +
                "\">\n";
    }
    page += "<noscript><button type=\"submit\">Continue</button></noscript>\n</form>\n</body></html>\n";
    return page;
}

}  // namespace engine
