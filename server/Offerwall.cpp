#include "server/Offerwall.h"

#include "server/GameService.h"
#include "server/GameStrings.h"
#include "server/PlayerKeys.h"
#include "server/http/HttpServer.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

namespace petalia::server {
namespace {

constexpr std::size_t kMostSecretBytes = 256;

bool knownNetwork(const std::string& network) {
  return std::any_of(std::begin(protocol::offerwall::kNetworks), std::end(protocol::offerwall::kNetworks),
                     [&](const char* known) { return network == known; });
}

bool plainText(const std::string& text, std::size_t least, std::size_t most) {
  return text.size() >= least && text.size() <= most && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

std::optional<std::int64_t> rubyOf(const std::string& text) {
  if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const std::int64_t ruby = std::stoll(text);
  if (ruby < 1 || ruby > 10000) return std::nullopt;
  return ruby;
}

/// A hidden member of the offer page's completion form.
std::string hiddenField(const char* name, const std::string& value) {
  return std::string("<input type=\"hidden\" name=\"") + name + "\" value=\"" + http::htmlEscape(value) + "\">";
}

}  // namespace

std::string hmacSha256Hex(std::string_view key, std::string_view text) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
       text.size(), digest.data(), &length);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

std::string RewardCall::signedText() const {
  return network + "|" + custno + "|" + offer + "|" + std::to_string(ruby) + "|" + transaction;
}

std::vector<std::pair<std::string, std::string>> RewardCall::formFields(std::string_view secret) const {
  namespace wire = protocol::offerwall;
  return {{wire::kNetwork, network},         {wire::kCustno, custno},
          {wire::kOffer, offer},             {wire::kRuby, std::to_string(ruby)},
          {wire::kTransaction, transaction}, {wire::kSignature, hmacSha256Hex(secret, signedText())}};
}

Offerwall::Offerwall(Store& store, const ServerClock& clock, const SettingsHolder& settings,
                     std::filesystem::path settingsFolder)
    : store_(store), clock_(clock), settings_(settings), settingsFolder_(std::move(settingsFolder)) {}

std::filesystem::path Offerwall::secretPath() const {
  const std::string& file = settings_.current()->offerwall.secretFile;
  if (file.empty()) return {};
  const std::filesystem::path path(file);
  return path.is_absolute() ? path : settingsFolder_ / path;
}

std::optional<std::string> Offerwall::secret() const {
  const auto path = secretPath();
  if (path.empty()) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string text(kMostSecretBytes + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(file.gcount()));
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // A short secret is guessed; one longer than the limit is not one this server wrote.
  if (text.size() < 16 || text.size() > kMostSecretBytes) return std::nullopt;
  return text;
}

bool Offerwall::replaceSecret(const std::string& secret) {
  const auto path = secretPath();
  if (path.empty() || secret.size() < 16 || secret.size() > kMostSecretBytes ||
      secret.find_first_of("\r\n") != std::string::npos) {
    return false;
  }
  const std::filesystem::path partial = path.string() + ".part";
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    std::error_code ignored;
    std::filesystem::permissions(partial, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 ignored);
    file << secret;
    if (!file.flush()) return false;
  }
  std::error_code error;
  std::filesystem::rename(partial, path, error);
  return !error;
}

std::optional<std::string> Offerwall::page(const std::string& custno, const std::string& network,
                                           const std::string& lang) const {
  const auto settings = settings_.current();
  if (!settings->offerwall.standIn || !isCustomerNumber(custno) || !knownNetwork(network)) return std::nullopt;
  const bool korean = lang == "ko";
  std::ostringstream page;
  page << "<!DOCTYPE html><html lang=\"" << (korean ? "ko" : "en")
       << "\"><head><meta charset=\"utf-8\"><title>Offerwall</title></head><body>"
       << "<h1 id=\"network\">" << http::htmlEscape(network) << "</h1><p id=\"custno\">" << http::htmlEscape(custno) << "</p><ul>";
  for (const OfferwallOffer& offer : settings->offerwall.offers) {
    page << "<li><form method=\"post\" action=\"" << protocol::path::kOfferwallComplete << "\">"
         << hiddenField(protocol::offerwall::kCustno, custno) << hiddenField(protocol::offerwall::kNetwork, network)
         << hiddenField(protocol::offerwall::kOffer, offer.id)
         << "<span class=\"title\">" << http::htmlEscape(korean ? offer.title : offer.titleEnglish) << "</span> "
         << "<span class=\"ruby\">" << offer.ruby << "</span> "
         << "<button type=\"submit\" id=\"complete-" << http::htmlEscape(offer.id) << "\">"
         << (korean ? "완료하기" : "Complete") << "</button></form></li>";
  }
  page << "</ul></body></html>";
  return page.str();
}

std::optional<RewardCall> Offerwall::complete(const std::string& custno, const std::string& network,
                                              const std::string& offerId) const {
  const auto settings = settings_.current();
  if (!settings->offerwall.standIn || !isCustomerNumber(custno) || !knownNetwork(network)) return std::nullopt;
  const auto key = secret();
  if (!key) return std::nullopt;
  for (const OfferwallOffer& offer : settings->offerwall.offers) {
    if (offer.id != offerId) continue;
    // The service's own transaction id: random, so that every completion is a new one.
    return RewardCall{network, custno, offer.id, offer.ruby, newPlayerKey().substr(0, 32)};
  }
  return std::nullopt;
}

Offerwall::Outcome Offerwall::reward(const std::map<std::string, std::string>& fields) {
  namespace wire = protocol::offerwall;
  const auto field = [&](const char* name) {
    const auto it = fields.find(name);
    return it == fields.end() ? std::string() : it->second;
  };
  const auto key = secret();
  const auto ruby = rubyOf(field(wire::kRuby));
  RewardCall call{field(wire::kNetwork), field(wire::kCustno), field(wire::kOffer), ruby.value_or(0),
                  field(wire::kTransaction)};
  const std::string sig = field(wire::kSignature);
  if (!key || !ruby || !knownNetwork(call.network) || !isCustomerNumber(call.custno) || !plainText(call.offer, 1, 32) ||
      !plainText(call.transaction, 8, 64) || sig.size() != 64) {
    return Outcome::Refused;
  }
  const std::string expected = hmacSha256Hex(*key, call.signedText());
  if (CRYPTO_memcmp(expected.data(), sig.data(), expected.size()) != 0) return Outcome::Refused;

  Outcome outcome = Outcome::Credited;
  const auto updated = store_.updatePlayer(call.custno, clock_.now(), [&](PlayerTransaction& transaction) {
    if (!transaction.claimOnce("offerwall:" + call.network + ":" + call.transaction)) {
      outcome = Outcome::Duplicate;
      return false;
    }
    return transaction.changeBalance(Currency::Ruby, call.ruby, "offerwall_" + call.network);
  });
  if (updated == UpdateOutcome::NoSuchPlayer) return Outcome::NoPlayer;
  return outcome;
}

}  // namespace petalia::server
