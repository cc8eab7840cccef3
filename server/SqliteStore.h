#pragma once
// The default store: one SQLite file in WAL mode with synchronous=FULL, so every answered
// change has reached the disk.
//
// All changes go through one writer thread that owns the only writing connection. It takes
// every change queued meanwhile and commits them together in one transaction (one sync for
// the group), each change inside a savepoint of its own so that a refused or failed one
// leaves the others standing. A caller is answered only after its group's commit returned,
// so an answered change is on disk. Reads run on a pool of read connections (one per thread
// that reads at the same time, each with its statements prepared once) and never wait for
// the writer: WAL lets them read the last commit while the next one is written.
//
// Players as last committed are also kept in memory, so that loading a player (the busiest
// read) needs no database work. Only committed changes enter it, in commit order, so it never
// shows what the file does not hold. The server owns the file while it runs: changes made
// to it from outside are not seen until a restart.

#include "server/Store.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace petalia::server {

class SqliteStore final : public Store {
 public:
  /// Opens or creates the database file at `path` and migrates it to the current schema.
  /// ":memory:" (or "") gives a private database whose reads also run on the writer.
  explicit SqliteStore(const std::string& path);
  ~SqliteStore() override;  ///< finishes the queued changes first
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
  bool writable() noexcept override;
  std::vector<PlayerRecord> playersByNick(const std::string& nick, int limit) override;
  std::vector<LedgerRow> recentLedger(const std::string& custno, int limit) override;

  /// Copies the live database to `targetPath` with SQLite's online backup, from one
  /// consistent snapshot; writers carry on meanwhile. Throws std::runtime_error on failure.
  void backupTo(const std::string& targetPath);

  /// The schema version this build writes.
  static int schemaVersion();

  class Statement;
  class Connection;

 private:
  class Transaction;
  class ReadLease;
  struct WriteJob;

  /// Runs `work` on the writer inside its own savepoint and waits until its group is
  /// committed. `work` returns true to keep its changes, false to roll them back; what it
  /// throws, or a failed commit, is rethrown here.
  /// When `changedPlayer` is given, the record it holds after `work` enters the player cache
  /// once the group is committed.
  bool write(const std::function<bool(Connection&)>& work, const std::optional<PlayerRecord>* changedPlayer = nullptr);
  /// Runs `work` on a read connection (on the writer for an in-memory database).
  void read(const std::function<void(Connection&)>& work);
  void writerLoop();
  void commitGroup(std::vector<WriteJob*>& group);
  void rememberCommitted(const std::vector<WriteJob*>& group);

  std::string path_;
  bool pooledReads_ = true;
  std::unique_ptr<Connection> writer_;

  std::mutex readersMutex_;
  std::vector<std::unique_ptr<Connection>> idleReaders_;

  /// Bounds the player cache; it starts over when full.
  static constexpr std::size_t kMostCachedPlayers = 65536;
  std::shared_mutex cacheMutex_;
  std::unordered_map<std::string, PlayerRecord> cachedPlayers_;
  std::uint64_t cacheGeneration_ = 0;  ///< counts committed groups that changed players

  std::mutex queueMutex_;
  std::condition_variable queued_;
  std::condition_variable committed_;
  std::deque<WriteJob*> queue_;
  bool stopping_ = false;
  std::thread writerThread_;
  /// A group failed to commit and none has committed since.
  std::atomic<bool> writeFailing_{false};
};

}  // namespace petalia::server
