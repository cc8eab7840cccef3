#include "engine/texture/AssetManager.h"
#include "engine/texture/TextureAtlas.h"
#include "engine/texture/XmlReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace engine {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::shared_ptr<TextureSource> page(int w = 1024, int h = 1024) {
    return std::make_shared<TextureSource>(w, h, std::vector<std::uint8_t>{}, "atlas.png");
}

TEST(TextureAtlas, ReadsTheConformanceAtlas) {
    const std::string xml = readFile(std::string(PETALIA_TEST_DATA_DIR) + "/conformance/starling/atlas.xml");
    ASSERT_FALSE(xml.empty());
    std::string error;
    auto atlas = TextureAtlas::fromXml(page(), xml, &error);
    ASSERT_NE(atlas, nullptr) << error;
    EXPECT_EQ(atlas->imagePath(), "atlas.png");
    EXPECT_EQ(atlas->getNames().size(), 31u);

    // Trimmed: drawn at (42, 21) inside a 220 × 220 picture.
    const TexturePtr flight0 = atlas->getTexture("flight_00");
    ASSERT_NE(flight0, nullptr);
    EXPECT_EQ(flight0->region(), (Rectangle{1, 145, 165, 163}));
    EXPECT_FLOAT_EQ(flight0->width(), 220.0f);
    EXPECT_FLOAT_EQ(flight0->height(), 220.0f);
    EXPECT_EQ(flight0->drawRect(), (Rectangle{42, 21, 165, 163}));

    // An untrimmed picture is its region's size; a frame with only a 1-pixel border trims too.
    EXPECT_FLOAT_EQ(atlas->getTexture("gamua-logo")->width(), 192.0f);
    EXPECT_EQ(atlas->getTexture("brush")->drawRect(), (Rectangle{0, 1, 62, 62}));
    EXPECT_FLOAT_EQ(atlas->getTexture("starling_round")->height(), 167.0f);

    const auto flights = atlas->getTextures("flight_");
    ASSERT_EQ(flights.size(), 14u);
    for (std::size_t i = 0; i < flights.size(); ++i) {
        EXPECT_EQ(flights[i]->name(), "flight_" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    }
    EXPECT_EQ(atlas->getNames("button_normal"),
              (std::vector<std::string>{"button_normal", "button_normal_disabled", "button_normal_down",
                                        "button_normal_over"}));
    EXPECT_EQ(atlas->getTexture("missing"), nullptr);
}

TEST(TextureAtlas, RotatedRegionsAndInheritedPivots) {
    const char* xml = R"(<?xml version="1.0"?>
<!-- written by hand -->
<TextureAtlas imagePath='a.png'>
  <SubTexture name="Walk0000" x="0" y="0" width="10" height="20" pivotX="5.5" pivotY="18"/>
  <SubTexture name="Walk0001" x="10" y="0" width="10" height="20"/>
  <SubTexture name="banana" x="0" y="0" width="1" height="1"/>
  <SubTexture name="Apple" x="0" y="0" width="1" height="1"/>
  <SubTexture name="Walk0002" x="20" y="0" width="10" height="20" pivotX="1" pivotY="2"/>
  <SubTexture name="side" x="0" y="20" width="30" height="10" rotated="true"/>
  <SubTexture name="odd" x="abc" y="" width="4" height="4"/>
</TextureAtlas>)";
    auto atlas = TextureAtlas::fromXml(page(100, 100), xml);
    ASSERT_NE(atlas, nullptr);
    // Case-insensitive order; the first frame's pivot holds for later frames without one.
    EXPECT_EQ(atlas->getNames(), (std::vector<std::string>{"Apple", "banana", "odd", "side", "Walk0000", "Walk0001",
                                                           "Walk0002"}));
    EXPECT_EQ(atlas->getTexture("Walk0001")->pivot(), (Point{5.5f, 18.0f}));
    EXPECT_EQ(atlas->getTexture("Walk0002")->pivot(), (Point{1.0f, 2.0f}));

    const TexturePtr side = atlas->getTexture("side");
    EXPECT_TRUE(side->rotated());
    EXPECT_FLOAT_EQ(side->width(), 10.0f);
    EXPECT_FLOAT_EQ(side->height(), 30.0f);
    // The picture's top-left is the region's top-right corner in the page.
    EXPECT_EQ(side->cornerUVs()[0], (Point{0.3f, 0.2f}));
    EXPECT_EQ(side->cornerUVs()[3], (Point{0.0f, 0.3f}));

    EXPECT_EQ(atlas->getTexture("odd")->region(), (Rectangle{0, 0, 4, 4}));  // bad numbers read as 0
}

