#pragma once

// The two consent texts in Korean: numbered articles, each a title and circled-number paragraphs.
#include <string>
#include <vector>

namespace assetgen::texts {

struct Article {
    std::string title;
    /// One entry per circled-number paragraph; "\n" starts a numbered item inside it.
    std::vector<std::string> paragraphs;
};

struct LegalText {
    std::string heading;
    std::string preamble;
    std::vector<Article> articles;
    /// The closing provisions, as paragraphs of their own.
    std::vector<std::string> closing;
};

LegalText termsOfService();
LegalText privacyPolicy();

/// Lays a text out as UTF-8 lines: the heading, "제N조 (title)" before each article and ①, ②, …
/// before its paragraphs, then the closing provisions.
std::string layOut(const LegalText& text);

}  // namespace assetgen::texts
