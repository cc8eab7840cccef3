#pragma once
// The store for more than one machine's worth of players: PostgreSQL through libpqxx, with a
// small pool of connections whose statements are prepared once. A player's changes run under
// a row lock (SELECT ... FOR UPDATE), so concurrent actions of one player queue up. Reads and
// logs of a single statement run outside a transaction block: a statement is its own snapshot
// and commits by itself, in one round trip where BEGIN ... COMMIT takes three.

#include "server/Store.h"

#include <condition_variable>
#include <mutex>
#include <vector>

namespace petalia::server {

class PostgresStore final : public Store {
 public:
  /// Connects `poolSize` times to `url` (libpq's URL form) and migrates the schema.
  explicit PostgresStore(const std::string& url, int poolSize = 8);
  ~PostgresStore() override;
  PostgresStore(const PostgresStore&) = delete;
  PostgresStore& operator=(const PostgresStore&) = delete;

  std::optional<std::string> customerOfDevice(const std::string& deviceId) override;
  Created createPlayer(PlayerRecord fresh, std::int64_t now,
                       const std::function<std::string()>& newCustomerNumber) override;
  std::optional<PlayerRecord> loadPlayer(const std::string& custno) override;
  UpdateOutcome updatePlayer(const std::string& custno, std::int64_t now,
                             const std::function<bool(PlayerTransaction&)>& change) override;
  RankPage ranking(RankBoard board, std::int64_t weekStart, int offset, int limit,
                   const std::string& custno) override;
  std::vector<LedgerEntry> ledgerOf(const std::string& custno) override;
  void logActivity(const ActivityRecord& record, std::int64_t now) override;
  void savePushRegistration(const std::string& registrationId, const std::string& lang, bool active,
                            std::int64_t now) override;
  bool healthy() noexcept override;
  bool writable() noexcept override;
  std::vector<PlayerRecord> playersByNick(const std::string& nick, int limit) override;
  std::vector<LedgerRow> recentLedger(const std::string& custno, int limit) override;

  /// Drops every table of this schema; for tests that need an empty database.
  static void dropSchema(const std::string& url);

 private:
  class Lease;
  class Transaction;
  struct Connection;
  std::unique_ptr<Connection> connect();

  std::string url_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace petalia::server
