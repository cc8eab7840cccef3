// The charge popup: its tabs, the selected row, the exchange or the refusal on OK, and the ruby
// count fetched when the free tab closes.

#include <gtest/gtest.h>

#include "engine/display/Button.h"
#include "engine/display/MovieClip.h"
#include "engine/event/Event.h"
#include "game/Main.h"
#include "tests/game/ShellWorld.h"
#include "game/ui/PopCharge.h"

namespace petalia::testing {
namespace {

struct ChargeWorld {
    explicit ChargeWorld(const std::string& name, int held = 100) : shell(name), rubies(held) {
        PopChargeActions actions;
        actions.getRuby = [this] { return rubies; };
        actions.exchange = [this](int box) { exchanged.push_back(box); };
        actions.refreshRuby = [this] { ++refreshes; };
        actions.showMessage = [this](const std::string& key) { messages.push_back(key); };
        actions.openOfferwall = [this](int k) { offerwalls.push_back(k); };
        popup = shell.app.stage().addChild(std::make_unique<PopCharge>(std::move(actions)));
    }
    ~ChargeWorld() { shell.app.stage().removeChild(popup); }
    /// A finger on the middle of `target`, once the opening tween has run.
    void touch(engine::DisplayObject* target) {
        shell.app.step(10);
        const engine::Rectangle bounds = target->getBounds(&shell.app.stage());
        shell.app.tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        shell.app.step(2);
    }
    void press(engine::Button* button) {
        engine::Event triggered(engine::Event::TRIGGERED);
        button->dispatchEvent(triggered);
    }

    ShellWorld shell;
    int rubies;
    PopCharge* popup = nullptr;
    std::vector<int> exchanged;
    std::vector<std::string> messages;
    std::vector<int> offerwalls;
    int refreshes = 0;
};

TEST(PopCharge, OpensOnItsTabWithRowThreeSelected) {
    ChargeWorld world("charge-open");
    world.popup->init("gold");
    EXPECT_EQ(world.popup->tab(), "gold");
    EXPECT_EQ(world.popup->selectedRow(), 2);
    EXPECT_EQ(world.popup->box(2)->currentFrame(), 1);
    EXPECT_EQ(world.popup->box(0)->currentFrame(), 0);
    EXPECT_FALSE(world.popup->banner(1)->visible());
    world.touch(world.popup->box(5));
    EXPECT_EQ(world.popup->selectedRow(), 5);
    world.touch(world.popup->goldTab());
    EXPECT_EQ(world.popup->selectedRow(), 5) << "touching the selected tab changes nothing";
    world.touch(world.popup->freeTab());
    EXPECT_EQ(world.popup->tab(), "free");
    EXPECT_EQ(world.popup->selectedRow(), 2) << "switching tabs selects row 3 again";
    EXPECT_TRUE(world.popup->banner(4)->visible());
    for (int k = 1; k <= 4; ++k) world.touch(world.popup->banner(k));
    EXPECT_EQ(world.offerwalls, (std::vector<int>{1, 2, 3, 4}));
}

struct ConfirmCase {
    const char* name;
    int rubies;
    int row;
    std::vector<int> exchanged;
    std::vector<std::string> messages;
};

class ChargeConfirm : public ::testing::TestWithParam<ConfirmCase> {};

TEST_P(ChargeConfirm, ExchangesOrAsksForRubies) {
    const ConfirmCase& c = GetParam();
    ChargeWorld world(std::string("charge-confirm-") + c.name, c.rubies);
    world.popup->init("gold");
    world.touch(world.popup->box(c.row));
    world.press(world.popup->okButton());
    EXPECT_EQ(world.exchanged, c.exchanged);
    EXPECT_EQ(world.messages, c.messages);
    EXPECT_TRUE(world.popup->isOpen()) << "the popup stays open on the gold tab";
}

INSTANTIATE_TEST_SUITE_P(Rules, ChargeConfirm,
                         ::testing::Values(ConfirmCase{"enough", 50, 2, {3}, {}},
                                           ConfirmCase{"short", 40, 2, {}, {"link_rubycharge"}},
                                           ConfirmCase{"largest", 500, 5, {6}, {}},
                                           ConfirmCase{"smallest_short", 9, 0, {}, {"link_rubycharge"}}),
                         [](const ::testing::TestParamInfo<ConfirmCase>& param) { return std::string(param.param.name); });

TEST(PopCharge, ClosingTheFreeTabFetchesTheRubiesAndTheGoldTabDoesNot) {
    ChargeWorld world("charge-close");
    world.popup->init("gold");
    world.press(world.popup->cancelButton());
    EXPECT_EQ(world.refreshes, 0);
    world.shell.app.step(10);
    EXPECT_FALSE(world.popup->visible()) << "hidden 0.3 s after closing";
    world.popup->init("free");
    world.press(world.popup->okButton());
    EXPECT_EQ(world.refreshes, 1);
    EXPECT_FALSE(world.popup->isOpen());
    // Opened again while it closes: it stays up.
    world.popup->init("gold");
    world.shell.app.step(12);
    EXPECT_TRUE(world.popup->visible());
}

}  // namespace
}  // namespace petalia::testing
