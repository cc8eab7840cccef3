// The operator's console through its request handler: login, sessions, form tokens, the
// player pages and the ruby changes, the rankings and the settings editors.

#include "ServerHarness.h"

#include "server/GameService.h"
#include "server/Settings.h"
#include "server/SqliteStore.h"
#include "server/console/Console.h"
#include "server/console/ConsoleRoutes.h"
#include "server/console/PasswordHash.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <fstream>
#include <regex>
#include <sstream>

namespace petalia::server::testing {
namespace {

using console::Console;
using console::ConsoleRequest;
using console::ConsoleResponse;
using ::testing::HasSubstr;
using ::testing::Not;

// The spaces and the emoji make every login depend on correct form encoding: a password sent raw,
// or decoded as anything but UTF-8, would not match the hash.
constexpr const char* kPassword = "correct horse 🌸 battery";

// Reads in binary and as a whole, so that two results can be compared byte for byte to show that a
// refused edit left the file alone. A file that cannot be opened gives an empty string.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

// Both arguments are pasted into the JSON as they are: the hash must need no escaping and `events`
// must be a complete JSON array. The 540 minutes put the server's dates nine hours ahead of UTC,
// and the 60 session minutes are what the cookie and expiry tests count on.
std::string settingsWith(const std::string& passwordHash, const std::string& events) {
  return R"({"utc_offset_minutes": 540, "console": {"password_hash": ")" + passwordHash +
         R"(", "session_minutes": 60}, "events": )" + events +
         R"(, "house_ads": {"path": "/upload/house_ad/", "list": []}})";
}

// The order matters to the notice tests: index 0 is a notice and index 1 is not. The two entries
// also cover both ways to write a time, as a date in server time and as Unix seconds.
const std::string kEvents =
    R"([{"type": "notice", "start": "2024-04-01 00:00", "end": "2030-01-01 00:00", "desc_ko": "안녕", "desc_en": "Hello", "data": ""},
        {"type": "attend2", "start": 1714000000, "end": 1900000000}])";

// Drives the console by calling its handler directly, without a socket, over a real SQLite store
// and a real settings file in a temporary directory. Both clocks are plain members, so a test
// moves time by adding to them, and being logged in means no more than `cookie_` being set.
class ConsoleTest : public ::testing::Test {
 protected:
  // 1000 iterations keep the many logins of these tests quick; the password tests below show that
  // 999 would already be refused. The traffic figures are fixed numbers, so the overview page can
  // be checked for their exact text.
  ConsoleTest()
      : passwordHash_(console::hashPassword(kPassword, 1000)),
        settingsPath_(dir_.path() / "settings.json"),
        store_(std::make_unique<SqliteStore>((dir_.path() / "petalia.db").string())),
        clock_([this] { return gameNow_; }),
        holder_(loaded(settingsWith(passwordHash_, kEvents))),
        editor_(settingsPath_.string(), [this](std::string& error) { return reload(error); }),
        console_(console::ConsoleServices{*store_, clock_, holder_, editor_, [] {
                                            console::TrafficFigures figures;
                                            figures.requests = 1234;
                                            figures.serverErrors = 2;
                                            figures.p99Ms = 3.5;
                                            figures.maxMs = 9.25;
                                            return figures;
                                          },
                                          [this] { return wallNow_; }}) {}

  // Writes the text to disk and parses the same text, so the file the editor works on and the
  // settings in memory start out equal. A fatal assertion cannot be used in a function that
  // returns a value, so a parse error is recorded as a failure and default settings are returned.
  Settings loaded(const std::string& text) {
    writeFile(settingsPath_, text);
    std::string error;
    auto settings = parseSettings(text, 0, error);
    EXPECT_TRUE(settings) << error;
    return settings ? std::move(*settings) : Settings{};
  }

  // The editor's way to put a saved file into use. The running settings are replaced only after
  // the new file has parsed; otherwise they stay and `error` holds the reason.
  bool reload(std::string& error) {
    auto next = loadSettingsFile(settingsPath_.string(), 0, error);
    if (!next) return false;
    holder_.replace(std::move(*next));
    return true;
  }

  // Builds the request an HTTP server would hand over. The target is split at its first question
  // mark, so "/players?q=1" becomes path "/players" and query "q=1", still encoded. No Origin
  // header is set, which is why the cross-site test builds its request by hand.
  ConsoleResponse send(const std::string& method, const std::string& target, const std::string& body = "",
                       const std::string& address = "10.0.0.1") {
    ConsoleRequest request;
    request.method = method;
    const std::size_t question = target.find('?');
    request.path = target.substr(0, question);
    if (question != std::string::npos) request.query = target.substr(question + 1);
    request.body = body;
    request.remoteAddress = address;
    request.headers["host"] = "console.test";
    if (!cookie_.empty()) request.headers["cookie"] = std::string(Console::kSessionCookie) + "=" + cookie_;
    return console_.handle(request);
  }

  ConsoleResponse get(const std::string& target) { return send("GET", target); }

  /// Posts form fields, adding the session's form token unless `withToken` is false.
  ConsoleResponse post(const std::string& path, std::vector<std::pair<std::string, std::string>> fields,
                       bool withToken = true) {
    // `fields` is the caller's copy, so the token does not leak into a list that a test posts
    // again. Tests that bring a wrong token of their own pass false, or the body would carry two.
    if (withToken) fields.emplace_back("csrf", csrf_);
    std::string body;
    for (const auto& [name, value] : fields) {
      // Names and values are both encoded, because reasons, nicknames and JSON texts may contain
      // the characters that separate form fields.
      body += (body.empty() ? "" : "&") + console::encodeFormComponent(name) + "=" + console::encodeFormComponent(value);
    }
    return send("POST", path, body);
  }

