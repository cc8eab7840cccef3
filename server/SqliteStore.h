#pragma once
// The default store: one SQLite file in WAL mode. Every answered change has reached the disk.
//
// One writing connection takes every change, passed from caller to caller: the first caller
// that finds it free leads, taking every change queued, and those that come while it runs,
// into one transaction, each change inside a savepoint of its own so that a refused or failed
// one leaves the others standing. The commit itself does not wait for the disk: the leader
// frees the connection for the next group (the first caller queued is woken to take it, unless
// a caller that comes first does) and then syncs the WAL itself; while changes are waiting, it
// goes on with them instead and asks a caller of the group it committed to sync. A group's
// callers are answered once a sync that began after their commit has returned, whoever made
// it. So a change reaches the disk without a thread of the store's own in between, and at most
// a few syncs are under way at once, each covering every group committed before it began.
// Reads answered from the file wait the same way for what they saw, so no answer rests on a
// change the disk may still lose. WAL checkpoints run on a thread of their own with a
// connection of its own.
// Reads run on a pool of read connections (one per thread that reads at the same time, each
// with its statements prepared once) and never wait for the writer: WAL lets them read the
// last commit while the next one is written.
//
// Players as last made durable are also kept in memory, so that loading a player (the busiest
// read) needs no database work. Only changes on disk enter it, in commit order, so it never
// shows what the file does not hold. The server owns the file while it runs: changes made to
// it from outside are not seen until a restart.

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
  ~SqliteStore() override;  ///< every call must have returned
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
  /// committed and on disk. `work` returns true to keep its changes, false to roll them back;
  /// what it throws, or a failed commit or sync, is rethrown here.
  /// When `changedPlayer` is given, the record it holds after `work` is moved into the player cache
  /// once the group is on disk.
  bool write(const std::function<bool(Connection&)>& work, std::optional<PlayerRecord>* changedPlayer = nullptr);
  /// Runs `work` on a read connection (on the writer for an in-memory database).
  void read(const std::function<void(Connection&)>& work);
  /// Called by the caller of `own` once it holds the writer: commits every change queued,
  /// frees the writer and sees the group onto the disk.
  void lead(WriteJob& own);
  /// Whether the caller of `job` may be answered.
  static bool answered(WriteJob& job);
  /// Moves queued changes to the end of `group` (up to a group's most); false when none was queued.
  bool takeQueued(std::vector<WriteJob*>& group);
  /// Frees the writer, waking the first caller queued to take it.
  void freeWriter();
  void commitGroup(std::vector<WriteJob*>& group);
  /// Answers the callers of a group that is on disk or failed.
  void wake(const std::vector<WriteJob*>& group);
  void rememberCommitted(const std::vector<WriteJob*>& group);
  /// Returns once the group handed over as number `handedOver` is on disk or its sync failed,
  /// syncing the WAL when no sync under way covers it.
  void makeDurable(std::uint64_t handedOver);
  /// Waits until every group whose commit had begun before now is on disk.
  void waitUntilDurable();
  void checkpointLoop();
  /// Called by the writer after a group: starts a checkpoint when the WAL has grown.
  void checkpointWhenDue();

  std::string path_;
  bool pooledReads_ = true;
  std::unique_ptr<Connection> writer_;

  std::mutex readersMutex_;
  std::vector<std::unique_ptr<Connection>> idleReaders_;

  /// Bounds the player cache; it starts over when full.
  static constexpr std::size_t kMostCachedPlayers = 65536;
  std::shared_mutex cacheMutex_;
  std::unordered_map<std::string, PlayerRecord> cachedPlayers_;
  std::uint64_t cacheGeneration_ = 0;  ///< counts durable groups that changed players

  std::mutex queueMutex_;
  std::deque<WriteJob*> queue_;  ///< changes waiting for the writer, oldest first
  /// A caller holds the writer. While none does, the first caller queued has been woken.
  bool writing_ = false;
  /// A group failed to commit and none has committed since.
  std::atomic<bool> writeFailing_{false};

  /// Concurrent syncs of one file overlap on the disk; a few are enough for a commit never to
  /// wait for the end of another's sync before its own begins.
  static constexpr int kWalFiles = 3;
  /// The WAL file, opened by us kWalFiles times; empty when commits sync themselves (no WAL).
  std::vector<int> walFiles_;
  struct CommittedGroup {
    std::vector<WriteJob*> jobs;
    std::uint64_t number;  ///< groupsCommitting_ when it was handed over
  };
  std::mutex syncMutex_;
  std::condition_variable synced_;
  /// Under syncMutex_: the WAL descriptors no sync is using; groups committed and not yet on
  /// disk, oldest first; how many groups were handed over in all, how many of them a sync
  /// under way or done covers, and how many a finished sync covers.
  std::vector<int> idleWalFiles_;
  std::deque<CommittedGroup> unsynced_;
  std::uint64_t groupsHandedOver_ = 0;
  std::uint64_t groupsSyncing_ = 0;
  std::uint64_t groupsSynced_ = 0;
  /// Groups whose COMMIT has begun, and the number of the newest group known to be on disk.
  std::atomic<std::uint64_t> groupsCommitting_{0};
  std::atomic<std::uint64_t> groupsDurable_{0};
  /// A sync of the WAL failed: what the disk holds is unknown, so nothing is written again.
  std::atomic<bool> syncFailed_{false};

  /// Frames in the WAL after the writer's last commit (SQLite's WAL hook tells).
  int walFrames_ = 0;
  enum class Checkpoint { Idle, Asked, Running, Done };
  std::unique_ptr<Connection> checkpointer_;
  std::mutex checkpointMutex_;
  std::condition_variable checkpointAsked_;
  Checkpoint checkpoint_ = Checkpoint::Idle;
  bool checkpointStopping_ = false;
  std::thread checkpointThread_;
};

}  // namespace petalia::server
