// The between-day popups played as a person plays them: taps through the real touch routing,
// typing through the frame loop's text input, against the game's own embedded server, with a
// second start on the same data folder showing what the server kept.

#include <gtest/gtest.h>


#include "Petalia.h"

namespace {

using petalia::e2e::play;
using petalia::e2e::Script;

/// Consent, then the title: the shop opens about 60 frames later.
constexpr const char* kStart =
    "40 began 33 407\n41 ended 33 407\n42 began 423 407\n43 ended 423 407\n44 began 400 452\n45 ended 400 452\n"
    "60 began 400 300\n61 ended 400 300\n";
constexpr int kShopOpen = 120;

// Points of the stage where the controls stand (their layout is fixed).
struct At {
    int x, y;
};
constexpr At kNickField{430, 171}, kSave{590, 171}, kSetupBack{50, 44}, kSound{440, 262}, kReset{610, 262};
constexpr At kHowto{610, 322}, kHowtoBack{50, 44};
constexpr At kMessageOk{400, 352}, kMessageOkOfTwo{330, 352}, kMessageCancel{470, 352};
constexpr At kLumiMarker{550, 270}, kShopOk{330, 370};
constexpr At kBarPlant{777, 412}, kBarSetup{770, 460}, kBarPlay{676, 460}, kViewArrow{735, 326}, kPlantView{735, 322};
constexpr At kRandNormal{310, 298}, kPopupClose{572, 94}, kStrongGold{312, 352}, kStrongBtn{320, 452};
constexpr At kManageBack{50, 44}, kPlace4{40, 230}, kFloor{480, 240};

/// Card k of plant management's page.
At card(int k) { return {125 + 136 * (k % 5), 205 + 155 * (k / 5)}; }

std::string tap(int frame, At at) { return petalia::e2e::tapAt(frame, at.x, at.y); }

class ShopPopups : public ::testing::Test {
protected:
    Script script(int frames, std::vector<int> dumps, std::string touches, std::vector<std::string> extra = {}) {
        Script s;
        s.folder = folder;
        s.dataDir = folder / "data";
        s.frames = frames;
        s.dumpFrames = std::move(dumps);
        s.touches = std::move(touches);
        s.extra = {"--window", "160x96", "--locale", "ko-KR"};
        s.extra.insert(s.extra.end(), extra.begin(), extra.end());
        return s;
    }
    std::vector<std::string> scenario(const std::string& json) {
        const auto file = folder / "scenario.json";
        std::ofstream(file) << json;
        return {"--scenario", file.string()};
    }
    /// Entry `index` of the dumped plant string ("" past its end).
    [[nodiscard]] static std::string plantEntry(const nlohmann::json& state, std::size_t index) {
        std::stringstream all(state["plant"].get<std::string>());
        std::size_t at = 0;
        for (std::string entry; std::getline(all, entry, '@'); ++at) {
            if (at == index) return entry;
        }
        return "";
    }
    std::filesystem::path folder = petalia::e2e::scratch("shop-popups");
};

TEST_F(ShopPopups, ANewPlayerTypesAHangulNicknameAndTheFirstDayStarts) {
    std::string touches = kStart;
    // A nickname with a blank is refused; the field comes back with the message's OK.
    touches += tap(kShopOpen, kNickField) + "124 text 루미 1\n" + tap(126, kSave);
    touches += tap(136, kMessageOk) + tap(142, kNickField);
    // Hangul through the input method: each syllable composed, then committed.
    touches += "146 edit ㄹ\n147 edit 루\n148 edit 룸\n149 edit 루미\n150 text 루미\n";
    touches += tap(152, kSave) + tap(170, kSetupBack);
    const auto run = play(script(260, {118, 130, 148, 160, 175, 250}, touches));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.at(118)["popups"], nlohmann::json::array({"setup"}));
    EXPECT_EQ(run.at(118)["popup"]["setup"]["field"], "닉네임 입력해 주세요");
    EXPECT_EQ(run.at(118)["day"]["state"], "ready");
    EXPECT_EQ(run.at(130)["message"]["key"], "non_special");
    EXPECT_FALSE(run.at(130)["textInput"]["shown"].get<bool>());
    EXPECT_EQ(run.at(148)["textInput"]["composition"], "룸");
    EXPECT_EQ(run.at(148)["textInput"]["text"], "룸");
    EXPECT_EQ(run.at(160)["popup"]["setup"]["nick"], "루미");
    EXPECT_EQ(run.at(175)["popups"], nlohmann::json::array());
    EXPECT_FALSE(run.at(175)["textInput"]["shown"].get<bool>());
    EXPECT_EQ(run.at(250)["day"]["state"], "play");

    // The server kept the nickname: the next start goes straight to the day.
    const auto again = play(script(130, {125}, kStart));
    EXPECT_EQ(again.at(125)["popups"], nlohmann::json::array());
    EXPECT_NE(again.at(125)["day"]["state"], "shop");
}

