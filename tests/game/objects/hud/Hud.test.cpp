// The heads-up pieces: digit numbers, the ranking number, the bars, the alert and the pest sign.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Main.h"
#include "game/objects/hud/Alert.h"
#include "game/objects/hud/NumObj.h"
#include "tests/game/ShellWorld.h"

namespace petalia::testing {
namespace {

// The digits a number shows, most significant first.
std::string shownDigits(const NumObj& number, int places) {
    std::string shown;
    for (int k = places - 1; k >= 0; --k) {
        if (k < number.visiblePlaces()) shown += static_cast<char>('0' + number.digitAt(k));
    }
    return shown;
}

TEST(NumObj, ShowsItsLastPlacesWithOrWithoutLeadingZeros) {
    ShellWorld world("hud-numobj");
    struct Case {
        int places;
        bool leadingZeros;
        int value;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {7, false, 12345, "12345"}, {7, false, 0, "0"},     {7, false, 12345678, "2345678"},
        {2, true, 5, "05"},         {5, false, 100000, "00000"}, {1, true, 9, "9"},
        // Exactly a power of ten shows its leading digit: a level-10 player sees "10".
        {2, false, 10, "10"},       {3, false, 100, "100"},  {7, false, 1000, "1000"},
        {3, false, 99, "99"},
    };
    for (const Case& c : cases) {
        NumObj number(c.places, c.leadingZeros);
        number.setNum(c.value);
        EXPECT_EQ(shownDigits(number, c.places), c.shown) << c.value << " on " << c.places << " places";
        EXPECT_EQ(number.num(), c.value);
    }
}

TEST(NumObj, PlacesStandOneDigitWideWithTheUnitsRightmost) {
    ShellWorld world("hud-numobj-layout");
    NumObj number(3, true);
    number.setNum(7);
    ASSERT_GT(number.digitWidth(), 0.0F);
    EXPECT_FLOAT_EQ(number.getChildAt(0)->x(), 2 * number.digitWidth());
    EXPECT_FLOAT_EQ(number.getChildAt(2)->x(), 0.0F);
}

TEST(NumObjM, CapsAtNineHundredNinetyNineAndShrinksThreeDigits) {
    ShellWorld world("hud-numobjm");
    NumObjM rank;
    rank.setNum(1000);
    EXPECT_EQ(rank.num(), 999);
    EXPECT_TRUE(rank.getChildAt(2)->visible());
    EXPECT_FLOAT_EQ(rank.getChildAt(0)->x(), -22.0F);
    EXPECT_FLOAT_EQ(rank.getChildAt(2)->x(), 9.5F);
    EXPECT_FLOAT_EQ(rank.getChildAt(0)->scaleX(), 0.7F);

    rank.setNum(42);
    EXPECT_FALSE(rank.getChildAt(2)->visible());
    EXPECT_FLOAT_EQ(rank.getChildAt(0)->x(), -21.0F);
    EXPECT_FLOAT_EQ(rank.getChildAt(1)->x(), 2.0F);
    EXPECT_FLOAT_EQ(rank.getChildAt(0)->scaleX(), 1.0F);
}

TEST(BigBar, SlidesTheBarLeftByTheMissingFraction) {
    ShellWorld world("hud-bigbar");
    BigBar bar(0);
    const engine::DisplayObject* picture = bar.getChildAt(1);
    const float width = picture->width();
    ASSERT_GT(width, 0.0F);
    bar.setBar(1.7);
    EXPECT_FLOAT_EQ(picture->x(), 0.0F);
    bar.setBar(0);
    EXPECT_FLOAT_EQ(picture->x(), -width);
    bar.setBar(0.25);
    EXPECT_FLOAT_EQ(picture->x(), -width * 0.75F);
}

TEST(Alert, WelcomesTheVisitorInTheirLanguageAndSlidesInAgain) {
    ShellWorld world("hud-alert");
    Alert alert;
    Main::LANG = "ko";
    alert.init("welcome", "꽃순이");
    EXPECT_EQ(alert.message(), "꽃순이 님의 플라워 가든에 오신 걸 환영합니다.");
    EXPECT_TRUE(alert.visible());
    world.app.step(15);
    EXPECT_FLOAT_EQ(alert.y(), -5.0F);

    Main::LANG = "en";
    alert.init("welcome", "Rose");
    EXPECT_EQ(alert.message(), "Rose welcome to flower garden");
    EXPECT_FLOAT_EQ(alert.y(), -30.0F);
    alert.destroy();
    EXPECT_FALSE(alert.visible());
}

TEST(WarningObj, IsShownForOnePointSixSeconds) {
    ShellWorld world("hud-warning");
    WarningObj sign;
    sign.show();
    EXPECT_TRUE(sign.visible());
    world.app.step(47);  // 1.57 s
    EXPECT_TRUE(sign.visible());
    world.app.step(2);
    EXPECT_FALSE(sign.visible());
}

}  // namespace
}  // namespace petalia::testing