  // Leaves `cookie_` and `csrf_` alone, so a test can try passwords without changing who the
  // fixture is logged in as; logIn() is what keeps the session.
  ConsoleResponse loginWith(const std::string& password, const std::string& address = "10.0.0.1") {
    return send("POST", "/login", "password=" + console::encodeFormComponent(password), address);
  }

  // The cookie must be stored before the overview is fetched, because the form token is read from
  // a page that only a session can see. A failed assertion leaves just this function, not the test
  // that called it.
  void logIn() {
    const ConsoleResponse response = loginWith(kPassword);
    ASSERT_EQ(response.status, 303) << response.body;
    cookie_ = capture(response.header("Set-Cookie"), "petalia_console=([0-9a-f]+);");
    ASSERT_FALSE(cookie_.empty());
    csrf_ = capture(get("/").body, R"re(name="csrf" value="([0-9a-f]+)")re");
    ASSERT_EQ(csrf_.size(), 64U);
  }

  /// The first group of `pattern` in `text`; empty when it does not occur.
  static std::string capture(const std::string& text, const std::string& pattern) {
    // The match points into `text`, so the group is copied out before returning. `pattern` needs
    // one group, and tests treat the empty result as "not on the page".
    std::smatch match;
    return std::regex_search(text, match, std::regex(pattern)) ? match[1].str() : std::string();
  }

  // The callback that supplies the customer number returns the given one, so tests can write
  // numbers into addresses and expected pages. Each number must be used once per test.
  std::string newPlayer(const std::string& deviceId, const std::string& custno, const std::string& nick,
                        std::int64_t ruby = 10) {
    PlayerRecord fresh;
    fresh.deviceId = deviceId;
    fresh.nick = nick;
    fresh.ruby = ruby;
    fresh.gold = 3000;
    fresh.item = "1,2,3";
    fresh.flower = "rose:1";
    return store_->createPlayer(fresh, gameNow_, [&] { return custno; }).custno;
  }

  /// The grant form's one-time value on a player's page.
  std::string formNonce(const std::string& custno) {
    // Fetches the page anew on each call. A test that expects a refusal for another reason needs a
    // fresh value, since a form whose value was already used has no effect.
    return capture(get("/players?q=" + custno).body, R"re(name="nonce" value="([0-9a-f]+)")re");
  }

  // The order of these members is the order of their construction: the directory and the hash come
  // first because `holder_` is built by loaded(), which writes the settings file, and `console_`
  // comes after all the services it is given. Destruction runs backwards, so the directory
  // outlives the open database.
  TempDir dir_;
  std::string passwordHash_;
  std::filesystem::path settingsPath_;
  std::unique_ptr<Store> store_;
  // Game time dates the ledger rows and picks the ranking week, while `wallNow_` below drives
  // session expiry and the login limit. Keeping them far apart shows up any mix-up of the two.
  std::int64_t gameNow_ = kWednesdayMidnight + 3600;
  std::int64_t wallNow_ = 1'800'000'000;
  ServerClock clock_;
  SettingsHolder holder_;
  console::SettingsEditor editor_;
  Console console_;
  std::string cookie_;
  std::string csrf_;
};

// Two hashes of one password differ because of their salts, yet both must verify. The last check
// makes sure that input is not trimmed: a trailing newline is a different password.
TEST(ConsolePassword, HashesWithASaltAndChecksOnlyTheRightPassword) {
  const std::string first = console::hashPassword("secret", 1000);
  const std::string second = console::hashPassword("secret", 1000);
  EXPECT_NE(first, second);
  EXPECT_THAT(first, ::testing::StartsWith("pbkdf2-sha256$1000$"));
  EXPECT_THAT(first, Not(HasSubstr("secret")));
  EXPECT_TRUE(console::verifyPassword("secret", first));
  EXPECT_TRUE(console::verifyPassword("secret", second));
  EXPECT_FALSE(console::verifyPassword("Secret", first));
  EXPECT_FALSE(console::verifyPassword("", first));
  EXPECT_FALSE(console::verifyPassword("secret\n", first));
}

TEST(ConsolePassword, RefusesHashesItCannotHaveWritten) {
  const std::string good = console::hashPassword("secret", 1000);
  // The scheme name and its dollar sign fill positions 0 to 13, so the search from 14 finds the
  // sign after the iteration count. With "1000" that is position 18, and the salt starts at 19.
  // The key follows the last dollar sign.
  const std::size_t saltAt = good.find('$', 14) + 1;
  const std::size_t keyAt = good.rfind('$') + 1;
  // After the first two, each entry is the good hash with one part altered, so a refusal points at
  // the check for that part. The "!!!!" entry keeps the key's length and spoils only its
  // characters.
  for (const std::string& bad : {
           std::string(),
           std::string("secret"),
           "pbkdf2-sha1" + good.substr(13),                        // another scheme
           "pbkdf2-sha256$999$" + good.substr(saltAt),             // too few iterations
           "pbkdf2-sha256$1e3$" + good.substr(saltAt),             // not a whole number
           good.substr(0, keyAt) + good.substr(keyAt + 4),         // a key too short
           good.substr(0, saltAt) + "AAAA" + good.substr(saltAt),  // a salt too long
           good + "$extra",
           good.substr(0, keyAt) + "!!!!" + good.substr(keyAt + 4),
       }) {
    // Both functions have to refuse: one judges the form of a hash, the other must answer false
    // for a malformed one even when the password is the right one for the unaltered hash.
    EXPECT_FALSE(console::isPasswordHash(bad)) << bad;
    EXPECT_FALSE(console::verifyPassword("secret", bad)) << bad;
  }
  EXPECT_TRUE(console::isPasswordHash(good));
}