struct BadXmlCase {
    const char* name;
    const char* xml;
};

class BadAtlasXml : public ::testing::TestWithParam<BadXmlCase> {};

TEST_P(BadAtlasXml, GivesAnErrorNotAnAtlas) {
    std::string error;
    EXPECT_EQ(TextureAtlas::fromXml(page(), GetParam().xml, &error), nullptr) << GetParam().name;
    EXPECT_FALSE(error.empty()) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadAtlasXml,
    ::testing::Values(BadXmlCase{"empty", ""}, BadXmlCase{"not xml", "hello"},
                      BadXmlCase{"unclosed root", "<TextureAtlas><SubTexture name='a'/>"},
                      BadXmlCase{"mismatched tag", "<TextureAtlas></Atlas>"},
                      BadXmlCase{"unquoted attribute", "<TextureAtlas><SubTexture name=a/></TextureAtlas>"},
                      BadXmlCase{"unterminated value", "<TextureAtlas imagePath=\"x.png></TextureAtlas>"},
                      BadXmlCase{"unknown entity", "<TextureAtlas imagePath=\"&nope;\"/>"},
                      BadXmlCase{"unterminated comment", "<!-- <TextureAtlas/>"},
                      BadXmlCase{"two roots", "<TextureAtlas/><TextureAtlas/>"},
                      BadXmlCase{"other root", "<plist><dict/></plist>"}));

TEST(XmlReader, EntitiesCdataAndDeepNesting) {
    const XmlResult doc = parseXml("<r a=\"&lt;&amp;&#65;&#x1F33C;&quot;\">x<![CDATA[<raw>]]>y<!--c--><c/></r>");
    ASSERT_TRUE(doc.root) << doc.error;
    EXPECT_EQ(*doc.root->attribute("a"), "<&A\xF0\x9F\x8C\xBC\"");
    EXPECT_EQ(doc.root->text, "x<raw>y");
    EXPECT_EQ(doc.root->children.size(), 1u);

    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    const XmlResult tooDeep = parseXml(deep);
    EXPECT_FALSE(tooDeep.root);
    EXPECT_NE(tooDeep.error.find("deep"), std::string::npos);
}

TEST(AssetManager, SearchesSingleTexturesThenAtlases) {
    AssetManager assets;
    auto game = std::make_unique<TextureAtlas>(page());
    game->addRegion("iconRuby0001", {0, 0, 8, 8});
    game->addRegion("iconRuby0000", {8, 0, 8, 8});
    auto popup = std::make_unique<TextureAtlas>(page());
    popup->addRegion("iconRuby0002", {0, 0, 8, 8});
    popup->addRegion("popImage0000", {0, 0, 8, 8});
    TextureAtlas* registered = assets.addTextureAtlas("atlas", std::move(game));
    assets.addTextureAtlas("popup", std::move(popup));

    EXPECT_EQ(assets.getTextureAtlas("atlas"), registered);
    EXPECT_EQ(assets.getTexture("iconRuby0000"), registered->getTexture("iconRuby0000"));
    EXPECT_EQ(assets.getTexture("iconRuby0000"), assets.getTexture("iconRuby0000"));
    EXPECT_NE(assets.getTexture("popImage0000"), nullptr);
    EXPECT_EQ(assets.getTexture("nothing"), nullptr);
    EXPECT_EQ(assets.getTextureNames("iconRuby"),
              (std::vector<std::string>{"iconRuby0000", "iconRuby0001", "iconRuby0002"}));

    auto single = std::make_shared<Texture>(page(), Rectangle{0, 0, 1, 1}, std::nullopt, false, "override");
    assets.addTexture("popImage0000", single);
    EXPECT_EQ(assets.getTexture("popImage0000"), single);
}

// Only the letters A to Z fold: the signs between "Z" and "a" in the byte order stay where they are.
TEST(NameOrder, FoldsOnlyTheLettersAndBreaksTiesByCase) {
    const struct {
        const char* a;
        const char* b;
        bool less;
    } cases[] = {{"apple", "Banana", true}, {"Banana", "apple", false}, {"_a", "Ab", true}, {"[", "Z", true},
                 {"Z", "[", false},         {"Walk", "walk0", true},    {"AB", "ab", true}, {"ab", "AB", false},
                 {"ab", "ab", false}};
    for (const auto& c : cases) EXPECT_EQ(lessCaseInsensitive(c.a, c.b), c.less) << c.a << " < " << c.b;
}

}  // namespace
}  // namespace engine
