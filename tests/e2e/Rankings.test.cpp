#include <gtest/gtest.h>

#include <csignal>
#include <algorithm>
#include <cstdio>
#include <regex>

#include "Petalia.h"

namespace {

using petalia::e2e::play;
using petalia::e2e::quoted;
using petalia::e2e::readText;
using petalia::e2e::runProgram;
using petalia::e2e::Script;
using petalia::e2e::tapOn;

/// A reference server that the players of one test share, on a free loopback port, crediting
/// every day at once as the game's own server does.
class SharedServer {
public:
    explicit SharedServer(const std::filesystem::path& folder) {
        std::ofstream(folder / "settings.json") << R"({"rewards": {"min_day_seconds": 0}})";
        const std::string command = "sh -c " + quoted("echo $$; exec " + quoted(PETALIA_SERVER) + " --listen 127.0.0.1:0 --db " +
                                                       quoted("sqlite:" + (folder / "server.db").string()) + " --data " +
                                                       quoted(folder.string()) + " --config " +
                                                       quoted((folder / "settings.json").string()) + " 2>/dev/null");
        _out = ::popen(command.c_str(), "r");
        char line[256] = {};
        if (_out != nullptr && std::fgets(line, sizeof line, _out) != nullptr) _pid = std::atoi(line);
        if (_out != nullptr && std::fgets(line, sizeof line, _out) != nullptr) {
            _address = line;
            while (!_address.empty() && (_address.back() == '\n' || _address.back() == '\r')) _address.pop_back();
        }
    }
    ~SharedServer() {
        if (_pid > 0) ::kill(_pid, SIGTERM);
        if (_out != nullptr) ::pclose(_out);
    }
    SharedServer(const SharedServer&) = delete;
    SharedServer& operator=(const SharedServer&) = delete;

    [[nodiscard]] const std::string& address() const { return _address; }

private:
    std::FILE* _out = nullptr;
    int _pid = 0;
    std::string _address;
};

/// A player of the shared server with its own data folder.
struct Player {
    std::filesystem::path folder;
    std::string custno;
    std::string key;
    long long bestDay = 0;  ///< the most gold of one of its days, as the day lines showed it
};

long long bestDayOf(const std::string& out) {
    static const std::regex line(R"(day \d+: .* gold \d+ \(\+(\d+)\))");
    long long best = 0;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it) {
        best = std::max(best, std::stoll((*it)[1]));
    }
    return best;
}

/// A length-prefixed record file of the data folder, without its prefix.
std::string record(const std::filesystem::path& file) {
    const std::string bytes = readText(file);
    return bytes.size() > 2 ? bytes.substr(2) : std::string();
}

Player playDays(const std::filesystem::path& folder, const SharedServer& server, int days) {
    std::filesystem::create_directories(folder);
    const auto run = runProgram({"--headless", "--window", "80x48", "--autoplay", std::to_string(days), "--seed", "7",
                                 "--data-dir", (folder / "data").string(), "--portal", server.address(), "--data",
                                 server.address(), "--locale", "en-US"},
                                folder, folder / "device");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    return {folder, record(folder / "data" / "com.kesto.Petalia.data"), record(folder / "data" / "com.kesto.Petalia.dataKey"),
            bestDayOf(readText(folder / "stdout.txt"))};
}

/// Sets a player's nickname on the server, as the settings popup would.
void setNick(const SharedServer& server, const Player& player, const std::string& nick) {
    const std::string envelope = R"({"info":{"flag":"setNick","ucode":")" + player.custno + R"(","ukey":")" + player.key +
                                 R"("},"value":{"nick":")" + nick + R"("}})";
    const std::string command = "curl -s -o /dev/null -w '%{http_code}' --data-urlencode " + quoted("myObject=" + envelope) +
                                " " + quoted(server.address() + "/android/flower/item_action_v1.1.php");
    std::FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    char status[8] = {};
    ASSERT_NE(std::fgets(status, sizeof status, out), nullptr);
    ::pclose(out);
    ASSERT_STREQ(status, "200");
}

constexpr int kTitleReady = 32;