TEST(ConsoleSettings, ABrokenPasswordHashRefusesTheWholeFileWithItsName) {
  std::string error;
  EXPECT_FALSE(parseSettings(R"({"console": {"password_hash": "hunter2"}})", 0, error));
  EXPECT_THAT(error, HasSubstr("console.password_hash"));
  // Leaving the hash out is allowed, unlike giving a broken one: the file loads, the other console
  // members take effect and the hash stays empty.
  const auto settings = parseSettings(R"({"console": {"session_minutes": 15, "secure_cookie": true}})", 0, error);
  ASSERT_TRUE(settings) << error;
  EXPECT_EQ(settings->console.sessionMinutes, 15);
  EXPECT_TRUE(settings->console.secureCookie);
  EXPECT_TRUE(settings->console.passwordHash.empty());
}

TEST_F(ConsoleTest, EveryPageButTheLoginAsksForALoginAndCarriesTheSafetyHeaders) {
  // The unknown path is in the list on purpose: without a session it gets the same redirect as the
  // real pages, so the answer does not tell which pages exist.
  for (const std::string target : {"/", "/players?q=1", "/rankings", "/events", "/notices", "/house-ads", "/nowhere"}) {
    const ConsoleResponse response = get(target);
    EXPECT_EQ(response.status, 303) << target;
    EXPECT_EQ(response.header("Location"), "/login") << target;
    EXPECT_THAT(response.header("Content-Security-Policy"), HasSubstr("default-src 'none'")) << target;
    EXPECT_EQ(response.header("X-Frame-Options"), "DENY") << target;
    EXPECT_EQ(response.header("X-Content-Type-Options"), "nosniff") << target;
  }
  const ConsoleResponse form = get("/login");
  EXPECT_EQ(form.status, 200);
  EXPECT_THAT(form.body, HasSubstr("type=\"password\""));
  EXPECT_EQ(form.header("X-Frame-Options"), "DENY");
  EXPECT_THAT(form.body, Not(HasSubstr("<script")));
}

TEST_F(ConsoleTest, TheRightPasswordOpensASessionWithAStrictHttpOnlyCookie) {
  const ConsoleResponse wrong = loginWith("guess");
  EXPECT_EQ(wrong.status, 401);
  EXPECT_TRUE(wrong.header("Set-Cookie").empty());

  const ConsoleResponse right = loginWith(kPassword);
  ASSERT_EQ(right.status, 303);
  const std::string cookie = right.header("Set-Cookie");
  EXPECT_THAT(cookie, HasSubstr("HttpOnly"));
  EXPECT_THAT(cookie, HasSubstr("SameSite=Strict"));
  // The settings' 60 minutes, in seconds. "Secure" is absent below because these settings do not
  // turn on secure_cookie.
  EXPECT_THAT(cookie, HasSubstr("Max-Age=3600"));
  EXPECT_THAT(cookie, Not(HasSubstr("Secure")));
  EXPECT_EQ(capture(cookie, "petalia_console=([0-9a-f]+);").size(), 64U) << cookie;
  // Opens a second session, since the login above was only inspected and its cookie not kept in
  // the fixture.
  logIn();
  const ConsoleResponse overview = get("/");
  EXPECT_EQ(overview.status, 200);
  EXPECT_THAT(overview.body, HasSubstr("1,234"));
  EXPECT_THAT(overview.body, HasSubstr("3.50 ms"));
  EXPECT_THAT(overview.body, HasSubstr("9.25 ms"));
  // 1234 / 60 = 20.57, shown with one decimal.
  EXPECT_THAT(overview.body, HasSubstr(">20.6<"));  // requests per second
  EXPECT_THAT(overview.body, Not(HasSubstr(passwordHash_)));

  // It has the length and the digits of a real session value, so only looking it up among the open
  // sessions can refuse it.
  cookie_ = std::string(64, 'a');  // a made-up session
  EXPECT_EQ(get("/").status, 303);
}

TEST_F(ConsoleTest, SessionsEndWhenTheyExpireOnLogoutAndWhenThePasswordChanges) {
  logIn();
  // The session is used at 59 minutes and still ends one minute later, at exactly 3600 seconds:
  // its life runs from the login, a request does not extend it, and the last second is already
  // outside.
  wallNow_ += 59 * 60;
  EXPECT_EQ(get("/").status, 200);
  wallNow_ += 60;
  EXPECT_EQ(get("/").status, 303);

  logIn();
  // The fixture goes on sending the old cookie after the logout, so the redirect that follows
  // shows that the server itself has dropped the session.
  EXPECT_EQ(post("/logout", {}).status, 303);
  EXPECT_EQ(get("/").status, 303);

  logIn();
  // No clock moves here. Replacing the settings with another password's hash is enough to end the
  // open session, and the old password stops working at once.
  holder_.replace(loaded(settingsWith(console::hashPassword("another one", 1000), kEvents)));
  EXPECT_EQ(get("/").status, 303);
  EXPECT_EQ(loginWith(kPassword).status, 401);
  EXPECT_EQ(loginWith("another one").status, 303);
}

