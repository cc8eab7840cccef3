#include "engine/platform/Extension.h"

#include <gtest/gtest.h>

#include <thread>

namespace engine {
namespace {

/// An extension that echoes its arguments and counts its calls.
class EchoExtension final : public ExtensionContext {
public:
    explicit EchoExtension(std::string id) : ExtensionContext(std::move(id)) {}
    ExtensionValue call(std::string_view name, const std::vector<ExtensionValue>& arguments) override {
        ++calls;
        if (name == "echo" && !arguments.empty()) return arguments.front();
        if (name == "count") return static_cast<int>(arguments.size());
        return {};
    }
    int calls = 0;
};

TEST(ExtensionValues, ReadAsTextAndFlag) {
    EXPECT_EQ(extensionText(ExtensionValue{}), "");
    EXPECT_EQ(extensionText(ExtensionValue{true}), "true");
    EXPECT_EQ(extensionText(ExtensionValue{42}), "42");
    EXPECT_EQ(extensionText(ExtensionValue{1.5}), "1.5");
    EXPECT_EQ(extensionText(ExtensionValue{std::string("wifi")}), "wifi");
    EXPECT_TRUE(extensionFlag(ExtensionValue{std::string("true")}));
    EXPECT_FALSE(extensionFlag(ExtensionValue{std::string("TRUE")}));
    EXPECT_FALSE(extensionFlag(ExtensionValue{1}));
    EXPECT_FALSE(extensionFlag(ExtensionValue{}));
}

TEST(ExtensionRegistry, OpensRegisteredIdsOnlyAndForwardsCalls) {
    ExtensionRegistry registry;
    registry.registerFactory("com.example.Echo", [](const std::string& id) { return std::make_unique<EchoExtension>(id); });
    EXPECT_EQ(registry.create("com.example.Missing"), nullptr);

    auto context = registry.create("com.example.Echo");
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->id(), "com.example.Echo");
    EXPECT_EQ(extensionText(context->call("echo", {std::string("안녕")})), "안녕");
    EXPECT_EQ(std::get<int>(context->call("count", {1, 2.0, false})), 3);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(context->call("unknown", {})));

    registry.unregisterFactory("com.example.Echo");
    EXPECT_EQ(registry.create("com.example.Echo"), nullptr);
}

TEST(ExtensionRegistry, TheGlobalRegistryBacksCreate) {
    ExtensionRegistry::global().registerFactory("test.Global", [](const std::string& id) {
        return std::make_unique<EchoExtension>(id);
    });
    const auto context = ExtensionContext::create("test.Global");
    ExtensionRegistry::global().unregisterFactory("test.Global");
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->id(), "test.Global");
    EXPECT_EQ(ExtensionContext::create("test.Global"), nullptr);
}

TEST(ExtensionRegistry, StatusEventsFromAnyThreadArriveInOrderAtPoll) {
    ExtensionRegistry registry;
    registry.registerFactory("ads", [](const std::string& id) { return std::make_unique<EchoExtension>(id); });
    auto context = registry.create("ads");
    std::vector<std::pair<std::string, std::string>> received;
    std::thread::id listenerThread;
    context->setStatusListener([&](const ExtensionStatus& status) {
        received.emplace_back(status.code, status.level);
        listenerThread = std::this_thread::get_id();
    });

    std::thread native([&] {
        context->postStatus("onLoad", "info");
        context->postStatus("onClose", "1");
    });
    native.join();
    EXPECT_TRUE(received.empty());
    registry.poll();
    EXPECT_EQ(received, (std::vector<std::pair<std::string, std::string>>{{"onLoad", "info"}, {"onClose", "1"}}));
    EXPECT_EQ(listenerThread, std::this_thread::get_id());
    registry.poll();
    EXPECT_EQ(received.size(), 2U);
}

TEST(ExtensionRegistry, AListenerMayDestroyItsContextAndTheRegistryMayGoFirst) {
    auto registry = std::make_unique<ExtensionRegistry>();
    registry->registerFactory("x", [](const std::string& id) { return std::make_unique<EchoExtension>(id); });
    auto doomed = registry->create("x");
    auto survivor = registry->create("x");
    int delivered = 0;
    doomed->setStatusListener([&](const ExtensionStatus&) {
        ++delivered;
        doomed.reset();
    });
    survivor->setStatusListener([&](const ExtensionStatus&) { ++delivered; });
    doomed->postStatus("a", "");
    doomed->postStatus("b", "");  // dropped with its context
    survivor->postStatus("c", "");
    registry->poll();
    EXPECT_EQ(delivered, 2);
    EXPECT_EQ(doomed, nullptr);

    registry.reset();
    survivor.reset();  // must not reach the destroyed registry
}

}  // namespace
}  // namespace engine
