// Every between-day popup drawn for real on SDL's software renderer, in Korean and English, at
// the stage's size and at twice it, over the shop floor. Every text must fit its box (a font
// shrunk as far as it goes still overflowing is a fault). The pictures are kept in
// PETALIA_POPUP_PICTURES (or the temporary folder) for looking at.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/FakeAudio.h"
#include "engine/backend/headless/FakeHttpClient.h"
#include "engine/backend/sdl/InProcessApp.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "engine/platform/Random.h"
#include "engine/platform/Storage.h"
#include "game/Assets.h"
#include "game/Main.h"
#include "game/app/Runtime.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/PlantMgr.h"
#include "game/ui/PopHowto.h"
#include "game/ui/PopManage.h"
#include "game/ui/PopPlantList.h"
#include "game/ui/PopRandPlant.h"
#include "game/ui/PopSetup.h"
#include "game/ui/PopShop.h"
#include "game/ui/PopStrongPlant.h"
#include "tests/support/PngPicture.h"

namespace petalia::test {
namespace {

std::filesystem::path picturesFolder() {
    const char* chosen = std::getenv("PETALIA_POPUP_PICTURES");
    const std::filesystem::path folder = chosen != nullptr ? std::filesystem::path(chosen)
                                                           : std::filesystem::temp_directory_path() /
                                                                 ("petalia-popup-pictures-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

struct FreshAssets {
    FreshAssets() { Assets::dispose(); }
    ~FreshAssets() { Assets::dispose(); }
    FreshAssets(const FreshAssets&) = delete;
    FreshAssets& operator=(const FreshAssets&) = delete;
};

/// Texts whose laid-out lines do not fit their box, as "text (why)".
void collectOverflows(const engine::DisplayObject& object, std::vector<std::string>& out) {
    if (!object.visible()) return;
    if (const auto* field = dynamic_cast<const engine::TextField*>(&object)) {
        const engine::TextLayout* layout = field->lastLayout();
        if (layout != nullptr && !field->text().empty()) {
            const float tall = layout->lineHeight * static_cast<float>(layout->lines.size());
            bool wide = false;
            for (const auto& line : layout->lines) wide = wide || line.width > static_cast<float>(layout->width) + 1;
            if (wide || tall > static_cast<float>(layout->height) + 1) {
                out.push_back(field->text() + (wide ? " (too wide)" : " (too tall)"));
            }
        }
    }
    if (const auto* container = dynamic_cast<const engine::DisplayObjectContainer*>(&object)) {
        for (std::size_t i = 0; i < container->numChildren(); ++i) collectOverflows(*container->getChildAt(i), out);
    }
}

struct Case {
    int scale;
    const char* language;
};

class PopupPictures : public ::testing::TestWithParam<Case> {};

TEST_P(PopupPictures, EveryPopupIsDrawnAndItsTextsFit) {
    if (!std::filesystem::exists(std::filesystem::path(PETALIA_ASSET_DIR) / "popup.ptex")) {
        GTEST_SKIP() << "this build generates no pictures";
    }
    const Case c = GetParam();
    Main::LANG = c.language;
    engine::sdl::InProcessApp app(800 * c.scale, 480 * c.scale, "petalia-popup-pictures");
    const FreshAssets freshAssets;
    const std::filesystem::path fonts = std::filesystem::path(PETALIA_ASSET_DIR) / "fonts";
    app.sdl().fonts().registerFont("Nanum", (fonts / "Nanum.ttf").string(), (fonts / "NanumBold.ttf").string());
    engine::FakeAudio audio;
    engine::FakeHttpClient http;
    const auto folder = picturesFolder();
    engine::FileStorage storage(folder / "data");
    engine::ScriptedRandom random({}, 0.001);
    Runtime runtime{app.loop(), app.sdl().graphics(), app.sdl().fonts(), audio, http, app.sdl().services(), storage,
                    random, PETALIA_ASSET_DIR};
    RuntimeScope scope(runtime);
    ItemMgr items;
    PlantMgr plants;
    items.setData(ItemMgr::START_ITEMS);
    items.setItem(ItemMgr::LUMI, 4);
    // A long list of pots (the strip scrolls), a strengthened rose and a used-up wreath.
    plants.setData(std::string(PlantMgr::STARTER_PLANTS) +
                   "@A32,5,6,1,0,0@B6,3,2,5,0,0@C5,4,1,7,0,0@D7,2,3,4,0,0@E1,1,1,7,0,0@F1,2,1,7,0,0@G10,3,1,7,0,28@"
                   "H7,5,8,0,0,31@H2,1,2,2,0,0");

    auto* floor = app.stage().addChild(std::make_unique<engine::Image>(Assets::picture(Assets::getBg(), "game10000")));
    floor->setTouchable(false);
    ShopActions actions;
    actions.gold = [] { return 12345; };
    actions.ruby = [] { return 30; };
    actions.volume = [](int tab) { return tab == 1 ? 12 : tab == 2 ? 6 : 3; };
    actions.visiting = [] { return false; };
    PopShop* shop = app.stage().addChild(std::make_unique<PopShop>(actions));
    PopManage* manage = app.stage().addChild(std::make_unique<PopManage>(actions));
    PopPlantList* list = app.stage().addChild(std::make_unique<PopPlantList>(actions));
    PopRandPlant* adoption = app.stage().addChild(std::make_unique<PopRandPlant>(actions));
    PopStrongPlant* strengthening = app.stage().addChild(std::make_unique<PopStrongPlant>(actions));
    PopSetupActions setupActions;
    setupActions.custno = [] { return std::string("4817263591"); };
    setupActions.nick = [] { return std::string(); };
    setupActions.level = [] { return 1; };
    PopSetup* setup = app.stage().addChild(std::make_unique<PopSetup>(setupActions, &app.sdl().services()));
    PopHowto* howto = app.stage().addChild(std::make_unique<PopHowto>([] { return 1; }, [] {}));
    for (engine::DisplayObject* centred : std::initializer_list<engine::DisplayObject*>{shop, adoption, strengthening}) {
        centred->setPosition(400, 240);
    }

    struct Shot {
        std::string name;
        engine::DisplayObject* popup;
        std::function<void()> open;
    };
    const std::vector<Shot> shots = {
        {"shop-lumi", shop, [&] { shop->init(ItemMgr::LUMI); }},
        {"shop-phone", shop, [&] { shop->init(ItemMgr::PHONE); }},
        {"manage-flowers", manage, [&] { manage->init(); manage->tapCard(1); }},
        {"manage-pots", manage, [&] { manage->init(); manage->showTab(2); }},
        {"manage-foliage", manage, [&] { manage->init(); manage->showTab(3); }},
        {"plantlist-pots", list, [&] { list->init(12); }},
        {"plantlist-wreaths", list, [&] { list->init(31); }},
        {"adoption", adoption, [&] { adoption->init(2); }},
        {"strengthening", strengthening, [&] { strengthening->init(7); }},
        {"setup", setup, [&] { setup->init(); }},
        {"howto", howto, [&] { howto->init(); }},
    };
    const std::string size = std::to_string(800 * c.scale) + "x" + std::to_string(480 * c.scale);
    for (const Shot& shot : shots) {
        shot.open();
        app.step(20);  // past every opening animation
        ASSERT_TRUE(shot.popup->visible()) << shot.name;
        const auto path = folder / (shot.name + "-" + c.language + "-" + size + ".png");
        ASSERT_TRUE(app.stepAndScreenshot(path.string())) << shot.name;
        std::vector<std::string> overflows;
        collectOverflows(*shot.popup, overflows);
        EXPECT_TRUE(overflows.empty()) << shot.name << ": " << ::testing::PrintToString(overflows);
        const testsupport::Picture picture = testsupport::readPicture(path);
        ASSERT_EQ(picture.width, 800 * c.scale);
        // Drawn: far from one colour.
        int varied = 0;
        for (int y = 0; y < picture.height; y += 9) {
            for (int x = 0; x < picture.width; x += 9) varied += picture.at(x, y) != picture.at(0, 0) ? 1 : 0;
        }
        EXPECT_GT(varied, picture.width * picture.height / 81 / 4) << shot.name;
        if (shot.popup == adoption || shot.popup == strengthening) {
            // These boxes have no title: the frame's top, either side of the card, is plain paper
            // (an empty title tab once stood there).
            const int s = c.scale;
            const std::uint32_t paper = picture.at(215 * s, 200 * s);
            const int ink = picture.inkIn(305 * s, 108 * s, 330 * s, 118 * s, paper) +
                            picture.inkIn(470 * s, 108 * s, 495 * s, 118 * s, paper);
            EXPECT_LT(ink, 2 * 25 * 10 * s * s / 5) << shot.name << ": an empty tab over the box";
        }
        shot.popup->setVisible(false);
        app.sdl().textInput().hide();
    }
    app.stage().removeChildren();
}

INSTANTIATE_TEST_SUITE_P(Sizes, PopupPictures,
                         ::testing::Values(Case{1, "ko"}, Case{1, "en"}, Case{2, "ko"}, Case{2, "en"}),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.language) + std::to_string(800 * param.param.scale);
                         });

}  // namespace
}  // namespace petalia::test
