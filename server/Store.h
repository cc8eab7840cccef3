#pragma once
// Storage of players, money, claims, scores and logs behind one interface, with a SQLite and a
// PostgreSQL implementation. Every method may throw std::exception when the database fails;
// a failed change leaves nothing half-written.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace petalia::server {

struct PlayerRecord {
  std::string custno;
  std::string deviceId;
  std::string nick;
  int level = 1;
  std::int64_t exp = 0;
  std::int64_t gold = 0;
  std::int64_t ruby = 0;
  std::int64_t best = 0;    ///< best day's sales of all time
  std::int64_t bestAt = 0;  ///< Unix seconds when `best` was reached
  int volume1 = 0;
  int volume2 = 0;
  int volume3 = 0;
  std::string item;
  std::string flower;
  std::string keyHash;            ///< SHA-256 of the player's key as hex; empty until one is issued
  std::int64_t dayCreditedAt = 0;  ///< Unix seconds when a played day was last credited
  std::int64_t saveSeq = 0;        ///< the player's number of the newest save taken; older ones change nothing
};

/// One change of a balance, written in the same transaction as the change itself.
struct LedgerEntry {
  std::string action;    ///< the game action, e.g. "addSlot"
  std::string currency;  ///< "ruby" or "gold"
  std::int64_t amount;   ///< signed change
  std::int64_t balanceAfter;
};

enum class Currency { Ruby, Gold };

/// A change of one player inside a database transaction; valid only during Store::updatePlayer.
class PlayerTransaction {
 public:
  virtual ~PlayerTransaction() = default;
  /// The player's record as read under the transaction's lock; changes are written on commit.
  virtual PlayerRecord& player() = 0;
  /// Claims a once-only key (a day's attendance, a promoted app's reward...); false when this
  /// player claimed it before.
  virtual bool claimOnce(const std::string& key) = 0;
  /// Raises the player's score of the week starting at `weekStart` to `score` if higher,
  /// remembering `reachedAt` for ties.
  virtual void recordWeekScore(std::int64_t weekStart, std::int64_t score, std::int64_t reachedAt) = 0;
  virtual void addLedger(const LedgerEntry& entry) = 0;

  /// Changes a balance and writes its ledger row; false (and nothing changed) when the balance
  /// would go below zero. Every change of rubies or gold goes through here.
  bool changeBalance(Currency currency, std::int64_t amount, const std::string& action);
};

enum class UpdateOutcome { Committed, Refused, NoSuchPlayer };

enum class RankBoard { Week, AllTime };

struct RankEntry {
  std::string custno;
  std::string nick;
  std::int64_t score = 0;
  int level = 0;
  std::string item;
  std::string flower;
};

struct RankPage {
  std::vector<RankEntry> entries;
  std::int64_t ownRank = 0;  ///< 0 when the player has no score on this board
  std::int64_t ownScore = 0;
};

struct ActivityRecord {
  std::string kind;     ///< e.g. "adkesto_view", "click_icon", "push"
  std::string subject;  ///< device id, customer number or game code
  std::string detail;   ///< JSON text
};

/// How many customer numbers Store::createPlayer tries for one new player. Random 10-digit
/// numbers collide so rarely that running out means a broken generator or database.
inline constexpr int kCustomerNumberAttempts = 64;

/// Thrown by Store::createPlayer when every number it was offered was taken.
class NoFreeCustomerNumber : public std::runtime_error {
 public:
  NoFreeCustomerNumber() : std::runtime_error("no free customer number found") {}
};

class Store {
 public:
  virtual ~Store() = default;

  /// The customer number issued to a device, if any.
  virtual std::optional<std::string> customerOfDevice(const std::string& deviceId) = 0;

  struct Created {
    std::string custno;
    bool isNew;
  };
  /// Creates `fresh` for its device with a customer number from `newCustomerNumber` (asked
  /// again on a collision, at most kCustomerNumberAttempts times, then NoFreeCustomerNumber is
  /// thrown); when the device already has one, returns that instead.
  virtual Created createPlayer(PlayerRecord fresh, std::int64_t now,
                               const std::function<std::string()>& newCustomerNumber) = 0;

  virtual std::optional<PlayerRecord> loadPlayer(const std::string& custno) = 0;

  /// Runs `change` on the player inside one transaction and commits when it returns true.
  virtual UpdateOutcome updatePlayer(const std::string& custno, std::int64_t now,
                                     const std::function<bool(PlayerTransaction&)>& change) = 0;

  /// Entries `offset`.. `offset + limit - 1` of a board, best first (ties: who reached the
  /// score first), and the rank and score of `custno` on it.
  virtual RankPage ranking(RankBoard board, std::int64_t weekStart, int offset, int limit,
                           const std::string& custno) = 0;

  /// The player's ledger, oldest first.
  virtual std::vector<LedgerEntry> ledgerOf(const std::string& custno) = 0;

  virtual void logActivity(const ActivityRecord& record, std::int64_t now) = 0;
  virtual void savePushRegistration(const std::string& registrationId, const std::string& lang, bool active,
                                    std::int64_t now) = 0;

  /// True while the database answers.
  virtual bool healthy() noexcept = 0;
  /// True while changes can be written (false on a full disk, for instance).
  virtual bool writable() noexcept = 0;

  // ---- For the operator's console ----

  /// Players whose nickname is exactly `nick`, by customer number, at most `limit` of them.
  virtual std::vector<PlayerRecord> playersByNick(const std::string& nick, int limit) = 0;

  /// A ledger row with where it stands and when it was written.
  struct LedgerRow {
    std::int64_t id = 0;  ///< grows with every row written
    std::int64_t at = 0;  ///< Unix seconds
    LedgerEntry entry;
  };
  /// The newest `limit` ledger rows of a player, newest first.
  virtual std::vector<LedgerRow> recentLedger(const std::string& custno, int limit) = 0;
};

/// Opens "sqlite:PATH" or "postgresql://..." and brings its schema up to date. Throws
/// std::runtime_error when the address is unknown or the database cannot be opened.
std::unique_ptr<Store> openStore(const std::string& address);

}  // namespace petalia::server