TEST_F(ShopPopups, AnUpgradeIsBoughtWithEnoughGoldAndRefusedWithTooLittle) {
    std::string touches = kStart;
    touches += tap(130, kLumiMarker) + tap(150, kShopOk);         // 500 of 600 gold
    touches += tap(200, kLumiMarker) + tap(220, kShopOk);         // 1000 with 100 left
    const auto run = play(script(240, {140, 190, 230}, touches, scenario(R"({"level": 2, "gold": 600})")));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.at(140)["popup"]["shop"]["item"], 28);
    EXPECT_EQ(run.at(140)["popup"]["shop"]["price"], 500);
    for (const char* control : {"playBtn", "setupBtn"}) {
        EXPECT_TRUE(petalia::e2e::onStage(run.at(140), control)) << control << " is cut off at the stage's bottom";
    }
    EXPECT_EQ(run.at(190)["purse"]["gold"], 100);
    EXPECT_EQ(run.at(190)["item"], "1,1,1,1,1,1,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,2,0,0,0");
    EXPECT_EQ(run.at(190)["day"]["shop"]["markers"].size(), 4U);
    EXPECT_EQ(run.at(230)["message"]["key"], "link_charge");
    EXPECT_EQ(run.at(230)["purse"]["gold"], 100);

    const auto again = play(script(130, {125}, kStart));
    EXPECT_EQ(again.at(125)["item"], run.at(190)["item"]) << "the server kept the upgrade";
    EXPECT_EQ(again.at(125)["purse"]["gold"], 100);
}

TEST_F(ShopPopups, APlantIsAdoptedStrengthenedToItsLimitAndPlacedAndASlotBoughtWithRubies) {
    std::string touches = kStart;
    touches += tap(130, kBarPlant) + tap(140, card(3)) + tap(160, kRandNormal) + tap(265, kPopupClose);
    // One more slot for 20 of 25 rubies; the next is refused with 5 left.
    touches += tap(280, card(4)) + tap(290, kMessageOkOfTwo) + tap(305, card(5)) + tap(315, kMessageOkOfTwo) +
               tap(327, kMessageCancel);
    int t = 340;
    for (int attempt = 0; attempt < 7; ++attempt, t += 66) {
        touches += tap(t, card(3)) + tap(t + 4, kStrongBtn) + tap(t + 16, kStrongGold) + tap(t + 52, kPopupClose);
    }
    touches += tap(t, card(3)) + tap(t + 4, kStrongBtn);           // 802: no attempts left
    touches += tap(830, kMessageOk) + tap(840, kManageBack);
    // The menu's labels slide in for half a second before the plant label is touched.
    touches += tap(850, kViewArrow) + tap(868, kPlantView) + tap(880, kPlace4) + tap(895, {488, 100});
    touches += tap(910, kFloor) + tap(930, kBarPlay);
    const auto run = play(script(960, {230, 300, 325, 380, 815, 905, 925, 955}, touches,
                                 scenario(R"({"level": 2, "gold": 200000, "ruby": 25, "volume1": 4})")));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const auto& adopted = run.at(230);
    ASSERT_EQ(adopted["popup"]["randPlant"]["step"], "result");
    const std::string code = adopted["popup"]["randPlant"]["result"]["code"];
    EXPECT_EQ(code[0], 'A');
    EXPECT_EQ(adopted["purse"]["gold"], 195000);
    // Level 1, seven attempts, not placed; the grade is the server's draw.
    const std::string entry = plantEntry(adopted, 7);
    EXPECT_TRUE(entry.starts_with(code + ",") && entry.ends_with(",1,7,0,0")) << entry;
    EXPECT_EQ(run.at(300)["purse"]["ruby"], 5);
    EXPECT_EQ(run.at(300)["purse"]["volume1"], 5);
    EXPECT_EQ(run.at(325)["message"]["key"], "link_rubycharge");
    EXPECT_EQ(run.at(325)["purse"]["volume1"], 5);
    ASSERT_EQ(run.at(380)["popup"]["strongPlant"]["step"], "result");
    EXPECT_EQ(run.at(815)["message"]["key"], "noStrong");
    const std::string strengthened = plantEntry(run.at(815), 7);
    EXPECT_TRUE(strengthened.ends_with(",0,0,0")) << "no attempts left: " << strengthened;
    EXPECT_EQ(run.at(905)["popup"]["plantList"]["place"], 4);
    EXPECT_TRUE(plantEntry(run.at(905), 7).ends_with(",4")) << plantEntry(run.at(905), 7);
    EXPECT_EQ(run.at(925)["popups"], nlohmann::json::array());
    EXPECT_EQ(run.at(955)["day"]["state"], "ready") << "the play button saved the shop";

    const auto again = play(script(130, {125}, kStart));
    EXPECT_EQ(plantEntry(again.at(125), 7), plantEntry(run.at(905), 7)) << "the server kept the plant, its level and its place";
}