TEST_F(ConsoleTest, FailedLoginsAreLimitedPerAddressAndInAll) {
  // Uses up the address's allowance exactly, so the next try is the first one over it. A second
  // address still gets in, and moving the clock by the full window, with no second more, opens the
  // first one again.
  for (int i = 0; i < console::LoginThrottle::kFailuresPerAddress; ++i) EXPECT_EQ(loginWith("guess").status, 401);
  // Refused before the password is looked at, even the right one.
  const ConsoleResponse limited = loginWith(kPassword);
  EXPECT_EQ(limited.status, 429);
  EXPECT_FALSE(limited.header("Retry-After").empty());
  EXPECT_EQ(loginWith(kPassword, "10.0.0.2").status, 303);
  wallNow_ += console::LoginThrottle::kWindowSeconds;
  EXPECT_EQ(loginWith(kPassword).status, 303);

  // Guessing from many addresses meets the limit of all of them together.
  for (int i = 0; i < console::LoginThrottle::kFailuresInAll; ++i) {
    // Each guess comes from its own address, so none reaches its own limit. The final login has
    // the right password and an address that has not failed before, which leaves the common limit
    // as the only cause of the 429.
    loginWith("guess", "10.1.0." + std::to_string(i));
  }
  EXPECT_EQ(loginWith(kPassword, "10.2.0.1").status, 429);
}

TEST_F(ConsoleTest, WrongLoginsSentAtOnceMeetTheLimitBeforeTheirPasswordsAreChecked) {
  // A slower hash, so that the tries overlap while their passwords are checked.
  holder_.replace(loaded(settingsWith(console::hashPassword(kPassword, 50000), kEvents)));
  // Must stay above the limit for one address, otherwise no try would be refused and the counts
  // below would not add up to a mixture of 401 and 429.
  constexpr int kTries = 32;
  std::vector<int> statuses(kTries);
  std::vector<std::thread> tries;
  std::atomic<bool> go{false};
  for (int i = 0; i < kTries; ++i) {
    tries.emplace_back([&, i] {
      while (!go) std::this_thread::yield();
      // Each thread writes only its own element, so the vector needs no lock, and the results are
      // read after all threads have been joined. The shared fixture members are only read
      // meanwhile.
      statuses[static_cast<std::size_t>(i)] = loginWith("guess").status;
    });
  }
  // Released only once all threads exist, so that they start together instead of one after another
  // as they are created.
  go = true;
  for (auto& thread : tries) thread.join();
  // The count must be exact. If a failure were counted only after the slow hash check, many tries
  // would pass the limit while the first ones were still being checked, and more than the allowed
  // number would answer 401.
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 401), console::LoginThrottle::kFailuresPerAddress);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 429), kTries - console::LoginThrottle::kFailuresPerAddress);
  // A right password after wrong ones from another address still counts nothing against all.
  EXPECT_EQ(loginWith(kPassword, "10.0.0.2").status, 303);
}

TEST_F(ConsoleTest, AFormWithoutTheSessionsTokenOrFromAnotherSiteChangesNothing) {
  const std::string custno = newPlayer("device-a", "1000000001", "mina");
  logIn();
  // A real, unused form value, so that the missing or wrong token is the only thing that can cause
  // the refusals below.
  const std::string nonce = formNonce(custno);
  const std::vector<std::pair<std::string, std::string>> grant{
      {"custno", custno}, {"amount", "50"}, {"reason", "x"}, {"nonce", nonce}};
  EXPECT_EQ(post("/players/rubies", grant, false).status, 403);
  auto wrongToken = grant;
  // As long as a real token, so it cannot be refused for its length alone.
  wrongToken.emplace_back("csrf", std::string(64, '0'));
  EXPECT_EQ(post("/players/rubies", wrongToken, false).status, 403);
  EXPECT_EQ(post("/logout", {}, false).status, 403);

  // Cookie, token and form value are all the right ones here; only the Origin header differs from
  // the host, so the 403 has to come from comparing those two.
  ConsoleRequest crossSite;
  crossSite.method = "POST";
  crossSite.path = "/players/rubies";
  crossSite.headers = {{"host", "console.test"}, {"origin", "https://evil.test"},
                       {"cookie", std::string(Console::kSessionCookie) + "=" + cookie_}};
  crossSite.body = "custno=" + custno + "&amount=50&reason=x&nonce=" + nonce + "&csrf=" + csrf_;
  // Browsers send "null" for an origin they keep hidden, such as a sandboxed frame. The last entry
  // starts with the console's own host name, which a comparison of beginnings would let through.
  for (const std::string origin : {"https://evil.test", "null", "http://console.test.evil.test"}) {
    crossSite.headers["origin"] = origin;
    EXPECT_EQ(console_.handle(crossSite).status, 403) << origin;
  }

  // A 403 alone would not show that nothing happened: the balance and the ledger are read from the
  // store itself, and the page after them shows that the refused logout did not end the session.
  EXPECT_EQ(store_->loadPlayer(custno)->ruby, 10);
  EXPECT_TRUE(store_->ledgerOf(custno).empty());
  EXPECT_EQ(get("/").status, 200);  // still logged in
}

