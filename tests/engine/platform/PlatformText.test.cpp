#include "engine/platform/DeviceId.h"
#include "engine/platform/Locale.h"
#include "engine/platform/Utf8.h"
#include "engine/platform/WebLinks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace engine {
namespace {

TEST(Locale, MapsPosixNamesToLanguageAndRegion) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"ko_KR.UTF-8", "ko-KR"},
        {"ko_KR", "ko-KR"},
        {"ko_KP.UTF-8", "ko-KP"},
        {"en_US.ISO-8859-1", "en-US"},
        {"de_DE@euro", "de-DE"},
        {"KO_kr.utf8", "ko-KR"},
        {"ko-KR", "ko-KR"},
        {"ko", "ko"},
        {"C", std::nullopt},
        {"C.UTF-8", std::nullopt},
        {"POSIX", std::nullopt},
        {"", std::nullopt},
        {"ko_", std::nullopt},
        {"1234", std::nullopt},
    };
    for (const auto& [posix, expected] : cases) EXPECT_EQ(localeFromPosix(posix), expected) << posix;
    EXPECT_EQ(localeFromParts("ko", "KR"), "ko-KR");
    EXPECT_EQ(localeFromParts("en", ""), "en");
}

TEST(Locale, TakesTheFirstSetVariableInPosixOrder) {
    const auto lookupIn = [](std::map<std::string, std::string> values) {
        return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
            const auto it = values.find(std::string(name));
            if (it == values.end()) return std::nullopt;
            return it->second;
        };
    };
    EXPECT_EQ(localeFromEnvironment(lookupIn({{"LC_ALL", "ko_KR.UTF-8"}, {"LANG", "en_US.UTF-8"}})), "ko-KR");
    EXPECT_EQ(localeFromEnvironment(lookupIn({{"LC_MESSAGES", "ko_KR"}, {"LANG", "en_US"}})), "ko-KR");
    EXPECT_EQ(localeFromEnvironment(lookupIn({{"LC_ALL", ""}, {"LANG", "en_GB.UTF-8"}})), "en-GB");
    EXPECT_EQ(localeFromEnvironment(lookupIn({{"LC_ALL", "C"}, {"LANG", "ko_KR.UTF-8"}})), std::nullopt);
    EXPECT_EQ(localeFromEnvironment(lookupIn({})), std::nullopt);
}

TEST(WebLinks, OpensOnlyWebMailAndStoreAddresses) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://example.com/board?x=1", true},
        {"http://example.com", true},
        {"mailto:help@example.com", true},
        {"market://details?id=com.example.app", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;end", false},
        {"/usr/bin/xterm", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n; rm -rf ~", false},
        {"https://", false},
    };
    for (const auto& [url, openable] : cases) EXPECT_EQ(isOpenableUrl(url), openable) << url;
}

TEST(WebLinks, TheAutoPostPageEscapesEveryValue) {
    const std::string page = autoPostPage("https://example.com/board.php?a=1&b=2",
                                          {{"sgcode", "M0001"}, {"app_custno", "\"><script>x('1')</script>&"}});
    EXPECT_NE(page.find("action=\"https://example.com/board.php?a=1&amp;b=2\""), std::string::npos);
    EXPECT_NE(page.find("name=\"sgcode\" value=\"M0001\""), std::string::npos);
    EXPECT_NE(page.find("value=\"&quot;&gt;&lt;script&gt;x(&#39;1&#39;)&lt;/script&gt;&amp;\""), std::string::npos);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("document.forms[0].submit()"), std::string::npos);
    EXPECT_EQ(autoPostPage("javascript:alert(1)", {}), "");
}

TEST(DeviceId, IsDrawnOnceAndKeptAcrossRuns) {
    std::string pattern = (std::filesystem::temp_directory_path() / "petalia-device-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    const FileStorage storage(folder);
    ScriptedRandom random({0.0, 0.99, 0.5}, 0.25);
    const std::string first = loadOrCreateDeviceId(storage, random);
    EXPECT_EQ(first, "0f8" + std::string(29, '4'));

    DefaultRandom other(7);
    EXPECT_EQ(loadOrCreateDeviceId(storage, other), first);

    ASSERT_TRUE(storage.writeRecord(kDeviceIdFileName, "not-an-id"));
    const std::string replaced = loadOrCreateDeviceId(storage, other);
    EXPECT_EQ(replaced.size(), 32U);
    EXPECT_NE(replaced, first);
    EXPECT_EQ(storage.readRecord(kDeviceIdFileName).text, replaced);
    std::filesystem::remove_all(folder);
}

TEST(Utf8, ValidatesAndCutsOnCharacterBoundaries) {
    EXPECT_TRUE(isValidUtf8("꽃 abc 😀"));
    for (const std::string bad : {"\x80", "\xC3", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"}) {
        EXPECT_FALSE(isValidUtf8(bad)) << bad.size();
    }
    EXPECT_EQ(utf8Length("a꽃😀"), 3U);
    EXPECT_EQ(utf8Prefix("a꽃😀b", 2), "a꽃");
    EXPECT_EQ(utf8Prefix("ab", 5), "ab");
    EXPECT_EQ(utf8DropLast("a😀"), "a");
}

}  // namespace
}  // namespace engine