TEST_F(ShopPopups, ANewPlayerWhoLeavesThroughTheGuideStartsTheFirstDayWithoutANickname) {
    const auto run = play(script(230, {150, 175, 220}, kStart + tap(kShopOpen, kHowto) + tap(160, kHowtoBack)));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.at(150)["popups"], nlohmann::json::array({"howto"}));
    EXPECT_EQ(run.at(150)["popup"]["howto"]["texts"][0]["text"], "다양한 알바를\n고용할 수 있어요.");
    EXPECT_FALSE(run.at(150)["textInput"]["shown"].get<bool>());
    EXPECT_EQ(run.at(175)["popups"], nlohmann::json::array());
    EXPECT_EQ(run.at(175)["popup"]["setup"], nullptr) << "the settings stay closed";
    EXPECT_EQ(run.at(220)["day"]["state"], "play");
}

TEST_F(ShopPopups, TheSoundSwitchWritesItsFileAndErasingAllDataStartsOver) {
    std::string touches = kStart;
    touches += tap(130, kBarSetup) + tap(145, kSound);
    touches += tap(160, kReset) + tap(175, kMessageOkOfTwo) + tap(190, kMessageOkOfTwo);
    const auto run = play(script(260, {150, 180, 250}, touches,
                                 scenario(R"({"level": 5, "gold": 99999, "ruby": 40, "item": "5,5,5,5,5,5,5,5,5,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0"})")));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.at(150)["popups"], nlohmann::json::array({"setup"}));
    EXPECT_FALSE(run.at(150)["popup"]["setup"]["sound"].get<bool>());
    EXPECT_EQ(petalia::e2e::readText(folder / "data" / "com.kesto.Petalia.dataOp"), std::string("\x00\x02" "0|", 4));
    EXPECT_EQ(run.at(180)["message"]["key"], "reset_confirm");
    // Erased and loaded afresh: a level-1 shop with the starting values, naming itself again.
    const auto& fresh = run.at(250);
    EXPECT_EQ(fresh["purse"]["level"], 1);
    EXPECT_EQ(fresh["purse"]["gold"], 3000);
    EXPECT_EQ(fresh["item"], "1,1,1,1,1,1,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0");
    EXPECT_EQ(fresh["popups"], nlohmann::json::array({"setup"}));
}

TEST_F(ShopPopups, ErasingTheShopFromAnotherDeviceIsRefusedAndSaysSo) {
    // The shop was made on one device; its data folder is then used on another.
    Script first = script(130, {125}, kStart, scenario(R"({"level": 5, "gold": 99999})"));
    first.dataHome = folder / "first-device";
    ASSERT_EQ(play(first).exitCode, 0);
    std::string touches = "34 began 400 300\n35 ended 400 300\n" + tap(100, kMessageOk);  // the title, attendance
    touches += tap(130, kBarSetup) + tap(150, kReset) + tap(165, kMessageOkOfTwo) + tap(180, kMessageOkOfTwo);
    Script other = script(260, {200, 250}, touches);
    other.dataHome = folder / "second-device";
    const auto run = play(other);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_TRUE(run.at(200)["message"].is_object()) << "the refusal is told, not passed over";
    EXPECT_EQ(run.at(200)["message"]["key"], "conn_err");
    EXPECT_EQ(run.at(250)["purse"]["level"], 5);
    EXPECT_EQ(run.at(250)["purse"]["gold"], 99999);
    EXPECT_EQ(run.at(250)["day"]["state"], "shop");
}

TEST_F(ShopPopups, AProfilePictureIsPickedFromThePicturesFolderAndTheServerTakesIt) {
    // The user's pictures folder, as xdg-user-dirs names it in the run's settings folder.
    std::filesystem::create_directories(folder / "config");
    std::filesystem::create_directories(folder / "pics");
    std::ofstream(folder / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << (folder / "pics").string() << "\"\n";
    std::filesystem::copy_file(PETALIA_TEST_DATA_DIR "/conformance/dragonbones/Dragon_1_tex.png", folder / "pics" / "shop.png");
    std::ofstream(folder / "pics" / "notes.txt") << "not a picture";
    std::string touches = kStart;
    touches += tap(130, kBarSetup) + tap(145, {140, 144}) + tap(160, {100, 124});
    const auto run = play(script(200, {150, 195}, touches, scenario(R"({"level": 3})")));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(petalia::e2e::lists(run.at(150), "photoCell0"));
    EXPECT_FALSE(petalia::e2e::lists(run.at(150), "photoCell1")) << "only pictures are shown";
    EXPECT_FALSE(petalia::e2e::lists(run.at(195), "photoCell0"));
    EXPECT_EQ(run.at(195)["popup"]["setup"]["picture"], "server");
}

}  // namespace