TEST_F(ConsoleTest, FindsAPlayerByNumberOrNicknameAndEscapesWhatPlayersWrote) {
  const std::string custno = newPlayer("device-a", "1000000001", "<b>mina</b>");
  newPlayer("device-b", "1000000002", "twin");
  newPlayer("device-c", "1000000003", "twin");
  logIn();

  const ConsoleResponse byNumber = get("/players?q=" + custno);
  EXPECT_EQ(byNumber.status, 200);
  EXPECT_THAT(byNumber.body, HasSubstr("&lt;b&gt;mina&lt;/b&gt;"));
  EXPECT_THAT(byNumber.body, Not(HasSubstr("<b>mina")));
  EXPECT_THAT(byNumber.body, HasSubstr("id=\"rubies\">10<"));
  EXPECT_THAT(byNumber.body, HasSubstr("id=\"gold\">3,000<"));
  EXPECT_THAT(byNumber.body, HasSubstr(">1,2,3</pre>"));
  EXPECT_THAT(byNumber.body, HasSubstr(">rose:1</pre>"));

  // The nickname is found by the text the player wrote, not by its escaped form; escaping belongs
  // to the page, not to the stored value or the search.
  const ConsoleResponse byNick = get("/players?q=" + console::encodeFormComponent("<b>mina</b>"));
  EXPECT_THAT(byNick.body, HasSubstr("id=\"rubies\">10<"));

  // A nickname is not unique. When several players share it, the page links to each by number
  // rather than picking one.
  const ConsoleResponse both = get("/players?q=twin");
  EXPECT_THAT(both.body, HasSubstr("/players?q=1000000002"));
  EXPECT_THAT(both.body, HasSubstr("/players?q=1000000003"));
  EXPECT_EQ(get("/players?q=nobody").status, 404);
  EXPECT_EQ(get("/players?q=1999999999").status, 404);

  // Decoded, the search text is a quote, a closing bracket and a script tag: enough to break out
  // of an input's value attribute. So the quote has to be escaped as well as the brackets.
  const ConsoleResponse echoed = get("/players?q=%22%3E%3Cscript%3E");
  EXPECT_THAT(echoed.body, Not(HasSubstr("<script>")));
  EXPECT_THAT(echoed.body, HasSubstr("&quot;&gt;&lt;script&gt;"));
}

TEST_F(ConsoleTest, GrantsAndTakesBackRubiesThroughTheLedgerOnceForEachForm) {
  const std::string custno = newPlayer("device-a", "1000000001", "mina", 10);
  logIn();
  const std::string nonce = formNonce(custno);
  // A successful change answers with a redirect back to the player's page, and the outcome is read
  // from that page: 10 + 25 = 35 rubies.
  EXPECT_EQ(post("/players/rubies", {{"custno", custno}, {"amount", "25"}, {"reason", "sorry for the outage"}, {"nonce", nonce}})
                .header("Location"),
            "/players?q=" + custno);
  EXPECT_EQ(store_->loadPlayer(custno)->ruby, 35);
  EXPECT_THAT(get("/players?q=" + custno).body, HasSubstr("Written to the ledger: +25 rubies, now 35."));

  // The same form again (a double click, a resend) counts once.
  post("/players/rubies", {{"custno", custno}, {"amount", "25"}, {"reason", "sorry for the outage"}, {"nonce", nonce}});
  EXPECT_EQ(store_->loadPlayer(custno)->ruby, 35);

  // One more than the player has: 35 - 36 would leave -1, so nothing is taken at all, rather than
  // as much as is there. The -5 after it goes through and leaves 30.
  post("/players/rubies", {{"custno", custno}, {"amount", "-36"}, {"reason", "too many"}, {"nonce", formNonce(custno)}});
  EXPECT_EQ(store_->loadPlayer(custno)->ruby, 35);
  EXPECT_THAT(get("/players?q=" + custno).body, HasSubstr("only 35 rubies"));
  post("/players/rubies", {{"custno", custno}, {"amount", "-5"}, {"reason", "refund reversed"}, {"nonce", formNonce(custno)}});

  // Zero, no number, too large either way, a fraction, then reasons that are empty, blank, on two
  // lines, too long or not valid UTF-8. Each post gets a fresh form value, so it is refused for
  // its field and not as a repeat.
  for (const auto& [amount, reason] : std::vector<std::pair<std::string, std::string>>{
           {"0", "nothing"}, {"abc", "x"}, {"100001", "x"}, {"-100001", "x"}, {"2.5", "x"}, {"5", ""}, {"5", "   "},
           {"5", "two\nlines"}, {"5", std::string(201, 'r')}, {"5", "\xff\xfe"}}) {
    post("/players/rubies", {{"custno", custno}, {"amount", amount}, {"reason", reason}, {"nonce", formNonce(custno)}});
  }
  EXPECT_EQ(store_->loadPlayer(custno)->ruby, 30);

  // Newest first, and exactly two rows: the repeated form, the overdrawn change and the malformed
  // ones left no trace in the ledger.
  const auto ledger = store_->recentLedger(custno, 10);
  ASSERT_EQ(ledger.size(), 2U);
  EXPECT_EQ(ledger[0].entry.action, "console: refund reversed");
  EXPECT_EQ(ledger[0].entry.amount, -5);
  EXPECT_EQ(ledger[0].entry.balanceAfter, 30);
  EXPECT_EQ(ledger[1].entry.action, "console: sorry for the outage");
  // The row carries the game's clock, not the wall clock that the sessions run on.
  EXPECT_EQ(ledger[1].at, gameNow_);
  const std::string page = get("/players?q=" + custno).body;
  EXPECT_THAT(page, HasSubstr("console: refund reversed"));
  EXPECT_LT(page.find("refund reversed"), page.find("sorry for the outage"));

  post("/players/rubies", {{"custno", "1999999999"}, {"amount", "5"}, {"reason", "x"}, {"nonce", formNonce(custno)}});
  EXPECT_THAT(get("/players?q=1999999999").body, HasSubstr("No such player."));
}