TEST(Rankings, ThePopupListsThePlayersInTheServersOrderAndAVisitLeavesTheOwnShopAsItWas) {
    const auto folder = petalia::e2e::scratch("rankings");
    SharedServer server(folder);
    ASSERT_FALSE(server.address().empty());
    // Three players with one, two and three days behind them: their best days differ.
    const Player one = playDays(folder / "one", server, 1);
    const Player two = playDays(folder / "two", server, 2);
    const Player three = playDays(folder / "three", server, 3);
    setNick(server, one, "Mina");
    setNick(server, two, "Jun");
    setNick(server, three, "Sora");

    // The second player opens the rankings, visits the best player and comes back.
    Script s;
    s.folder = folder / "two";
    s.dataDir = folder / "two" / "data";
    s.dataHome = folder / "two" / "device";
    s.extra = {"--portal", server.address(), "--data", server.address(), "--locale", "en-US", "--window", "160x96"};
    s.frames = kTitleReady + 2;
    s.dumpFrames = {kTitleReady};
    const auto title = play(s);
    ASSERT_EQ(title.exitCode, 0) << title.errors;
    s.touches = tapOn(title.at(kTitleReady), "intro", kTitleReady);
    constexpr int kShop = kTitleReady + 20, kRanks = kShop + 12, kVisit = kRanks + 12, kBack = kVisit + 12, kClosed = kBack + 12;
    s.frames = kShop + 2;
    s.dumpFrames = {kShop};
    const auto shop = play(s);
    ASSERT_EQ(shop.exitCode, 0) << shop.errors;
    ASSERT_EQ(shop.at(kShop)["day"]["state"], "shop");
    const std::string ownItems = shop.at(kShop)["item"];
    const std::string ownPlants = shop.at(kShop)["plant"];

    s.touches += tapOn(shop.at(kShop), "rankIcon", kShop);
    s.frames = kRanks + 2;
    s.dumpFrames = {kRanks};
    const auto ranks = play(s);
    ASSERT_EQ(ranks.exitCode, 0) << ranks.errors;
    const auto& popup = ranks.at(kRanks)["rank"];
    ASSERT_EQ(popup["type"], "week") << popup;
    ASSERT_EQ(popup["rows"].size(), 3u) << popup;
    // Best day first; on a tie, whoever reached it first (they played in this order).
    std::vector<const Player*> expected{&one, &two, &three};
    std::stable_sort(expected.begin(), expected.end(), [](const Player* a, const Player* b) { return a->bestDay > b->bestDay; });
    const char* nicks[] = {"Mina", "Jun", "Sora"};
    const auto nickOf = [&](const Player* p) { return std::string(nicks[p == &one ? 0 : p == &two ? 1 : 2]); };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(popup["rows"][i]["custno"], expected[i]->custno) << popup;
        EXPECT_EQ(popup["rows"][i]["score"], expected[i]->bestDay) << popup;
        EXPECT_EQ(popup["rows"][i]["nick"], nickOf(expected[i])) << popup;
    }
    const auto own = std::find(expected.begin(), expected.end(), &two) - expected.begin();
    EXPECT_EQ(popup["myRank"], own + 1);
    EXPECT_EQ(popup["myScore"], two.bestDay);
    EXPECT_EQ(popup["rows"][0]["picture"], "failed");  // nobody uploaded one: the placeholder stays
    // Someone else's shop: the first listed player who is not the viewer.
    const std::size_t visitedRow = expected[0] == &two ? 1 : 0;
    const std::string visitedNick = nickOf(expected[visitedRow]);

    s.touches += tapOn(ranks.at(kRanks), "rankRow" + std::to_string(visitedRow), kRanks);
    s.frames = kVisit + 2;
    s.dumpFrames = {kVisit};
    const auto visit = play(s);
    ASSERT_EQ(visit.exitCode, 0) << visit.errors;
    const auto& visited = visit.at(kVisit);
    ASSERT_EQ(visited["day"]["visit"]["nick"], visitedNick) << visited["day"]["visit"];
    EXPECT_NE(visited["day"]["visit"]["welcome"].get<std::string>().find(visitedNick), std::string::npos);
    EXPECT_EQ(visited["day"]["hud"]["mode"], "friend");
    EXPECT_EQ(visited["day"]["state"], "ready");
    EXPECT_FALSE(visited["rank"]["shown"]);
    EXPECT_TRUE(visited["day"]["shop"]["markers"].empty());
    EXPECT_TRUE(petalia::e2e::onStage(visited, "backBtn")) << "the bar's buttons are not cut off at the bottom";
    EXPECT_TRUE(petalia::e2e::onStage(visited, "infoBtn"));

    s.touches += tapOn(visited, "backBtn", kVisit);
    s.frames = kBack + 2;
    s.dumpFrames = {kBack};
    const auto back = play(s);
    ASSERT_EQ(back.exitCode, 0) << back.errors;
    EXPECT_TRUE(back.at(kBack)["rank"]["shown"]);
    EXPECT_EQ(back.at(kBack)["day"]["visit"], nullptr);
    EXPECT_EQ(back.at(kBack)["item"], ownItems);

    s.touches += tapOn(back.at(kBack), "rankBackBtn", kBack);
    s.frames = kClosed + 2;
    s.dumpFrames = {kClosed};
    const auto closed = play(s);
    ASSERT_EQ(closed.exitCode, 0) << closed.errors;
    EXPECT_EQ(closed.at(kClosed)["rank"], nullptr);
    EXPECT_EQ(closed.at(kClosed)["day"]["state"], "shop");
    EXPECT_EQ(closed.at(kClosed)["item"], ownItems);
    EXPECT_EQ(closed.at(kClosed)["plant"], ownPlants);

    // The server's copy, as the next start loads it, is the player's own to the byte.
    Script again = s;
    again.touches = tapOn(title.at(kTitleReady), "intro", kTitleReady);
    again.frames = kShop + 2;
    again.dumpFrames = {kShop};
    const auto reloaded = play(again);
    ASSERT_EQ(reloaded.exitCode, 0) << reloaded.errors;
    EXPECT_EQ(reloaded.at(kShop)["item"], ownItems);
    EXPECT_EQ(reloaded.at(kShop)["plant"], ownPlants);
}

}  // namespace
