/*
 * Serves the operator's web console: a request becomes an HTML page, a redirect or a short plain
 * refusal, and the game's players, settings, offerwall secret and push notices are read and
 * changed through it. Control runs from Console::handle, which picks the language and catches
 * failures, to Console::route, which checks method, size, origin, session and form token in that
 * order and then picks a page method. The request's Page travels along by reference, so whatever
 * is known so far shapes the response, even the one for a failure. Successful form posts leave a
 * flash message on the session and redirect, so reloading the next page does not send the form
 * again. Edits of the settings file carry a stamp from the page that was opened, through which a
 * file changed in the meantime is noticed.
 */
#include "server/console/Console.h"

#include "server/Offerwall.h"
#include "server/PlayerKeys.h"
#include "server/PushHub.h"

#include "server/console/ConsoleStyle.h"
#include "server/console/PasswordHash.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <iostream>
#include <optional>

namespace petalia::server::console {
namespace {

using OrderedJson = nlohmann::ordered_json;

// Limit handed to recentLedger for a player's page; older rows stay in the database but are not
// listed.
constexpr int kMostLedgerRows = 200;
// Limit handed to playersByNick. When more players than this share a nickname, the list stops
// here, and the others can be reached by customer number.
constexpr int kMostListedPlayers = 50;
constexpr int kRankingRows = 50;
// Counted in bytes after trimming, not in characters. The form's maxlength is a third of it, 200 /
// 3 = 66, because a Hangul syllable takes three bytes in UTF-8: 66 of them make 198 bytes and
// still fit.
constexpr std::size_t kMostReasonBytes = 200;
// Put before the form's nonce to make the key for claimOnce. The prefix keeps these keys apart
// from the other once-only keys of the same player, such as a day's attendance.
constexpr const char* kGrantClaimPrefix = "console_rubies:";

// Decodes the text sequence by sequence and accepts it only if each one is complete, in its
// shortest form and a real code point. Empty text is valid. changePlayerRubies uses it before a
// reason goes into the ledger.
bool isValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t point = 0;
    // The lead byte's high bits give the sequence's length, and its remaining bits start the code
    // point. A continuation byte (10xxxxxx) or a byte from 0xF8 up cannot lead, so it ends in the
    // final refusal.
    if (lead < 0x80) { length = 1; point = lead; }
    else if ((lead & 0xE0) == 0xC0) { length = 2; point = lead & 0x1Fu; }
    else if ((lead & 0xF0) == 0xE0) { length = 3; point = lead & 0x0Fu; }
    else if ((lead & 0xF8) == 0xF0) { length = 4; point = lead & 0x07u; }
    else return false;
    // A sequence cut off by the end of the text is refused here, before the loop below would read
    // past the end.
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits. For the bytes E2 82 AC the value goes 0x02, then
      // 0x82, then 0x20AC, the euro sign.
      point = (point << 6) | (next & 0x3Fu);
    }
    // Smallest code point that needs a sequence of each length, indexed by length; index 0 is not
    // reached because length is at least 1 here.
    const std::uint32_t fewest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, values past Unicode's end and UTF-16 surrogates. The bytes C0 AF,
    // for instance, decode to 0x2F, which is below the 0x80 that a two-byte sequence must reach.
    if (point < fewest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// Looks at single bytes: below 0x20, which covers tab and line breaks, or 0x7F. The bytes of
// multi-byte UTF-8 characters are all 0x80 or higher, so Korean text does not trigger it.
bool hasControlCharacter(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

// Strips space, tab, carriage return and line feed from both ends and leaves inner ones alone.
// Text made only of these becomes empty, which callers then treat as no input. Other Unicode
// spaces are kept.
std::string trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return std::string(text);
}

// Reads a signed decimal number and demands that it fill the whole text, so "12a", "1.5", an empty
// text and a value outside 64 bits all give nullopt. Surrounding spaces are not accepted either; a
// caller trims first if it wants to allow them.
std::optional<std::int64_t> parseWhole(std::string_view text) {
  std::string_view digits = text;
  // std::from_chars takes a leading minus but no plus, so the plus an operator may type for a
  // grant is removed first.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || failure != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// Empty text gives false, so a caller needs no separate check for it. A sign or a space also makes
// it false.
bool allDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Adds the offset to the time and then formats it as if it were UTC, which keeps the host
// machine's own time zone out of the result. Unix time 0 with an offset of 540 minutes becomes
// 32400 and prints as "1970-01-01 09:00".
std::string serverTime(std::int64_t unixSeconds, int utcOffsetMinutes) {
  const std::time_t shifted = static_cast<std::time_t>(unixSeconds + std::int64_t{utcOffsetMinutes} * 60);
  std::tm parts{};
  gmtime_r(&shifted, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
  return text;
}

// Groups digits in threes, with the sign set aside so that it does not count as a digit.
std::string formatNumber(std::int64_t value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  // Works from the right, so an inserted comma does not shift the places still to come. For
  // 1234567 the commas go in at 4 and then at 1, giving "1,234,567"; for 123 the start is 0 and
  // nothing is inserted.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return (value < 0 ? "-" : "") + digits;
}

// Two decimals below 10 ms and none from there on: 3.14159 prints as "3.14 ms" and 42.4 as "42
// ms".
std::string formatMs(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, ms < 10 ? "%.2f ms" : "%.0f ms", ms);
  return text;
}

// An event's moment as the operator wrote it: a "YYYY-MM-DD HH:MM" text, or Unix seconds shown
// on the server's clock.
std::string momentText(const OrderedJson& event, const char* key, int utcOffsetMinutes) {
  // A new notice is drawn from an empty object, so a missing member has to give an empty field and
  // not an exception.
  if (!event.is_object() || !event.contains(key)) return {};
  const OrderedJson& value = event.at(key);
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return serverTime(value.get<std::int64_t>(), utcOffsetMinutes);
  // Any other JSON kind is shown as its JSON text, so that the operator sees what stands in the
  // file.
  return value.dump();
}

// Turns a form field back into what the settings file holds: bare digits become a number of Unix
// seconds, anything else stays text. The text is not checked as a date here.
OrderedJson momentValue(const std::string& text) {
  const std::string trimmed = trim(text);
  // At most 18 digits are converted, and those always fit a 64-bit integer, so std::stoll cannot
  // throw for range. A longer run of digits stays text.
  if (allDigits(trimmed) && trimmed.size() < 19) return OrderedJson(std::stoll(trimmed));
  return OrderedJson(trimmed);
}

// Gives an empty string when the value is no object, lacks the member or holds something other
// than a string there. A settings file edited by hand can thus be displayed without the JSON
// library throwing on a wrong kind.
std::string textMember(const OrderedJson& object, const char* key) {
  if (!object.is_object() || !object.contains(key) || !object.at(key).is_string()) return {};
  return object.at(key).get<std::string>();
}

// The two event types that the notices page lists and may change. Other events in the same list
// are left to the JSON editor.
bool isNoticeType(const std::string& type) { return type == "notice" || type == "check"; }

std::string prettyJson(const OrderedJson& value) {
  return value.dump(2, ' ', false, OrderedJson::error_handler_t::replace);
}

}  // namespace

// Does the claim, the balance change and its ledger row in one database transaction, then reports
// how it went. The callback hands its result out through the captured outcome, because
// UpdateOutcome alone cannot tell a repeated form from a balance that is too low. rubiesAfter is
// set for Done, Short and AlreadyDone; for the latter two it is the unchanged balance.
RubyChange changeRubies(Store& store, const std::string& custno, std::int64_t amount, const std::string& reason,
                        const std::string& formNonce, std::int64_t now, std::int64_t& rubiesAfter) {
  RubyChange outcome = RubyChange::Refused;
  const UpdateOutcome update = store.updatePlayer(custno, now, [&](PlayerTransaction& transaction) {
    // The nonce is claimed before the balance is touched, so a form sent twice is recognised and
    // pays once. Because the claim belongs to the same transaction, a later return of false undoes
    // it too, and a refused form has not used up its nonce.
    if (!transaction.claimOnce(kGrantClaimPrefix + formNonce)) {
      outcome = RubyChange::AlreadyDone;
      rubiesAfter = transaction.player().ruby;
      return false;
    }
    // A negative amount may not take the balance below zero. With 30 rubies and an amount of -50
    // nothing changes, the outcome is Short and rubiesAfter is 30.
    if (!transaction.changeBalance(Currency::Ruby, amount, "console: " + reason)) {
      outcome = RubyChange::Short;
      rubiesAfter = transaction.player().ruby;
      return false;
    }
    rubiesAfter = transaction.player().ruby;
    outcome = RubyChange::Done;
    return true;
  });
  // Checked apart from outcome, which knows nothing of a missing player and would otherwise still
  // say Refused.
  if (update == UpdateOutcome::NoSuchPlayer) return RubyChange::NoPlayer;
  return outcome;
}

// What one request's page needs: the language, the session and the message to show.
struct Console::Page {
  // Set by Console::handle before routing, so refusals and failure pages already speak the right
  // language.
  bool korean = false;
  // Empty until Console::route finds a session. The navigation, the logout button and the csrf
  // field appear only when it is set.
  std::optional<ConsoleSession> session;
  // Plain text, escaped by html(). The message comes from the previous request of this session,
  // usually from a form that ended in a redirect.
  std::string flash;
  // Plain text like flash, but about the present request. A handler must set it before it calls
  // html(), which copies it into the body.
  std::string error;

  // Picks one of two wordings and does not escape it. The literals go into the markup as they are,
  // so text from players or files must be passed through htmlEscape on its own.
  [[nodiscard]] std::string t(std::string_view english, std::string_view korean_) const {
    return std::string(korean ? korean_ : english);
  }
  // Must be part of each form that a signed-in operator posts, as Console::route refuses the post
  // without the matching token. On the login page there is no session yet, and the result is
  // empty.
  [[nodiscard]] std::string csrfField() const {
    return session ? "<input type=\"hidden\" name=\"csrf\" value=\"" + htmlEscape(session->csrfToken) + "\">" : "";
  }

  // Wraps the content in the common frame. Title, flash and error are escaped here, whereas
  // content is inserted as finished HTML, so its builder has to escape every value from outside.
  [[nodiscard]] ConsoleResponse html(int status, const std::string& title, const std::string& content) const {
    std::string body = std::string("<!DOCTYPE html><html lang=\"") + (korean ? "ko" : "en") +
                       "\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width\">"
                       "<title>" + htmlEscape(title) + " · Petalia</title>"
                       "<link rel=\"stylesheet\" href=\"/style.css\"></head><body>";
    body += "<header><span class=\"brand\">✿ Petalia " + t("console", "운영 콘솔") + "</span>";
    if (session) {
      body += "<nav><a href=\"/\">" + t("Overview", "개요") + "</a><a href=\"/players\">" + t("Players", "플레이어") +
              "</a><a href=\"/rankings\">" + t("Rankings", "랭킹") + "</a><a href=\"/notices\">" +
              t("Notices", "공지") + "</a><a href=\"/events\">" + t("Events", "이벤트") + "</a><a href=\"/house-ads\">" +
              t("House ads", "하우스 광고") + "</a><a href=\"/stand-in-ads\">" + t("Stand-in ads", "대체 광고") +
              "</a><a href=\"/cross-promotion\">" + t("Cross-promotion", "교차 홍보") + "</a><a href=\"/offerwall\">" +
              t("Offerwall", "오퍼월") + "</a><a href=\"/push\">" + t("Push", "푸시") + "</a></nav>";
    }
    // The link offers the language that is not in use; following it stores the choice in a cookie
    // and leads to the start page.
    body += "<span class=\"tools\"><a href=\"/language?to=" + std::string(korean ? "en" : "ko") + "\">" +
            (korean ? "English" : "한국어") + "</a>";
    if (session) {
      body += "<form method=\"post\" action=\"/logout\" class=\"inline\">" + csrfField() + "<button type=\"submit\">" +
              t("Log out", "로그아웃") + "</button></form>";
    }
    body += "</span></header><main><h1>" + htmlEscape(title) + "</h1>";
    if (!flash.empty()) body += "<p class=\"flash\" role=\"status\">" + htmlEscape(flash) + "</p>";
    if (!error.empty()) body += "<p class=\"error\" role=\"alert\">" + htmlEscape(error) + "</p>";
    body += content + "</main></body></html>";
    ConsoleResponse response;
    response.status = status;
    response.body = std::move(body);
    response.setHeader("Content-Type", "text/html; charset=utf-8");
    return response;
  }
};

namespace {

// Status 303 makes the browser fetch the target with GET even after a POST, so a reload there does
// not repeat the form.
ConsoleResponse redirect(const std::string& location) {
  ConsoleResponse response;
  response.status = 303;
  response.setHeader("Location", location);
  return response;
}

// For the refusals in Console::route that come before the session is looked up. Being text/plain,
// the message needs no HTML escaping.
ConsoleResponse plain(int status, std::string text) {
  ConsoleResponse response;
  response.status = status;
  response.body = std::move(text);
  response.setHeader("Content-Type", "text/plain; charset=utf-8");
  return response;
}

// Applied by Console::handle to whatever response comes out, failures included. The policy permits
// the console's own stylesheet and images and no scripts at all, so a page that relied on a script
// or an inline style would not work.
void addSecurityHeaders(ConsoleResponse& response) {
  response.setHeader("Content-Security-Policy",
                     "default-src 'none'; style-src 'self'; img-src 'self'; form-action 'self'; "
                     "frame-ancestors 'none'; base-uri 'none'");
  response.setHeader("X-Frame-Options", "DENY");
  response.setHeader("X-Content-Type-Options", "nosniff");
  // "same-origin", not "no-referrer": with the latter browsers send "Origin: null" on the
  // console's own forms, which sameOrigin() must refuse.
  response.setHeader("Referrer-Policy", "same-origin");
  // Keeps browsers from storing pages that hold player data and one-time form values.
  response.setHeader("Cache-Control", "no-store");
}

// A form posted from another site names it in Origin; the browser always sends it on a POST.
bool sameOrigin(const ConsoleRequest& request) {
  const std::string origin = request.header("origin");
  // A client that sends no Origin passes at this point; a form of a signed-in operator still has
  // to carry the session's csrf token.
  if (origin.empty()) return true;
  const std::string host = request.header("host");
  // The request does not say which scheme the browser used, so both are tried. The host must match
  // including its port, and the literal origin "null" matches neither form.
  return origin == "http://" + host || origin == "https://" + host;
}

}  // namespace

// services is moved into services_, and the other members read their start values from services_,
// not from the emptied parameter. Members are initialised in the order of their declaration, so
// services_ has to be declared before sessions_ and hashInForce_. Starting with the present hash
// keeps the first request from looking like a password change.
Console::Console(ConsoleServices services)
    : services_(std::move(services)),
      sessions_(std::int64_t{services_.settings.current()->console.sessionMinutes} * 60),
      hashInForce_(services_.settings.current()->console.passwordHash) {}

// Turns an editor error into words for the page; callers put the result into page.error, where it
// is escaped later.
std::string Console::describe(const Page& page, const EditError& error) {
  using Kind = EditError::Kind;
  switch (error.kind) {
    case Kind::None: break;
    case Kind::NoFile:
      return page.t("the server runs without a settings file (--config)", "서버가 설정 파일 없이 실행 중입니다 (--config)");
    case Kind::Unreadable:
      return page.t("the settings file cannot be read: ", "설정 파일을 읽을 수 없습니다: ") + error.detail;
    case Kind::NotAnObject:
      return page.t("the settings file is not a JSON object; mend it by hand: ",
                    "설정 파일이 JSON 객체가 아닙니다. 직접 고치세요: ") +
             error.detail;
    case Kind::Stale:
      return page.t("the settings file changed since this page was opened; open the page again",
                    "이 페이지를 연 뒤 설정 파일이 바뀌었습니다. 페이지를 다시 여세요");
    // Here the detail is already a complete message in the page's language, as memberEditor builds
    // it with page.t, so nothing is put before it.
    case Kind::Refused: return error.detail;
    case Kind::Invalid:
      return page.t("the settings would not pass their checks: ", "설정 검사를 통과하지 못합니다: ") + error.detail;
    case Kind::WriteFailed: return page.t("the file could not be written: ", "파일을 쓸 수 없습니다: ") + error.detail;
    case Kind::NotReloaded:
      return page.t("written, but the server could not reload it: ", "썼지만 서버가 다시 읽지 못했습니다: ") + error.detail;
  }
  return {};
}

// The clock for sessions and login throttling. Game matters such as weeks, events and ledger times
// use services_.clock instead, so the two must not be swapped. A clock supplied in the services
// takes precedence over the system's.
std::int64_t Console::wallNow() const {
  if (services_.wallClock) return services_.wallClock();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Entry point for one request. It settles the language, routes, turns any std::exception into a
// 503 page and adds the common headers last, so that redirects and error pages carry them as well.
ConsoleResponse Console::handle(const ConsoleRequest& request) {
  Page page;
  const auto language = request.cookie(kLanguageCookie);
  // A language cookie decides alone, and any value but "ko" means English. Without one, the
  // browser's first preference counts: "ko-KR,en" gives Korean, "en,ko" gives English.
  page.korean = language ? *language == "ko" : request.header("accept-language").rfind("ko", 0) == 0;
  ConsoleResponse response;
  try {
    // page is passed by reference, so a session found before a failure is still there when the
    // catch block draws its page with the navigation.
    response = route(request, page);
  } catch (const std::exception& failure) {
    // The store failed: the reason goes to the log, the page says only that.
    std::cerr << "petalia-server: console: " << request.path << ": " << failure.what() << '\n';
    response = page.html(503, page.t("Unavailable", "사용할 수 없음"),
                         "<p>" + page.t("The database did not answer. Try again in a moment.",
                                        "데이터베이스가 응답하지 않습니다. 잠시 후 다시 시도하세요.") +
                             "</p>");
  }
  addSecurityHeaders(response);
  return response;
}

// The order of the checks matters: cheap refusals first, then what works without a login, then
// origin, session and form token, and the pages last. A handler reached below the token check can
// rely on page.session being set and on a POST having been verified.
ConsoleResponse Console::route(const ConsoleRequest& request, Page& page) {
  const bool post = request.method == "POST";
  // HEAD is let through and handled like GET, since the code below only asks whether the method is
  // POST.
  if (request.method != "GET" && request.method != "HEAD" && !post) return plain(405, "method not allowed / 허용되지 않는 메서드");
  if (request.body.size() > kMostBodyBytes) return plain(413, "request too large / 요청이 너무 큽니다");
  // Served before the session check, because the login page needs its stylesheet too.
  if (request.path == "/style.css") {
    ConsoleResponse response;
    response.body = kConsoleStyle;
    response.setHeader("Content-Type", "text/css; charset=utf-8");
    return response;
  }
  // Also works without a login, so the language can be changed on the login page.
  if (request.path == "/language") {
    ConsoleResponse response = redirect("/");
    // Anything but "ko" becomes "en", so the query's own text never reaches the cookie header.
    const std::string to = request.queryValue("to") == "ko" ? "ko" : "en";
    // Max-Age is one year: 365 * 24 * 3600 = 31536000 seconds.
    response.setHeader("Set-Cookie", std::string(kLanguageCookie) + "=" + to +
                                         "; Path=/; Max-Age=31536000; SameSite=Strict; HttpOnly");
    return response;
  }
  if (post && !sameOrigin(request)) return plain(403, "a form from another site is refused / 다른 사이트의 양식은 거부됩니다");

  // Taken afresh for each request, so changed settings take effect without a restart.
  const auto current = services_.settings.current();
  {
    // A new password ends every session opened with the old one.
    const std::lock_guard lock(hashMutex_);
    // Comparison and replacement happen under one lock, so when requests arrive together after a
    // password change, one of them sees the difference and closes the sessions. This must come
    // before sessions_.find below, or an old session would still serve this request.
    if (current->console.passwordHash != hashInForce_) {
      hashInForce_ = current->console.passwordHash;
      sessions_.closeAll();
    }
  }
  // The setting is in minutes and the session store is given seconds.
  sessions_.setLifetime(std::int64_t{current->console.sessionMinutes} * 60);
  if (const auto id = request.cookie(kSessionCookie)) page.session = sessions_.find(*id, wallNow());

  // Must come before the session check, which would otherwise redirect the login page to itself
  // without end.
  if (request.path == "/login") return login(request, page);
  if (!page.session) return redirect("/login");
  // Covers each POST handled below, logout included, so the page methods do not compare the token
  // themselves.
  if (post && !sameSecret(request.formValue("csrf"), page.session->csrfToken)) {
    return page.html(403, page.t("Refused", "거부됨"),
                     "<p>" + page.t("This form is out of date. Open the page again and repeat.",
                                    "이 양식은 만료되었습니다. 페이지를 다시 열고 반복하세요.") +
                         "</p>");
  }
  if (post && request.path == "/logout") {
    // The session is ended on the server as well as in the browser; removing the cookie alone
    // would leave the id usable until it expired.
    sessions_.close(page.session->id);
    ConsoleResponse response = redirect("/login");
    // An empty value with Max-Age=0 makes the browser drop the cookie. Name and path have to match
    // those set at login.
    response.setHeader("Set-Cookie", std::string(kSessionCookie) + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Strict");
    return response;
  }
  // Picks up what an earlier handler left with setFlash before its redirect, so the message
  // appears on the page that follows.
  page.flash = sessions_.takeFlash(page.session->id);
  // Pages that only read refuse a POST by falling through to the 404 at the end. The editors
  // further down take both methods and tell them apart themselves.
  if (request.path == "/" && !post) return overview(page);
  if (request.path == "/players" && !post) return players(request, page);
  if (request.path == "/players/rubies" && post) return changePlayerRubies(request, page);
  if (request.path == "/rankings" && !post) return rankings(page);
  if (request.path == "/events") return memberEditor(request, page, "events");
  if (request.path == "/house-ads") return memberEditor(request, page, "house_ads");
  if (request.path == "/stand-in-ads") return memberEditor(request, page, "stand_in_ads");
  if (request.path == "/cross-promotion") return memberEditor(request, page, "cross_promotion");
  if (request.path == "/offerwall") return memberEditor(request, page, "offerwall");
  if (request.path == "/offerwall/secret" && post) return offerwallSecret(request, page);
  if (request.path == "/push") return pushNotices(request, page);
  if (request.path == "/notices") return notices(request, page);
  return page.html(404, page.t("Not found", "찾을 수 없음"), "<p><a href=\"/\">" + page.t("Back", "돌아가기") + "</a></p>");
}

// Shows the form and checks the password. The steps run from no password set, through the
// throttle, to the comparison, and a session is opened only after all three.
ConsoleResponse Console::login(const ConsoleRequest& request, Page& page) {
  if (page.session) return redirect("/");
  const auto current = services_.settings.current();
  // Captures page by reference, so an error set just before the call shows up above the form.
  const auto form = [&page](int status) {
    return page.html(status, page.t("Log in", "로그인"),
                     "<form method=\"post\" action=\"/login\" class=\"card narrow\"><label>" +
                         page.t("Operator password", "운영자 비밀번호") +
                         "<input type=\"password\" name=\"password\" autocomplete=\"current-password\" required "
                         "autofocus></label><button type=\"submit\">" +
                         page.t("Log in", "로그인") + "</button></form>");
  };
  if (request.method != "POST") return form(200);
  // Without a configured hash nobody can log in; the page then says how to set one.
  if (current->console.passwordHash.empty()) {
    page.error = page.t("No operator password is set: put console.password_hash (from petalia-server "
                        "--hash-password) into the settings file.",
                        "운영자 비밀번호가 없습니다: petalia-server --hash-password 로 만든 console.password_hash "
                        "를 설정 파일에 넣으세요.");
    return form(403);
  }
  const std::int64_t now = wallNow();
  const std::string address = request.remoteAddress;
  // Asked before the password is looked at, so an address that has to wait learns nothing about
  // whether its guess was right. A positive result is the wait in seconds.
  if (const std::int64_t wait = throttle_.beginTry(address, now); wait > 0) {
    // Rounds up to whole minutes: 61 seconds gives (61 + 59) / 60 = 2, and 60 gives 1. Retry-After
    // below carries the exact seconds.
    const std::string minutes = std::to_string((wait + 59) / 60);
    page.error = page.t("Too many failed logins. Try again in " + minutes + " minutes.",
                        "로그인 실패가 너무 많습니다. " + minutes + "분 후에 다시 시도하세요.");
    ConsoleResponse response = form(429);
    response.setHeader("Retry-After", std::to_string(wait));
    return response;
  }
  if (!verifyPassword(request.formValue("password"), current->console.passwordHash)) {
    page.error = page.t("Wrong password.", "비밀번호가 틀렸습니다.");
    return form(401);
  }
  throttle_.succeeded(address, now);
  const ConsoleSession session = sessions_.open(now);
  ConsoleResponse response = redirect("/");
  // The cookie lasts as long as the session it names. Secure is added by a setting, because
  // browsers do not send such a cookie over plain HTTP and a console reached that way could not
  // keep its login.
  response.setHeader("Set-Cookie", std::string(kSessionCookie) + "=" + session.id + "; Path=/; Max-Age=" +
                                       std::to_string(session.expiresAt - now) + "; HttpOnly; SameSite=Strict" +
                                       (current->console.secureCookie ? "; Secure" : ""));
  return response;
}

// This page takes nothing from the store but healthy(), which does not throw, so it can still be
// drawn while the database is down.
ConsoleResponse Console::overview(Page& page) {
  const bool healthy = services_.store.healthy();
  const auto current = services_.settings.current();
  const std::int64_t now = services_.clock.now();
  std::string content = "<section class=\"card\"><h2>" + page.t("Health", "상태") + "</h2><dl>";
  content += "<dt>" + page.t("Database", "데이터베이스") + "</dt><dd class=\"" + (healthy ? "good" : "bad") + "\">" +
             (healthy ? page.t("answers", "정상") : page.t("does not answer", "응답 없음")) + "</dd>";
  // The sign is written by hand and both parts use the absolute value, as a negative offset would
  // otherwise put a second minus into the minutes. An offset of -210 prints as UTC-3:30, and 605
  // as UTC+10:05 with the padding zero.
  content += "<dt>" + page.t("Server time", "서버 시각") + "</dt><dd>" +
             htmlEscape(serverTime(now, current->utcOffsetMinutes)) + " (UTC" +
             (current->utcOffsetMinutes < 0 ? "-" : "+") + std::to_string(std::abs(current->utcOffsetMinutes) / 60) +
             ":" + (std::abs(current->utcOffsetMinutes) % 60 < 10 ? "0" : "") +
             std::to_string(std::abs(current->utcOffsetMinutes) % 60) + ")</dd>";
  content += "<dt>" + page.t("Events running", "진행 중인 이벤트") + "</dt><dd>" +
             std::to_string(current->runningEvents(now).size()) + "</dd>";
  content += "<dt>" + page.t("Settings file", "설정 파일") + "</dt><dd>" +
             (services_.editor.editable() ? htmlEscape(services_.editor.path())
                                          : page.t("none (built-in defaults)", "없음 (기본값)")) +
             "</dd></dl></section>";
  content += "<section class=\"card\"><h2>" + page.t("The last minute", "최근 1분") + "</h2>";
  // The source of traffic figures is optional; calling an empty std::function would throw.
  if (!services_.traffic) {
    content += "<p>" + page.t("No figures.", "수치가 없습니다.") + "</p>";
  } else {
    const TrafficFigures figures = services_.traffic();
    const auto figure = [](const std::string& label, const std::string& value, const char* kind = "") {
      return "<div class=\"figure " + std::string(kind) + "\"><span class=\"value\">" + htmlEscape(value) +
             "</span><span class=\"label\">" + htmlEscape(label) + "</span></div>";
    };
    content += "<div class=\"figures\">";
    content += figure(page.t("requests", "요청"), formatNumber(static_cast<std::int64_t>(figures.requests)));
    char perSecond[32];
    // The figures cover one minute, so dividing by 60 gives the mean rate: 90 requests show as
    // 1.5.
    std::snprintf(perSecond, sizeof perSecond, "%.1f", static_cast<double>(figures.requests) / 60.0);
    content += figure(page.t("per second", "초당"), perSecond);
    content += figure(page.t("server errors (5xx)", "서버 오류 (5xx)"),
                      formatNumber(static_cast<std::int64_t>(figures.serverErrors)), figures.serverErrors ? "bad" : "");
    content += figure(page.t("refused (4xx)", "거부 (4xx)"), formatNumber(static_cast<std::int64_t>(figures.clientErrors)));
    // Percentiles come from latency classes, whose bound may lie above the slowest seen.
    content += figure(page.t("latency p50", "지연 p50"), formatMs(std::min(figures.p50Ms, figures.maxMs)));
    // If the class ends at 50 ms and the slowest request took 42 ms, the smaller value, 42 ms, is
    // shown.
    content += figure(page.t("latency p99", "지연 p99"), formatMs(std::min(figures.p99Ms, figures.maxMs)));
    content += figure(page.t("slowest", "최대 지연"), formatMs(figures.maxMs));
    content += figure(page.t("open connections", "열린 연결"), formatNumber(static_cast<std::int64_t>(figures.openConnections)));
    content += "</div>";
  }
  content += "</section>";
  // The status repeats the health line, so a plain HTTP check sees a silent database without
  // reading the page.
  return page.html(healthy ? 200 : 503, page.t("Overview", "개요"), content);
}

// Looks a player up by customer number or nickname and shows balances, state, the ruby form and
// the newest ledger rows. A nickname shared by several players gives a list whose links lead back
// here by customer number.
ConsoleResponse Console::players(const ConsoleRequest& request, Page& page) {
  const std::string query = trim(request.queryValue("q"));
  std::string content = "<form method=\"get\" action=\"/players\" class=\"card search\"><label>" +
                        page.t("Customer number or nickname", "고객 번호 또는 닉네임") +
                        "<input type=\"search\" name=\"q\" value=\"" + htmlEscape(query) +
                        "\" maxlength=\"64\" required></label><button type=\"submit\">" + page.t("Look up", "찾기") +
                        "</button></form>";
  if (query.empty()) return page.html(200, page.t("Players", "플레이어"), content);
  // This counts bytes while the form's maxlength counts characters, so Korean text reaches the
  // limit sooner: 21 Hangul syllables are 63 bytes, 22 are 66.
  if (query.size() > 64) {
    page.error = page.t("That is longer than any nickname.", "닉네임보다 깁니다.");
    return page.html(400, page.t("Players", "플레이어"), content);
  }
  std::optional<PlayerRecord> player;
  // Digits are tried as a customer number first. If there is none, the search goes on by nickname,
  // so a player whose nickname consists of digits can still be found.
  if (allDigits(query)) player = services_.store.loadPlayer(query);
  if (!player) {
    std::vector<PlayerRecord> found = services_.store.playersByNick(query, kMostListedPlayers);
    // A single match goes straight to the player's page; no match and several matches return from
    // within this block, so player is set below it.
    if (found.size() == 1) {
      player = std::move(found.front());
    } else if (found.empty()) {
      content += "<p class=\"card\">" + page.t("No player has that customer number or nickname.",
                                                "그 고객 번호나 닉네임의 플레이어가 없습니다.") + "</p>";
      return page.html(404, page.t("Players", "플레이어"), content);
    } else {
      content += "<section class=\"card\"><h2>" + page.t("Players with this nickname", "이 닉네임의 플레이어") +
                 "</h2><table><tr><th>" + page.t("Customer number", "고객 번호") + "</th><th>" +
                 page.t("Level", "레벨") + "</th><th>" + page.t("Rubies", "루비") + "</th><th>" +
                 page.t("Gold", "골드") + "</th></tr>";
      for (const PlayerRecord& each : found) {
        content += "<tr><td><a href=\"/players?q=" + encodeFormComponent(each.custno) + "\">" + htmlEscape(each.custno) +
                   "</a></td><td>" + std::to_string(each.level) + "</td><td>" + formatNumber(each.ruby) + "</td><td>" +
                   formatNumber(each.gold) + "</td></tr>";
      }
      content += "</table></section>";
      return page.html(200, page.t("Players", "플레이어"), content);
    }
  }
  const auto current = services_.settings.current();
  const PlayerRecord& p = *player;
  content += "<section class=\"card\"><h2>" + htmlEscape(p.nick.empty() ? page.t("(no nickname)", "(닉네임 없음)") : p.nick) +
             " <small>" + htmlEscape(p.custno) + "</small></h2><dl class=\"player\">";
  // Escapes label and value itself, so callers pass plain text. The optional id is written
  // unescaped and has to be a literal.
  const auto row = [&content](const std::string& label, const std::string& value, const char* id = nullptr) {
    content += "<dt>" + htmlEscape(label) + "</dt><dd" + (id ? std::string(" id=\"") + id + "\"" : std::string()) + ">" +
               htmlEscape(value) + "</dd>";
  };
  row(page.t("Rubies", "루비"), formatNumber(p.ruby), "rubies");
  row(page.t("Gold", "골드"), formatNumber(p.gold), "gold");
  row(page.t("Level", "레벨"), std::to_string(p.level));
  row(page.t("Experience", "경험치"), formatNumber(p.exp));
  row(page.t("Best day", "최고 매출"), formatNumber(p.best));
  row(page.t("Slots", "슬롯"), std::to_string(p.volume1) + " / " + std::to_string(p.volume2) + " / " +
                                   std::to_string(p.volume3));
  row(page.t("Device", "기기"), p.deviceId);
  content += "</dl><h3>" + page.t("Items", "아이템") + "</h3><pre class=\"code\" id=\"items\">" + htmlEscape(p.item) +
             "</pre><h3>" + page.t("Plants", "식물") + "</h3><pre class=\"code\" id=\"plants\">" + htmlEscape(p.flower) +
             "</pre></section>";

  // Each drawing of the page puts a new nonce into the form, and changeRubies accepts it once per
  // player. randomHex(16) has to yield the 32 hex digits that changePlayerRubies demands. The
  // limits on the input fields only guide the browser and are checked again on the server.
  content += "<form method=\"post\" action=\"/players/rubies\" class=\"card grant\"><h2>" +
             page.t("Grant or take back rubies", "루비 지급 또는 회수") + "</h2>" + page.csrfField() +
             "<input type=\"hidden\" name=\"custno\" value=\"" + htmlEscape(p.custno) +
             "\"><input type=\"hidden\" name=\"nonce\" value=\"" + randomHex(16) + "\"><label>" +
             page.t("Rubies (negative takes back)", "루비 (음수는 회수)") +
             "<input type=\"number\" name=\"amount\" min=\"-" + std::to_string(kMostRubyChange) + "\" max=\"" +
             std::to_string(kMostRubyChange) + "\" required></label><label>" + page.t("Reason", "사유") +
             "<input type=\"text\" name=\"reason\" maxlength=\"" + std::to_string(kMostReasonBytes / 3) +
             "\" required></label><button type=\"submit\">" + page.t("Write to the ledger", "장부에 기록") +
             "</button></form>";

  const auto ledger = services_.store.recentLedger(p.custno, kMostLedgerRows);
  content += "<section class=\"card\"><h2>" + page.t("Ledger", "장부") + " <small>" +
             page.t("newest first", "최신순") + "</small></h2>";
  if (ledger.empty()) {
    content += "<p>" + page.t("No rows yet.", "기록이 없습니다.") + "</p>";
  } else {
    content += "<table id=\"ledger\"><tr><th>" + page.t("When", "시각") + "</th><th>" + page.t("Action", "행동") +
               "</th><th>" + page.t("Currency", "화폐") + "</th><th class=\"number\">" + page.t("Change", "변동") +
               "</th><th class=\"number\">" + page.t("After", "잔액") + "</th></tr>";
    for (const Store::LedgerRow& entry : ledger) {
      // Only "ruby" is recognised; any other currency is labelled as gold.
      const bool ruby = entry.entry.currency == "ruby";
      content += "<tr><td>" + htmlEscape(serverTime(entry.at, current->utcOffsetMinutes)) + "</td><td>" +
                 htmlEscape(entry.entry.action) + "</td><td>" +
                 (ruby ? page.t("rubies", "루비") : page.t("gold", "골드")) + "</td><td class=\"number " +
                 (entry.entry.amount < 0 ? "minus" : "plus") + "\">" +
                 (entry.entry.amount > 0 ? "+" : "") + formatNumber(entry.entry.amount) + "</td><td class=\"number\">" +
                 formatNumber(entry.entry.balanceAfter) + "</td></tr>";
    }
    content += "</table>";
  }
  content += "</section>";
  return page.html(200, page.t("Players", "플레이어"), content);
}

// Checks the posted fields, makes the change and always answers with a redirect to the player's
// page, where the outcome appears as a flash message.
ConsoleResponse Console::changePlayerRubies(const ConsoleRequest& request, Page& page) {
  const std::string custno = request.formValue("custno");
  const std::string back = "/players?q=" + encodeFormComponent(custno);
  // Despite its name this also delivers the success message: it stores the text on the session and
  // goes back.
  const auto refuse = [&](const std::string& message) {
    sessions_.setFlash(page.session->id, message);
    return redirect(back);
  };
  // Eighteen digits at most, the length that is sure to fit a signed 64-bit integer.
  if (!allDigits(custno) || custno.size() > 18) return refuse(page.t("No such player.", "그런 플레이어가 없습니다."));
  const auto amount = parseWhole(trim(request.formValue("amount")));
  // Zero is refused because it would write a ledger row that changes nothing. The upper and lower
  // limits are the same ones the form shows.
  if (!amount || *amount == 0 || *amount > kMostRubyChange || *amount < -kMostRubyChange) {
    return refuse(page.t("The amount must be a whole number from -100000 to 100000, not 0.",
                         "수량은 -100000 에서 100000 사이의 0 이 아닌 정수여야 합니다."));
  }
  const std::string reason = trim(request.formValue("reason"));
  // The reason becomes part of a ledger row, so it has to be valid UTF-8 on one line. It was
  // trimmed before, so spaces alone count as no reason.
  if (reason.empty() || reason.size() > kMostReasonBytes || !isValidUtf8(reason) || hasControlCharacter(reason)) {
    return refuse(page.t("Give a reason of one line (up to 200 bytes).", "한 줄의 사유를 적으세요 (200 바이트 이내)."));
  }
  const std::string nonce = request.formValue("nonce");
  // Requires the exact shape that the player page writes, 32 lowercase hex digits, before the
  // value becomes part of a claim key.
  if (nonce.size() != 32 || nonce.find_first_not_of("0123456789abcdef") != std::string::npos) {
    return refuse(page.t("This form is out of date. Open the page again and repeat.",
                         "이 양식은 만료되었습니다. 페이지를 다시 열고 반복하세요."));
  }
  std::int64_t after = 0;
  switch (changeRubies(services_.store, custno, *amount, reason, nonce, services_.clock.now(), after)) {
    // The rubies are committed by now, and the activity log is a separate write. Should that write
    // throw, the operator gets the 503 page although the change stands; sending the same form
    // again then reports AlreadyDone and pays nothing more.
    case RubyChange::Done:
      // The ledger row says what and why; the activity log adds from where.
      services_.store.logActivity(
          {"console_rubies", custno,
           nlohmann::json{{"amount", *amount}, {"reason", reason}, {"address", request.remoteAddress}}.dump(
               -1, ' ', false, nlohmann::json::error_handler_t::replace)},
          services_.clock.now());
      // formatNumber writes a minus but no plus, so the plus is added here: 500 shows as "+500"
      // and -500 as "-500".
      return refuse(page.t("Written to the ledger: ", "장부에 기록했습니다: ") + (*amount > 0 ? "+" : "") +
                    formatNumber(*amount) + page.t(" rubies, now ", " 루비, 현재 ") + formatNumber(after) + ".");
    case RubyChange::NoPlayer: return refuse(page.t("No such player.", "그런 플레이어가 없습니다."));
    case RubyChange::Short:
      return refuse(page.t("Refused: the player has only ", "거부됨: 플레이어의 루비는 ") + formatNumber(after) +
                    page.t(" rubies.", "개뿐입니다."));
    case RubyChange::AlreadyDone:
      return refuse(page.t("This form was sent before; nothing more was written.",
                           "이미 보낸 양식입니다. 더 기록하지 않았습니다."));
    case RubyChange::Refused: break;
  }
  return refuse(page.t("Refused.", "거부됨."));
}

ConsoleResponse Console::rankings(Page& page) {
  const auto current = services_.settings.current();
  // The week begins by the server's offset, not by UTC, and the value selects the scores recorded
  // under that same start.
  const std::int64_t weekStart = ServerClock::weekStart(services_.clock.now(), current->utcOffsetMinutes);
  std::string content = "<div class=\"columns\">";
  const auto board = [&](RankBoard which, const std::string& title, const std::string& id) {
    // The empty customer number is there because the console has no rank of its own to look up;
    // only the entries are used.
    const RankPage ranked = services_.store.ranking(which, weekStart, 0, kRankingRows, "");
    content += "<section class=\"card\"><h2>" + htmlEscape(title) + "</h2>";
    if (ranked.entries.empty()) {
      content += "<p>" + page.t("Nobody yet.", "아직 아무도 없습니다.") + "</p></section>";
      return;
    }
    content += "<table id=\"" + id + "\"><tr><th>#</th><th>" + page.t("Nickname", "닉네임") + "</th><th>" +
               page.t("Customer number", "고객 번호") + "</th><th class=\"number\">" + page.t("Best day", "최고 매출") +
               "</th><th class=\"number\">" + page.t("Level", "레벨") + "</th></tr>";
    // The rank is simply the position. The store returns the best first and orders equal scores by
    // who reached them earlier, so tied players get different numbers.
    int rank = 0;
    for (const RankEntry& entry : ranked.entries) {
      content += "<tr><td>" + std::to_string(++rank) + "</td><td>" + htmlEscape(entry.nick) +
                 "</td><td><a href=\"/players?q=" + encodeFormComponent(entry.custno) + "\">" + htmlEscape(entry.custno) +
                 "</a></td><td class=\"number\">" + formatNumber(entry.score) + "</td><td class=\"number\">" +
                 std::to_string(entry.level) + "</td></tr>";
    }
    content += "</table></section>";
  };
  board(RankBoard::Week,
        page.t("This week (from ", "이번 주 (") + serverTime(weekStart, current->utcOffsetMinutes) + page.t(")", " 부터)"),
        "week");
  board(RankBoard::AllTime, page.t("All time", "전체 기간"), "alltime");
  content += "</div>";
  return page.html(200, page.t("Rankings", "랭킹"), content);
}

// One editor for five members of the settings file. GET shows the member as JSON; POST parses the
// text, checks its outer shape and hands it to the editor, which validates and reloads. A refused
// text comes back into the form so that the operator's work is not lost.
ConsoleResponse Console::memberEditor(const ConsoleRequest& request, Page& page, const std::string& member) {
  struct Edited {
    const char* member;
    const char* path;
    const char* english;
    const char* korean;
  };
  static constexpr Edited kEdited[] = {{"events", "/events", "Events", "이벤트"},
                                       {"house_ads", "/house-ads", "House ads", "하우스 광고"},
                                       {"stand_in_ads", "/stand-in-ads", "Stand-in ads", "대체 광고"},
                                       {"cross_promotion", "/cross-promotion", "Cross-promotion", "교차 홍보"},
                                       {"offerwall", "/offerwall", "Offerwall", "오퍼월"}};
  // The first entry is only a starting value; the names that Console::route passes are all in the
  // table.
  const Edited* edited = &kEdited[0];
  for (const Edited& candidate : kEdited) {
    if (member == candidate.member) edited = &candidate;
  }
  const bool events = member == "events";
  const std::string title = page.t(edited->english, edited->korean);
  const std::string path = edited->path;
  EditError error;
  auto snapshot = services_.editor.read(error);
  // Without a readable file there is nothing to edit, so the reason is shown without a form.
  if (!snapshot) {
    page.error = describe(page, error);
    return page.html(409, title, "");
  }
  std::string text;
  std::string stamp = snapshot->stamp;
  int status = 200;
  if (request.method == "POST") {
    text = request.formValue("text");
    // The stamp comes from the form, not from the file just read, so it still describes what the
    // operator saw. A refused form is drawn with this same stamp, and a stale page therefore stays
    // stale until it is opened again.
    stamp = request.formValue("stamp");
    // With exceptions switched off, broken JSON yields a discarded value, which the next line
    // turns into a message.
    const auto value = OrderedJson::parse(text, nullptr, false);
    if (value.is_discarded()) {
      error = {EditError::Kind::Refused, page.t("the text is not JSON", "JSON 이 아닙니다")};
    } else if (events ? !value.is_array() : !value.is_object()) {
      error = {EditError::Kind::Refused,
               events ? page.t("the events must be a list [ ... ]", "이벤트는 목록 [ ... ] 이어야 합니다")
                      : page.t("this member must be an object { ... }", "이 항목은 객체 { ... } 여야 합니다")};
    } else if (services_.editor.replaceMember(member, value, stamp, error)) {
      std::cerr << "petalia-server: console: settings member " << member << " saved from " << request.remoteAddress
                << '\n';
      sessions_.setFlash(page.session->id, page.t("Saved and reloaded.", "저장하고 다시 읽었습니다."));
      return redirect(path);
    }
    page.error = page.t("Not saved: ", "저장하지 않음: ") + describe(page, error) + page.t(". Nothing was changed; your text is kept below.", ". 아무것도 바꾸지 않았고, 입력한 내용은 아래에 그대로 있습니다.");
    status = 400;
  } else {
    // A member missing from the file is offered as an empty list or object, matching the shape
    // that saving demands.
    text = snapshot->document.contains(member) ? prettyJson(snapshot->document.at(member))
                                               : (events ? std::string("[]") : std::string("{}"));
  }
  std::string content;
  if (events) {
    // This table comes from the settings the server is running with, while the text below comes
    // from the file or the refused form, so the two can differ.
    const auto current = services_.settings.current();
    const std::int64_t now = services_.clock.now();
    content += "<section class=\"card\"><h2>" + page.t("In force", "적용 중") + "</h2><table><tr><th>" +
               page.t("Type", "종류") + "</th><th>" + page.t("From", "시작") + "</th><th>" + page.t("Until", "종료") +
               "</th><th>" + page.t("Now", "현재") + "</th></tr>";
    for (const EventSetting& event : current->events) {
      // The start belongs to the event and the end does not: an event from 100 to 200 runs at 100
      // and 199 but no longer at 200.
      const bool running = event.startsAt <= now && now < event.endsAt;
      content += "<tr><td>" + htmlEscape(event.type) + "</td><td>" +
                 htmlEscape(serverTime(event.startsAt, current->utcOffsetMinutes)) + "</td><td>" +
                 htmlEscape(serverTime(event.endsAt, current->utcOffsetMinutes)) + "</td><td class=\"" +
                 (running ? "good" : "") + "\">" + (running ? page.t("running", "진행 중") : "—") + "</td></tr>";
    }
    content += "</table></section>";
  }
  // The text must be escaped even though it is JSON, because a string containing a closing
  // textarea tag would otherwise end the field early.
  content += "<form method=\"post\" action=\"" + path + "\" class=\"card\">" + page.csrfField() +
             "<input type=\"hidden\" name=\"stamp\" value=\"" + htmlEscape(stamp) + "\"><label>" +
             page.t("The settings file's “", "설정 파일의 “") + htmlEscape(member) + page.t("” member, as JSON", "” 항목 (JSON)") +
             "<textarea name=\"text\" rows=\"24\" spellcheck=\"false\">" + htmlEscape(text) +
             "</textarea></label><button type=\"submit\">" + page.t("Check, save and reload", "검사 후 저장하고 다시 읽기") +
             "</button></form>";
  if (member == "offerwall") {
    // The secret is never shown: only whether one is set, and a short fingerprint to compare.
    const auto secret = offerwall_ != nullptr ? offerwall_->secret() : std::nullopt;
    content += "<form method=\"post\" action=\"/offerwall/secret\" class=\"card\">" + page.csrfField() + "<h2>" +
               page.t("Shared secret", "공유 비밀 값") + "</h2><p id=\"secret-state\">" +
               (secret ? page.t("Set; fingerprint ", "설정됨; 지문 ") + sha256Hex(*secret).substr(0, 8)
                       : page.t("Not set: every reward call is refused.", "설정되지 않음: 모든 보상 호출이 거부됩니다.")) +
               "</p><label>" + page.t("New secret (16 to 256 characters)", "새 비밀 값 (16~256자)") +
               "<input type=\"password\" name=\"secret\" autocomplete=\"off\"></label><button type=\"submit\">" +
               page.t("Replace the secret", "비밀 값 바꾸기") + "</button></form>";
  }
  return page.html(status, title, content);
}

ConsoleResponse Console::offerwallSecret(const ConsoleRequest& request, Page& page) {
  // Without an offerwall the call is skipped and counts as not replaced. The method gives no
  // reason for a refusal, so the message below names the possible ones.
  const bool replaced = offerwall_ != nullptr && offerwall_->replaceSecret(request.formValue("secret"));
  // The log line records that it happened and from where, and leaves the secret out.
  if (replaced) std::cerr << "petalia-server: console: offerwall secret replaced from " << request.remoteAddress << '\n';
  sessions_.setFlash(page.session->id,
                     replaced ? page.t("The secret was replaced.", "비밀 값을 바꾸었습니다.")
                              : page.t("Not replaced: the settings name no secret file, or the secret is not 16 to 256 "
                                       "characters on one line.",
                                       "바꾸지 못함: 설정에 비밀 값 파일이 없거나, 비밀 값이 한 줄 16~256자가 아닙니다."));
  return redirect("/offerwall");
}

// Lists the registered devices and sends a notice to those with push on. A refused notice falls
// through to the same page with an error and status 400.
ConsoleResponse Console::pushNotices(const ConsoleRequest& request, Page& page) {
  const std::string title = page.t("Push", "푸시");
  // The hub is optional, and everything below uses the pointer, so this check has to stay first.
  if (push_ == nullptr) return page.html(404, title, "<p>" + page.t("No push service here.", "푸시 서비스가 없습니다.") + "</p>");
  if (request.method == "POST") {
    const std::string subject = request.formValue("title");
    const std::string text = request.formValue("text");
    if (!PushHub::acceptable(subject, text)) {
      page.error = page.t("A notice needs a title; title and text at most 1000 bytes each.",
                          "공지에는 제목이 필요하며, 제목과 내용은 각각 1000바이트 이하입니다.");
    } else {
      // The returned count goes into both the log and the flash message.
      const std::size_t reached = push_->send(subject, text);
      std::cerr << "petalia-server: console: push notice sent to " << reached << " from " << request.remoteAddress << '\n';
      sessions_.setFlash(page.session->id, page.t("Sent to ", "보낸 기기: ") + std::to_string(reached) +
                                               page.t(" devices with push on.", "대 (푸시 켜짐)"));
      return redirect("/push");
    }
  }
  std::string content = "<section class=\"card\"><h2>" + page.t("Registrations", "등록") + "</h2><table><tr><th>" +
                        page.t("Id", "아이디") + "</th><th>" + page.t("Push", "푸시") + "</th><th>" +
                        page.t("Waiting", "대기") + "</th></tr>";
  for (const PushHub::Registration& registration : push_->registrations()) {
    content += "<tr><td>" + htmlEscape(registration.id) + "</td><td class=\"push-state\">" +
               (registration.active ? page.t("on", "켜짐") : page.t("off", "꺼짐")) + "</td><td>" +
               std::to_string(registration.waiting) + "</td></tr>";
  }
  content += "</table></section><form method=\"post\" action=\"/push\" class=\"card\">" + page.csrfField() + "<h2>" +
             page.t("Send a notice", "알림 보내기") + "</h2><label>" + page.t("Title", "제목") +
             "<input type=\"text\" name=\"title\" maxlength=\"300\"></label><label>" + page.t("Text", "내용") +
             "<textarea name=\"text\" rows=\"4\"></textarea></label><button type=\"submit\" id=\"send-notice\">" +
             page.t("Send to every device with push on", "푸시가 켜진 모든 기기로 보내기") + "</button></form>";
  return page.html(page.error.empty() ? 200 : 400, title, content);
}

// Edits the events of type "notice" and "check" one at a time with a form, in the same list that
// the JSON editor shows whole. Each form carries the entry's place in that list and the file's
// stamp, and a refused form is drawn again with what was typed.
ConsoleResponse Console::notices(const ConsoleRequest& request, Page& page) {
  const std::string title = page.t("Notices", "공지");
  EditError error;
  auto snapshot = services_.editor.read(error);
  if (!snapshot) {
    page.error = describe(page, error);
    return page.html(409, title, "");
  }
  const auto current = services_.settings.current();
  const int offset = current->utcOffsetMinutes;
  int status = 200;
  // The fields of a refused form, shown again in place of the file's.
  std::optional<std::size_t> keptIndex;
  bool keptNew = false;
  OrderedJson kept;
  if (request.method == "POST") {
    const std::string action = request.formValue("do");
    const std::string stamp = request.formValue("stamp");
    OrderedJson notice = OrderedJson::object();
    // Anything but "check" becomes "notice", so the form cannot create an event of another type.
    notice["type"] = request.formValue("type") == "check" ? "check" : "notice";
    notice["start"] = momentValue(request.formValue("start"));
    notice["end"] = momentValue(request.formValue("end"));
    notice["desc_ko"] = request.formValue("desc_ko");
    notice["desc_en"] = request.formValue("desc_en");
    // Gives a new notice this member; when an existing one is saved, the loop below skips it and
    // keeps what the file has.
    notice["data"] = "";
    // Stays empty for a new notice, whose form has no index field, and for text that is not a
    // number.
    const auto index = parseWhole(request.formValue("index"));
    const bool adding = action == "add";
    const bool removing = action == "delete";
    const bool saved = services_.editor.change(
        [&](OrderedJson& document, std::string& why) {
          // A file without events gets an empty list first, so that the first notice can be added.
          if (!document.contains("events")) document["events"] = OrderedJson::array();
          OrderedJson& list = document["events"];
          if (!list.is_array()) {
            why = page.t("the settings' events are not a list", "설정의 events 가 목록이 아닙니다");
            return false;
          }
          if (adding) {
            list.push_back(notice);
            return true;
          }
          // The index comes from the form, so it is checked against the list as it is now. The
          // type check keeps this form from overwriting or removing an event of another kind that
          // happens to stand at that place.
          if (!index || *index < 0 || static_cast<std::size_t>(*index) >= list.size() ||
              !isNoticeType(textMember(list.at(static_cast<std::size_t>(*index)), "type"))) {
            why = page.t("that notice is no longer in the file", "그 공지는 더 이상 파일에 없습니다");
            return false;
          }
          auto& slot = list.at(static_cast<std::size_t>(*index));
          if (removing) {
            // Erasing invalidates slot, which is why the reference is not used on this branch.
            list.erase(list.begin() + *index);
          } else {
            // Members the form does not show stay as they were.
            for (const auto& [key, value] : notice.items()) {
              if (key != "data") slot[key] = value;
            }
          }
          return true;
        },
        stamp, error);
    if (saved) {
      std::cerr << "petalia-server: console: notice " << (adding ? "added" : removing ? "removed" : "changed")
                << " from " << request.remoteAddress << '\n';
      sessions_.setFlash(page.session->id, removing ? page.t("Notice removed and settings reloaded.", "공지를 지우고 다시 읽었습니다.")
                                                    : page.t("Notice saved and settings reloaded.", "공지를 저장하고 다시 읽었습니다."));
      return redirect("/notices");
    }
    page.error = page.t("Not saved: ", "저장하지 않음: ") + describe(page, error) + page.t(". Nothing was changed; your text is kept below.", ". 아무것도 바꾸지 않았고, 입력한 내용은 아래에 그대로 있습니다.");
    status = 400;
    kept = notice;
    keptNew = adding;
    // Remembers which form to fill with the typed values. A negative index is left out, as the
    // conversion to size_t would turn it into a huge number.
    if (!adding && index && *index >= 0) keptIndex = static_cast<std::size_t>(*index);
  }

  // Draws one notice, either from the file or from a refused form. A new one has no index field
  // and gets an add button in place of save and remove.
  const auto noticeForm = [&](const OrderedJson& event, const std::string& index, bool isNew) {
    const std::string type = textMember(event, "type");
    std::string form = "<form method=\"post\" action=\"/notices\" class=\"card notice\">" + page.csrfField() +
                       "<input type=\"hidden\" name=\"stamp\" value=\"" + htmlEscape(snapshot->stamp) + "\">";
    if (!isNew) form += "<input type=\"hidden\" name=\"index\" value=\"" + htmlEscape(index) + "\">";
    // Preselects "notice" unless the type is "check", which also covers the empty object behind a
    // new notice.
    form += "<div class=\"row\"><label>" + page.t("Kind", "종류") + "<select name=\"type\"><option value=\"notice\"" +
            (type != "check" ? " selected" : "") + ">" + page.t("notice", "공지") + "</option><option value=\"check\"" +
            (type == "check" ? " selected" : "") + ">" + page.t("maintenance", "점검") + "</option></select></label>";
    form += "<label>" + page.t("From (server time)", "시작 (서버 시각)") +
            "<input type=\"text\" name=\"start\" placeholder=\"2025-01-01 00:00\" value=\"" +
            htmlEscape(momentText(event, "start", offset)) + "\" required></label><label>" +
            page.t("Until", "종료") + "<input type=\"text\" name=\"end\" placeholder=\"2025-02-01 00:00\" value=\"" +
            htmlEscape(momentText(event, "end", offset)) + "\" required></label></div>";
    form += "<label>" + page.t("Korean text", "한국어 문구") + "<textarea name=\"desc_ko\" rows=\"3\">" +
            htmlEscape(textMember(event, "desc_ko")) + "</textarea></label><label>" + page.t("English text", "영어 문구") +
            "<textarea name=\"desc_en\" rows=\"3\">" + htmlEscape(textMember(event, "desc_en")) + "</textarea></label>";
    if (isNew) {
      form += "<button type=\"submit\" name=\"do\" value=\"add\">" + page.t("Add notice", "공지 추가") + "</button>";
    } else {
      // The button pressed sends its value as "do". The handler looks for "add" and "delete" and
      // treats anything else as saving.
      form += "<button type=\"submit\" name=\"do\" value=\"save\">" + page.t("Save", "저장") +
              "</button> <button type=\"submit\" name=\"do\" value=\"delete\" class=\"quiet\">" + page.t("Remove", "삭제") +
              "</button>";
    }
    return form + "</form>";
  };

  std::string content;
  const OrderedJson* list = snapshot->document.contains("events") ? &snapshot->document.at("events") : nullptr;
  int shown = 0;
  if (list != nullptr && list->is_array()) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      // Other events are passed over but still counted by i, so the index in the form is the place
      // in the whole list. With a notice as the second of two events, its form carries 1 even
      // though it is the only one shown.
      if (!isNoticeType(textMember(list->at(i), "type"))) continue;
      ++shown;
      // An empty keptIndex equals no i, so on a plain GET each form shows the file's values.
      content += noticeForm(keptIndex == i ? kept : list->at(i), std::to_string(i), false);
    }
  }
  if (shown == 0) content += "<p class=\"card\">" + page.t("No notices yet.", "공지가 아직 없습니다.") + "</p>";
  content += "<h2>" + page.t("New notice", "새 공지") + "</h2>";
  // Filled with the typed values only when adding was refused; otherwise the fields start empty.
  content += noticeForm(keptNew ? kept : OrderedJson::object(), "", true);
  return page.html(status, title, content);
}

}  // namespace petalia::server::console