TEST_F(ConsoleTest, RankingsListTheWeekAndAllTimeBest) {
  const std::string first = newPlayer("device-a", "1000000001", "mina");
  const std::string second = newPlayer("device-b", "1000000002", "<i>joon</i>");
  // Must use the same offset as the settings, or the scores could be filed under another week than
  // the one the page asks for.
  const std::int64_t week = ServerClock::weekStart(gameNow_, 540);
  // The second player gets the higher score, so listing players in the order of their creation
  // would fail the checks below.
  for (const auto& [custno, score] : {std::pair{first, 900}, std::pair{second, 1200}}) {
    // `score` is captured by an initialiser because C++17 does not let a lambda capture a
    // structured binding directly. The week's score and the all-time best are set separately, as
    // they feed two different lists.
    store_->updatePlayer(custno, gameNow_, [&, score = score](PlayerTransaction& transaction) {
      transaction.recordWeekScore(week, score, gameNow_);
      transaction.player().best = score;
      transaction.player().bestAt = gameNow_;
      return true;
    });
  }
  logIn();
  const std::string page = get("/rankings").body;
  EXPECT_THAT(page, HasSubstr("&lt;i&gt;joon&lt;/i&gt;"));
  const std::size_t weekAt = page.find("id=\"week\"");
  const std::size_t allTimeAt = page.find("id=\"alltime\"");
  ASSERT_NE(weekAt, std::string::npos);
  ASSERT_NE(allTimeAt, std::string::npos);
  // Each search starts at its own table's id, so the order is checked for each list: 1,200 has to
  // come before 900 in both.
  EXPECT_LT(page.find("1,200", weekAt), page.find("900", weekAt));
  EXPECT_LT(page.find("1,200", allTimeAt), page.find("900", allTimeAt));
}

TEST_F(ConsoleTest, ASavedEventListIsWrittenAndReloadedAndABrokenOneIsRefusedWithNothingLost) {
  logIn();
  // Identifies the state of the file that the page was made from. The same stamp serves all the
  // refused posts and then the good one, which works because a refusal leaves the file unchanged.
  const std::string stamp = capture(get("/events").body, R"re(name="stamp" value="([0-9a-f]+)")re");
  const std::string before = readFile(settingsPath_);

  // Besides breaking the JSON, the angle bracket lets the test see that the text handed back in
  // the form is escaped.
  const std::string broken = R"([{"type": "notice", "start": "2024-05-01 00:00", "end": <oops]})";
  const ConsoleResponse notJson = post("/events", {{"stamp", stamp}, {"text", broken}});
  EXPECT_EQ(notJson.status, 400);
  EXPECT_THAT(notJson.body, HasSubstr("not JSON. Nothing was changed"));
  EXPECT_THAT(notJson.body, HasSubstr(console::htmlEscape(broken)));  // the operator's text stays

  const ConsoleResponse backwards =
      post("/events", {{"stamp", stamp}, {"text", R"([{"type": "notice", "start": 2000, "end": 1000}])"}});
  EXPECT_EQ(backwards.status, 400);
  EXPECT_THAT(backwards.body, HasSubstr("events[0]: ends before it starts"));
  const ConsoleResponse notAList = post("/events", {{"stamp", stamp}, {"text", "{}"}});
  EXPECT_EQ(notAList.status, 400);
  // After three refusals both sides must be untouched: the file byte for byte, and the settings in
  // use with their two events.
  EXPECT_EQ(readFile(settingsPath_), before);
  EXPECT_EQ(holder_.current()->events.size(), 2U);

  const ConsoleResponse saved = post(
      "/events", {{"stamp", stamp}, {"text", R"([{"type": "addSlot", "start": "2024-05-01 00:00", "end": "2024-06-01 00:00"}])"}});
  EXPECT_EQ(saved.status, 303);
  ASSERT_EQ(holder_.current()->events.size(), 1U);
  EXPECT_EQ(holder_.current()->events[0].type, "addSlot");
  // The other members stay, the password's hash among them.
  const std::string after = readFile(settingsPath_);
  EXPECT_THAT(after, HasSubstr(passwordHash_));
  EXPECT_THAT(after, HasSubstr("\"utc_offset_minutes\": 540"));
  EXPECT_EQ(holder_.current()->utcOffsetMinutes, 540);
  EXPECT_THAT(get("/events").body, HasSubstr("Saved and reloaded."));

  // A page opened before that save would overwrite it: refused.
  const ConsoleResponse stale = post("/events", {{"stamp", stamp}, {"text", "[]"}});
  EXPECT_EQ(stale.status, 400);
  EXPECT_THAT(stale.body, HasSubstr("changed since this page was opened"));
  EXPECT_EQ(readFile(settingsPath_), after);
  // Neither the successful save nor the refused ones may leave a working file with this mark in
  // its name beside the settings.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    EXPECT_THAT(entry.path().filename().string(), Not(HasSubstr(".console-")));
  }
}

TEST_F(ConsoleTest, HouseAdsAreEditedAsOneObject) {
  logIn();
  const std::string stamp = capture(get("/house-ads").body, R"re(name="stamp" value="([0-9a-f]+)")re");
  // A picture name that climbs out of its directory is refused like any other invalid value, and
  // the stamp stays good for the next post.
  EXPECT_EQ(post("/house-ads", {{"stamp", stamp}, {"text", R"({"list": [{"img": "../etc/passwd"}]})"}}).status, 400);
  EXPECT_EQ(post("/house-ads", {{"stamp", stamp}, {"text", R"({"time": 7, "list": [{"code": "M1", "img": "cake.png", "title": "케이크", "title_e": "Cake"}]})"}})
                .status,
            303);
  EXPECT_EQ(holder_.current()->houseAdSeconds, 7);
  EXPECT_EQ(holder_.current()->houseAdPictures.count("cake.png"), 1U);
}

