#pragma once
// The offerwall: a stand-in of the outside offerwall services (a page of offers for a customer
// number, and the completion that makes the service's server-to-server reward call), and the
// game's side of that call, which only a caller holding the shared secret can make: its fields
// are signed with HMAC-SHA256, a transaction id is credited once, and the rubies go through
// the ledger.

#include "server/MoneySettings.h"
#include "server/ServerClock.h"
#include "server/Store.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace petalia::server {

class SettingsHolder;

/// HMAC-SHA256 of `text` under `key`, as 64 lower-case hex digits.
std::string hmacSha256Hex(std::string_view key, std::string_view text);

/// The fields of one reward call, in the order they are signed.
struct RewardCall {
  std::string network;
  std::string custno;
  std::string offer;
  std::int64_t ruby = 0;
  std::string transaction;

  /// "network|custno|offer|ruby|transaction", the text the signature covers.
  [[nodiscard]] std::string signedText() const;
  /// The call as form fields, "sig" included.
  [[nodiscard]] std::vector<std::pair<std::string, std::string>> formFields(std::string_view secret) const;
};

class Offerwall {
 public:
  /// `settingsFolder` is where a relative secret file is looked for.
  Offerwall(Store& store, const ServerClock& clock, const SettingsHolder& settings,
            std::filesystem::path settingsFolder);

  /// The stand-in service's page of offers for a customer number; nullopt when the stand-in is
  /// off or the values are not ones it accepts.
  [[nodiscard]] std::optional<std::string> page(const std::string& custno, const std::string& network,
                                                const std::string& lang) const;
  /// The stand-in's completion of an offer: the signed reward call its server makes next;
  /// nullopt when the stand-in is off, there is no secret, or the values are not accepted.
  [[nodiscard]] std::optional<RewardCall> complete(const std::string& custno, const std::string& network,
                                                   const std::string& offerId) const;

  enum class Outcome { Credited, Duplicate, Refused, NoPlayer };
  /// The reward call: credited once per network and transaction id when the signature is right.
  Outcome reward(const std::map<std::string, std::string>& fields);

  /// The shared secret, read from its file; nullopt when there is none.
  [[nodiscard]] std::optional<std::string> secret() const;
  /// Writes a new secret (owner-only permissions); false when no secret file is set or it
  /// cannot be written.
  bool replaceSecret(const std::string& secret);
  /// Where the secret file is; empty when none is set.
  [[nodiscard]] std::filesystem::path secretPath() const;

 private:
  Store& store_;
  const ServerClock& clock_;
  const SettingsHolder& settings_;
  std::filesystem::path settingsFolder_;
};

}  // namespace petalia::server
