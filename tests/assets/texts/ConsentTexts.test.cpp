// Checks the two consent texts the title's consent form shows: well-formed UTF-8 Korean text of
// about the sizes the form is laid out for, organised in numbered articles with circled-number
// paragraphs, and written for the game's own operator.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Utf8.h"
#include "tests/assets/AssetFiles.h"

namespace {

namespace fs = std::filesystem;
using assettest::readFile;

const fs::path kTexts = fs::path(PETALIA_ASSET_DIR) / "texts";

const char* const kCircled[] = {"①", "②", "③", "④", "⑤", "⑥", "⑦", "⑧", "⑨", "⑩"};

struct ArticleShape {
    int number = 0;
    std::string title;
    std::vector<std::string> paragraphMarks;  // the circled numbers in order
    bool hasText = false;
};

// Splits a text at its "제N조 (title)" lines.
std::vector<ArticleShape> articlesOf(const std::string& text) {
    static const std::regex heading(R"(^제([0-9]+)조 \((.+)\)$)");
    std::vector<ArticleShape> articles;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (std::regex_match(line, m, heading)) {
            articles.push_back({std::stoi(m[1]), m[2], {}, false});
            continue;
        }
        if (line == "부칙") break;
        if (articles.empty() || line.empty()) continue;
        articles.back().hasText = true;
        for (const char* mark : kCircled)
            if (line.rfind(mark, 0) == 0) articles.back().paragraphMarks.push_back(mark);
    }
    return articles;
}

TEST(ConsentTexts, AreKoreanUtf8OfTheSizesTheFormExpects) {
    const struct {
        const char* file;
        size_t bytes;
    } texts[] = {{"terms.txt", 18000}, {"privacy.txt", 11000}};
    for (const auto& t : texts) {
        const std::string text = readFile(kTexts / t.file);
        ASSERT_FALSE(text.empty()) << t.file << " is missing";
        EXPECT_TRUE(engine::isValidUtf8(text)) << t.file;
        EXPECT_GT(text.size(), t.bytes * 85 / 100) << t.file;
        EXPECT_LT(text.size(), t.bytes * 115 / 100) << t.file;
        // Mostly Hangul: far fewer code points than bytes.
        EXPECT_LT(engine::utf8Length(text) * 2, text.size()) << t.file;
        EXPECT_NE(text.find("페탈리아 운영팀"), std::string::npos) << t.file << " does not name the operator";
    }
}

// Articles run 1, 2, 3... each with a title and text; paragraphs of an article with more than
// one are marked ①, ②, ... in order; the closing provisions follow the last article.
TEST(ConsentTexts, AreNumberedArticlesWithCircledParagraphs) {
    for (const char* file : {"terms.txt", "privacy.txt"}) {
        const std::string text = readFile(kTexts / file);
        const auto articles = articlesOf(text);
        ASSERT_GE(articles.size(), 10u) << file;
        size_t marked = 0;
        for (size_t i = 0; i < articles.size(); ++i) {
            const ArticleShape& a = articles[i];
            EXPECT_EQ(a.number, static_cast<int>(i) + 1) << file << " article " << a.title;
            EXPECT_FALSE(a.title.empty()) << file;
            EXPECT_TRUE(a.hasText) << file << " article " << a.number << " is empty";
            for (size_t p = 0; p < a.paragraphMarks.size(); ++p)
                EXPECT_EQ(a.paragraphMarks[p], kCircled[p]) << file << " article " << a.number;
            marked += a.paragraphMarks.empty() ? 0 : 1;
        }
        EXPECT_GT(marked, articles.size() / 2) << file << ": most articles have several paragraphs";
        EXPECT_NE(text.find("\n부칙\n"), std::string::npos) << file;
    }
}

}  // namespace