TEST_F(ConsoleTest, NoticesAreEditedAddedAndRemovedOneByOne) {
  logIn();
  // Asked for again before each post, because every successful save changes the file and makes the
  // earlier stamp stale.
  const auto stampOf = [this] { return capture(get("/notices").body, R"re(name="stamp" value="([0-9a-f]+)")re"); };
  const std::string page = get("/notices").body;
  EXPECT_THAT(page, HasSubstr(">Hello</textarea>"));
  EXPECT_THAT(page, HasSubstr("value=\"2024-04-01 00:00\""));

  EXPECT_EQ(post("/notices", {{"do", "save"}, {"index", "0"}, {"stamp", stampOf()}, {"type", "notice"},
                              {"start", "2024-04-01 00:00"}, {"end", "2030-01-01 00:00"}, {"desc_ko", "새 공지"},
                              {"desc_en", "Spring sale <3"}})
                .status,
            303);
  // Saving the notice at index 0 replaces it in place: the number of events and the one after it
  // stay as they were.
  ASSERT_EQ(holder_.current()->events.size(), 2U);
  EXPECT_EQ(holder_.current()->events[0].textEnglish, "Spring sale <3");
  EXPECT_EQ(holder_.current()->events[1].type, "attend2");
  EXPECT_THAT(get("/notices").body, HasSubstr(">Spring sale &lt;3</textarea>"));

  // The index of a non-notice event is not a notice's.
  EXPECT_EQ(post("/notices", {{"do", "save"}, {"index", "1"}, {"stamp", stampOf()}, {"start", "2024-04-01 00:00"},
                              {"end", "2030-01-01 00:00"}})
                .status,
            400);
  // A new entry goes to the end of the list, so with two events present its error is reported for
  // events[2]. The text already typed comes back in the form.
  const ConsoleResponse badDate = post("/notices", {{"do", "add"}, {"stamp", stampOf()}, {"type", "check"},
                                                    {"start", "tomorrow"}, {"end", "2030-01-01 00:00"}, {"desc_en", "kept"}});
  EXPECT_EQ(badDate.status, 400);
  EXPECT_THAT(badDate.body, HasSubstr("events[2].start"));
  EXPECT_THAT(badDate.body, HasSubstr(">kept</textarea>"));

  EXPECT_EQ(post("/notices", {{"do", "add"}, {"stamp", stampOf()}, {"type", "check"}, {"start", "2030-01-01 02:00"},
                              {"end", "2030-01-01 04:00"}, {"desc_en", "Maintenance"}})
                .status,
            303);
  ASSERT_EQ(holder_.current()->events.size(), 3U);
  EXPECT_EQ(holder_.current()->events[2].type, "check");
  // The form's time is server time: 02:00 on 1 January 2030 at 540 minutes ahead is 17:00 UTC on
  // 31 December 2029.
  EXPECT_EQ(holder_.current()->events[2].startsAt, ServerClock::unixFromServerDate(2030, 1, 1, 2, 0, 0, 540));

  // Removing index 0 moves the rest down by one, so the event that was at index 1 is now first and
  // the added one second. An index is therefore good only together with the stamp of its page.
  EXPECT_EQ(post("/notices", {{"do", "delete"}, {"index", "0"}, {"stamp", stampOf()}}).status, 303);
  ASSERT_EQ(holder_.current()->events.size(), 2U);
  EXPECT_EQ(holder_.current()->events[0].type, "attend2");
}

TEST_F(ConsoleTest, PagesSpeakKoreanWhenAsked) {
  logIn();
  const ConsoleResponse switched = get("/language?to=ko");
  EXPECT_THAT(switched.header("Set-Cookie"), HasSubstr("petalia_console_lang=ko"));
  // Built by hand because send() carries nothing but the session cookie, and the language travels
  // in a second cookie of the same header.
  ConsoleRequest request;
  request.method = "GET";
  request.path = "/players";
  request.headers = {{"host", "console.test"},
                     {"cookie", std::string(Console::kSessionCookie) + "=" + cookie_ + "; petalia_console_lang=ko"}};
  const std::string page = console_.handle(request).body;
  EXPECT_THAT(page, HasSubstr("lang=\"ko\""));
  EXPECT_THAT(page, HasSubstr("고객 번호 또는 닉네임"));
}

