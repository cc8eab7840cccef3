#include <gtest/gtest.h>

#include <memory>

#include "tests/game/ShellWorld.h"
#include "engine/backend/headless/FakePlatformServices.h"
#include "engine/platform/Extension.h"
#include "game/desktop/DesktopExtensions.h"
#include "game/extensions/ContactMgr.h"
#include "game/extensions/TnkANE.h"

namespace {

using petalia::TnkANE;

/// Restores the global registry's factories for the wrappers when the test ends.
class ExtensionsTest : public ::testing::Test {
protected:
    ~ExtensionsTest() override {
        TnkANE::dispose();
        petalia::ContactMgr::dispose();
        petalia::unregisterDesktopExtensions(engine::ExtensionRegistry::global());
    }
    engine::FakePlatformServices platform{petalia::testing::freshFolder("extensions")};
};

TEST_F(ExtensionsTest, WithoutTheirExtensionTheWrappersAnswerMissingValues) {
    petalia::unregisterDesktopExtensions(engine::ExtensionRegistry::global());
    TnkANE& tnk = TnkANE::getInstance();
    EXPECT_NE(tnk.TnkIncentiveAd(TnkANE::TNK_HAS_AD), "true");
    EXPECT_EQ(tnk.isWifi(), "");
    EXPECT_FALSE(petalia::ContactMgr::getInstance().isInstalledApp("com.example"));
    EXPECT_FALSE(petalia::ContactMgr::getInstance().startApp("com.example"));
    EXPECT_EQ(petalia::AdSyncANE().list("1234567890"), "");
}

TEST_F(ExtensionsTest, OnTheDesktopNoAdIsEverReadyAndNoOtherAppIsThere) {
    petalia::registerDesktopExtensions(engine::ExtensionRegistry::global(), platform);
    TnkANE& tnk = TnkANE::getInstance();
    EXPECT_EQ(tnk.TnkIncentiveAd(TnkANE::TNK_PREPARE), "");
    EXPECT_NE(tnk.TnkIncentiveAd(TnkANE::TNK_HAS_AD), "true");
    EXPECT_FALSE(petalia::ContactMgr::getInstance().isRunningApp("com.kesto.other"));
}

TEST_F(ExtensionsTest, OnlyKnownStatusCodesComeBackAsEvents) {
    // A stand-in for the native side that reports statuses.
    class Reporting final : public engine::ExtensionContext {
    public:
        explicit Reporting(const std::string& id) : engine::ExtensionContext(id) {}
        engine::ExtensionValue call(std::string_view, const std::vector<engine::ExtensionValue>&) override { return {}; }
    };
    engine::ExtensionContext* native = nullptr;
    engine::ExtensionRegistry::global().registerFactory(TnkANE::EXTENSION_ID, [&native](const std::string& id) {
        auto context = std::make_unique<Reporting>(id);
        native = context.get();
        return context;
    });
    TnkANE& tnk = TnkANE::getInstance();
    ASSERT_NE(native, nullptr);
    std::vector<std::string> seen;
    tnk.addEventListener(petalia::TNKANEEvent::TNK_FULL_ONCLOSE, [&](engine::Event& event) {
        seen.push_back(event.type() + "/" + static_cast<petalia::TNKANEEvent&>(event).data);
    });
    tnk.addEventListener("tnkSomethingNew", [&](engine::Event& event) { seen.push_back(event.type()); });
    native->postStatus("tnkOnClose", "full");
    native->postStatus("tnkSomethingNew", "x");
    engine::ExtensionRegistry::global().poll();
    EXPECT_EQ(seen, std::vector<std::string>{"tnkOnClose/full"});
    EXPECT_THROW(TnkANE second, std::logic_error);
}

}  // namespace
