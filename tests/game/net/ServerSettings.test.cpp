#include <gtest/gtest.h>

#include "game/net/ServerSettings.h"
#include "server/Scenario.h"

namespace petalia {
namespace {

TEST(ServerSettings, TheFileGivesTheAddressesAndSaysWhereItIsWrong) {
    struct Case {
        std::string text;
        ServerAddresses addresses;
        std::string problem;  // a part of the only problem line, or "" for none
    };
    const std::string store = kDefaultStoreUrl;
    for (const Case& c : std::vector<Case>{
             {R"({"portal": "https://p.example/", "data": "http://d.example:8080", "store": "https://s.example/app"})",
              {"https://p.example", "http://d.example:8080", "https://s.example/app"}, ""},
             {"{}", {"", "", store}, ""},
             {"{\n  \"portal\": \"https://p.example\",\n  \"data\": \n}", {"", "", store},
              "settings file s.json, line 4, column 1: not valid JSON"},
             {"{\"portal\": \"https://p.example\"", {"", "", store}, "line 1, column 31: not valid JSON"},
             {"", {"", "", store}, "line 1, column 1: not valid JSON"},
             {R"(["https://p.example"])", {"", "", store}, "not a JSON object"},
             {R"({"portal": "ftp://p.example", "data": "https://d.example"})", {"", "https://d.example", store},
              "\"portal\" must be an http or https address"},
             {R"({"data": 80})", {"", "", store}, "\"data\" must be an http or https address"},
             {R"({"data": "http://"})", {"", "", store}, "\"data\" must be"},
             {R"({"portl": "https://p.example"})", {"", "", store}, "unknown member \"portl\""},
             {R"({"portal": 1e999})", {"", "", store}, "a number too large"},
         }) {
        const SettingsRead read = parseSettingsText(c.text, "s.json");
        EXPECT_EQ(read.addresses.portal, c.addresses.portal) << c.text;
        EXPECT_EQ(read.addresses.data, c.addresses.data) << c.text;
        EXPECT_EQ(read.addresses.store, c.addresses.store) << c.text;
        if (c.problem.empty()) {
            EXPECT_TRUE(read.problems.empty()) << c.text;
        } else {
            ASSERT_EQ(read.problems.size(), 1u) << c.text;
            EXPECT_NE(read.problems[0].find(c.problem), std::string::npos) << c.text << " gave: " << read.problems[0];
        }
    }
    EXPECT_TRUE(readSettingsFile("/nonexistent/petalia/settings.json").problems.empty()) << "no file, no problem";
}

TEST(ServerSettings, TheFileLivesInTheUsersConfigurationFolder) {
    const auto env = [](std::map<std::string, std::string> values) {
        return [values](std::string_view name) -> std::optional<std::string> {
            const auto found = values.find(std::string(name));
            if (found == values.end()) return std::nullopt;
            return found->second;
        };
    };
    EXPECT_EQ(settingsFilePath(env({{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/u"}})), "/cfg/petalia/settings.json");
    EXPECT_EQ(settingsFilePath(env({{"XDG_CONFIG_HOME", "relative"}, {"HOME", "/home/u"}})),
              "/home/u/.config/petalia/settings.json");
    EXPECT_EQ(settingsFilePath(env({})), std::nullopt);
}

TEST(ServerSettings, FlagsGoOverTheFile) {
    ServerFlags flags;
    EXPECT_TRUE(isServerFlag("--portal") && isServerFlag("--data") && isServerFlag("--scenario"));
    EXPECT_FALSE(isServerFlag("--data-dir"));
    EXPECT_EQ(setServerFlag(flags, "--data", "http://127.0.0.1:8080/"), std::nullopt);
    EXPECT_EQ(flags.data, "http://127.0.0.1:8080");
    EXPECT_EQ(setServerFlag(flags, "--portal", "javascript:alert(1)"),
              "--portal needs an http or https address, not javascript:alert(1)");
    EXPECT_EQ(setServerFlag(flags, "--scenario", ""), "--scenario needs a file");
    EXPECT_EQ(flags.portal, "");

    SettingsRead file;
    file.addresses = {"https://p.example", "https://d.example", "https://s.example"};
    const ServerAddresses resolved = resolveAddresses(file, flags);
    EXPECT_EQ(resolved.portal, "https://p.example");
    EXPECT_EQ(resolved.data, "http://127.0.0.1:8080");
    EXPECT_EQ(resolved.store, "https://s.example");
}

TEST(Scenario, EveryMemberIsCheckedAndNothingUnknownIsAccepted) {
    std::string error;
    const auto full = server::parseScenario(
        R"({"level": 20, "exp": 9000, "gold": 50000, "ruby": 30, "volume1": 8, "volume2": 8, "volume3": 4,
            "item": "1,1,1,1,1,1,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0", "flower": "A1,1,1,7,0,1"})",
        error);
    ASSERT_TRUE(full) << error;
    EXPECT_EQ(full->level, 20);
    EXPECT_EQ(full->gold, 50000);
    EXPECT_EQ(full->volume3, 4);
    EXPECT_EQ(full->flower, "A1,1,1,7,0,1");
    const auto empty = server::parseScenario("{}", error);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->gold || empty->level || empty->item);

    for (const auto& [text, reason] : std::vector<std::pair<std::string, std::string>>{
             {R"({"level": 0})", "\"level\" must be from 1 to 149, not 0"},
             {R"({"level": 150})", "\"level\" must be from 1 to 149, not 150"},
             {R"({"gold": -1})", "\"gold\" must be from 0"},
             {R"({"gold": 1.5})", "\"gold\" must be a whole number"},
             {R"({"ruby": "10"})", "\"ruby\" must be a whole number"},
             {R"({"ruby": 18446744073709551615})", "\"ruby\" must be from 0 to 1000000000000, not 18446744073709551615"},
             {R"({"volume2": 101})", "\"volume2\" must be from 0 to 100"},
             {R"({"item": "1,1,1"})", "\"item\" must be an item string"},
             {R"({"flower": "Z9,1,1,7,0,1"})", "\"flower\" must be a plant string"},
             {R"({"flower": 7})", "\"flower\" must be a plant string"},
             {R"({"golds": 5})", "unknown member \"golds\""},
             {"[1]", "not a JSON object"},
             {R"({"gold": 888888888882e288888})", "a number too large"},
             {"{\"gold\": 5,\n\"ruby\": }", "line 2, column 9: not valid JSON"},
         }) {
        error.clear();
        EXPECT_FALSE(server::parseScenario(text, error)) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << text << " gave: " << error;
    }
    EXPECT_FALSE(server::loadScenarioFile("/nonexistent/scenario.json", error));
    EXPECT_EQ(error, "scenario file /nonexistent/scenario.json: cannot be read");
}

}  // namespace
}  // namespace petalia