TEST(ConsoleOverHttp, IsServedOnItsOwnAddressWithItsHeadersAndTheGameAddresssFigures) {
  TempDir dir;
  const std::string hash = console::hashPassword(kPassword, 1000);
  writeFile(dir.path() / "settings.json", settingsWith(hash, kEvents));
  std::filesystem::create_directories(dir.path() / "data");
  // Runs the whole server with port 0 for both addresses, so the system picks free ports and tests
  // can run side by side. The console is the first extra listener, hence extraPort(0) for its
  // port.
  ServerOptions options;
  options.database = "sqlite:" + (dir.path() / "petalia.db").string();
  options.dataDir = dir.path() / "data";
  options.settingsFile = (dir.path() / "settings.json").string();
  options.extraListeners.push_back(console::consoleListener("127.0.0.1", 0, options.settingsFile));
  Server server;
  const int gamePort = server.start("127.0.0.1", 0, options);
  const int consolePort = server.extraPort(0);
  ASSERT_GT(consolePort, 0);
  ASSERT_NE(consolePort, gamePort);

  httplib::Client game("127.0.0.1", gamePort);
  // These two requests are the whole traffic of the game address, and the 404 counts as well.
  // Another request here would change the figure of 2 expected on the overview page.
  EXPECT_EQ(game.Get("/health")->status, 200);
  EXPECT_EQ(game.Get("/login")->status, 404);  // the console is not on the game's address

  httplib::Client operatorClient("127.0.0.1", consolePort);
  // The client does not follow redirects unless told to, so the 303 and its headers can be looked
  // at directly.
  const auto first = operatorClient.Get("/");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, 303);
  EXPECT_EQ(first->get_header_value("Location"), "/login");
  EXPECT_EQ(first->get_header_value("X-Frame-Options"), "DENY");
  const auto login = operatorClient.Post("/login", "password=" + console::encodeFormComponent(kPassword),
                                         "application/x-www-form-urlencoded");
  ASSERT_TRUE(login);
  ASSERT_EQ(login->status, 303);
  const std::string cookie = login->get_header_value("Set-Cookie");
  // Sends back only the name and value before the first semicolon; what follows in Set-Cookie are
  // instructions to the browser and do not belong in a Cookie header.
  const auto overview = operatorClient.Get("/", {{"Cookie", cookie.substr(0, cookie.find(';'))}});
  ASSERT_TRUE(overview);
  EXPECT_EQ(overview->status, 200);
  EXPECT_EQ(overview->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_THAT(overview->get_header_value("Content-Security-Policy"), HasSubstr("frame-ancestors 'none'"));
  // The game address answered two requests; the layer counts them.
  EXPECT_THAT(overview->body, HasSubstr("<span class=\"value\">2</span><span class=\"label\">requests"));
  server.stop();
}

// Runs each store test against SQLite and PostgreSQL, so that both give the console the same
// order, limits and matching.
class ConsoleStoreTest : public ::testing::TestWithParam<Database> {
 protected:
  // Skipping here also keeps the test's body from running, which matters because `store_` is still
  // null at that point.
  void SetUp() override {
    address_ = databaseAddress(GetParam(), dir_.path());
    if (address_.empty()) GTEST_SKIP() << "PETALIA_TEST_PG_URL is not set: no PostgreSQL to test against";
    store_ = openStore(address_);
  }
  void create(const std::string& deviceId, const std::string& custno, const std::string& nick) {
    PlayerRecord fresh;
    fresh.deviceId = deviceId;
    fresh.nick = nick;
    fresh.ruby = 10;
    // Made from the number, so a test can tell that a row found by nickname carries its own
    // player's data.
    fresh.item = "items-" + custno;
    fresh.flower = "plants";
    store_->createPlayer(fresh, 1000, [&] { return custno; });
  }
  TempDir dir_;
  std::string address_;
  std::unique_ptr<Store> store_;
};

// The players are created out of order on purpose: the result must be sorted by number. "Twin" and
// "twins" check that neither case nor a longer name matches.
TEST_P(ConsoleStoreTest, FindsPlayersByTheirExactNickname) {
  create("device-c", "1000000003", "twin");
  create("device-a", "1000000001", "twin");
  create("device-b", "1000000002", "Twin");
  create("device-d", "1000000004", "twins");
  const auto twins = store_->playersByNick("twin", 10);
  ASSERT_EQ(twins.size(), 2U);
  EXPECT_EQ(twins[0].custno, "1000000001");
  EXPECT_EQ(twins[0].item, "items-1000000001");
  EXPECT_EQ(twins[0].deviceId, "device-a");
  EXPECT_EQ(twins[1].custno, "1000000003");
  EXPECT_EQ(store_->playersByNick("twin", 1).size(), 1U);
  // The percent sign is a wildcard in SQL's LIKE; here it has to be an ordinary character that no
  // nickname contains.
  EXPECT_TRUE(store_->playersByNick("tw%", 10).empty());
  EXPECT_TRUE(store_->playersByNick("", 10).empty());
}

TEST_P(ConsoleStoreTest, ListsTheNewestLedgerRowsOfOnePlayerFirst) {
  create("device-a", "1000000001", "a");
  create("device-b", "1000000002", "b");
  for (int i = 1; i <= 4; ++i) {
    // From 10 rubies the steps add 1, 2, 3 and 4, giving balances of 11, 13, 16 and 20 at times
    // 2001 to 2004. Each row can thus be told by its action, time or balance.
    store_->updatePlayer("1000000001", 2000 + i, [i](PlayerTransaction& transaction) {
      return transaction.changeBalance(Currency::Ruby, i, "step" + std::to_string(i));
    });
  }
  // The other player's row is the newest of all, so it would come first if the list were not
  // limited to one player.
  store_->updatePlayer("1000000002", 3000, [](PlayerTransaction& transaction) {
    return transaction.changeBalance(Currency::Gold, 7, "other");
  });
  const auto rows = store_->recentLedger("1000000001", 3);
  // The limit drops the oldest row, step1, and keeps steps 4, 3 and 2 in that order.
  ASSERT_EQ(rows.size(), 3U);
  EXPECT_EQ(rows[0].entry.action, "step4");
  EXPECT_EQ(rows[0].at, 2004);
  EXPECT_EQ(rows[0].entry.balanceAfter, 20);
  EXPECT_EQ(rows[2].entry.action, "step2");
  EXPECT_GT(rows[0].id, rows[1].id);
  EXPECT_TRUE(store_->recentLedger("1999999999", 3).empty());
}

INSTANTIATE_TEST_SUITE_P(Databases, ConsoleStoreTest, ::testing::Values(Database::Sqlite, Database::Postgres),
                         databaseName);

}  // namespace
}  // namespace petalia::server::testing
