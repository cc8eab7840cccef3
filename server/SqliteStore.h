#pragma once
// The default store: one SQLite file in WAL mode with synchronous=FULL, so every answered
// change has reached the disk. One connection serialises all work behind a mutex, which keeps
// latency steady where several writers would wait on each other's locks.

#include "server/Store.h"

#include <map>
#include <mutex>

struct sqlite3;
struct sqlite3_stmt;

namespace petalia::server {

class SqliteStore final : public Store {
 public:
  /// Opens or creates the database file at `path` and migrates it to the current schema.
  explicit SqliteStore(const std::string& path);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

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

  /// Copies the live database to `targetPath` with SQLite's online backup; writers wait
  /// meanwhile. Throws std::runtime_error on failure.
  void backupTo(const std::string& targetPath);

  /// The schema version this build writes.
  static int schemaVersion();

  class Statement;

 private:
  class Transaction;
  Statement& prepared(const char* sql);
  void execute(const char* sql);
  void migrate();
  std::optional<PlayerRecord> readPlayer(const std::string& custno);

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  std::map<const char*, std::unique_ptr<Statement>> statements_;
};

}  // namespace petalia::server
