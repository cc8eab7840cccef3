#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FormEncoding, EscapesEverythingButTheUnreservedBytes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain-Text_1.*", "plain-Text_1.*"},
        {"a b", "a+b"},
        {"a+b&c=d%", "a%2Bb%26c%3Dd%25"},
        {"{\"info\":{}}", "%7B%22info%22%3A%7B%7D%7D"},
        {"꽃", "%EA%BD%83"},
        {"line\r\nnext~", "line%0D%0Anext%7E"},
    };
    for (const auto& [text, encoded] : cases) EXPECT_EQ(percentEncode(text), encoded) << text;
    EXPECT_EQ(encodeFormFields({{"myObject", "{\"a\":1}"}, {"x y", ""}}), "myObject=%7B%22a%22%3A1%7D&x+y=");
}

TEST(HttpUrl, AcceptsOnlyHttpAndHttpsWithoutBlanks) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"http://127.0.0.1:8080/a?b=c", true},
        {"HTTPS://example.com", true},
        {"http://", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com", false},
        {"http://exa mple.com", false},
        {"http://example.com/\r\nHost: evil", false},
        {"", false},
    };
    for (const auto& [url, accepted] : cases) EXPECT_EQ(isHttpUrl(url), accepted) << url;
}

}  // namespace
}  // namespace engine
