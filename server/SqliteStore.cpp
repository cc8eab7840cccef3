#include "server/SqliteStore.h"

#include "server/Schema.h"

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <map>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace petalia::server {
namespace {

// A failure of SQLite with its result code, to tell a full or unwritable disk from the rest.
class SqliteFailure : public std::runtime_error {
 public:
  SqliteFailure(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  /// Whether the disk or the file failed (full, unwritable), not the change.
  [[nodiscard]] bool diskFailed() const {
    const int primary = code_ & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN;
  }

 private:
  int code_;
};

// Whether the exception in flight is SQLite's failing disk.
bool diskFailedNow() {
  try {
    throw;
  } catch (const SqliteFailure& failure) {
    return failure.diskFailed();
  } catch (...) {
    return false;
  }
}

}  // namespace

// A prepared statement, reset after each use so that its locks are released.
class SqliteStore::Statement {
 public:
  // The persistent flag tells SQLite that the statement will be kept for long. When preparing
  // fails SQLite leaves the statement null, so nothing is left to finalize although the destructor
  // does not run.
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string("sqlite prepare: ") + sqlite3_errmsg(db));
    }
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, std::int64_t value) {
    check(sqlite3_bind_int64(statement_, index, value));
    return *this;
  }
  Statement& bind(int index, const std::string& value) {
    check(sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
    return *this;
  }
  /// Binds the fifteen columns a change may write, nick to save_seq in table order, from `first` on.
  Statement& bindChangeable(int first, const PlayerRecord& player) {
    return bind(first, player.nick)
        .bind(first + 1, player.level)
        .bind(first + 2, player.exp)
        .bind(first + 3, player.gold)
        .bind(first + 4, player.ruby)
        .bind(first + 5, player.best)
        .bind(first + 6, player.bestAt)
        .bind(first + 7, player.volume1)
        .bind(first + 8, player.volume2)
        .bind(first + 9, player.volume3)
        .bind(first + 10, player.item)
        .bind(first + 11, player.flower)
        .bind(first + 12, player.keyHash)
        .bind(first + 13, player.dayCreditedAt)
        .bind(first + 14, player.saveSeq);
  }
  /// Steps once: true when a row is there.
  bool step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    const std::string message = sqlite3_errmsg(db_);
    reset();
    throw SqliteFailure(result, "sqlite step: " + message);
  }
  /// Runs a statement that returns no rows; the number of rows changed.
  int run() {
    step();
    reset();
    return sqlite3_changes(db_);
  }
  std::int64_t integer(int column) { return sqlite3_column_int64(statement_, column); }
  std::string text(int column) {
    const auto* bytes = sqlite3_column_text(statement_, column);
    return bytes == nullptr ? std::string()
                            : std::string(reinterpret_cast<const char*>(bytes),
                                          static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
  }
  void reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }

 private:
  void check(int result) {
    if (result != SQLITE_OK) throw std::runtime_error(std::string("sqlite bind: ") + sqlite3_errmsg(db_));
  }
  // Borrowed from the Connection, which finalizes its statements before it closes the handle.
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

namespace {

// Resets a statement when its rows have been read, also when reading throws.
struct ResetOnExit {
  SqliteStore::Statement& statement;
  ~ResetOnExit() { statement.reset(); }
};

}  // namespace
// One database handle with its statements, each prepared on first use and kept.
class SqliteStore::Connection {
 public:
  Connection(const std::string& path, int openFlags) {
    // NOMUTEX leaves out SQLite's own locking of the handle, so a connection may be used by only
    // one thread at a time. The writer thread and ReadLease keep to that.
    if (sqlite3_open_v2(path.c_str(), &db_, openFlags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      // Even a failed open usually yields a handle, which carries the message and has to be
      // closed; it is null only when there was no memory for it.
      const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw std::runtime_error("cannot open " + path + ": " + message);
    }
    // A constructor that throws does not get its destructor run, so the handle is closed by hand.
    try {
      sqlite3_busy_timeout(db_, 5000);
      // With a write-ahead log readers go on working while the writer commits. FULL then syncs the
      // log at each commit, a cost that writerLoop spreads over a whole group.
      execute("PRAGMA journal_mode=WAL");
      execute("PRAGMA synchronous=FULL");
      execute("PRAGMA foreign_keys=ON");
    } catch (...) {
      sqlite3_close(db_);
      throw;
    }
  }
  ~Connection() {
    // Statements go first: sqlite3_close refuses to close a handle that still has unfinalized
    // ones.
    statements_.clear();
    sqlite3_close(db_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  [[nodiscard]] sqlite3* handle() const { return db_; }

  void execute(const char* sql) {
    char* message = nullptr;
    if (const int result = sqlite3_exec(db_, sql, nullptr, nullptr, &message); result != SQLITE_OK) {
      const std::string text = message != nullptr ? message : "unknown error";
      sqlite3_free(message);
      throw SqliteFailure(result, std::string("sqlite: ") + text);
    }
  }
  /// The statement for `sql`, which must be a string that lives as long as the program.
  Statement& prepared(const char* sql) {
    auto& slot = statements_[sql];
    if (!slot) slot = std::make_unique<Statement>(db_, sql);
    return *slot;
  }
  /// Runs a cached statement that returns no rows.
  void run(const char* sql) { prepared(sql).run(); }
  /// True while no transaction is open: SQLite rolled an open one back after some errors.
  [[nodiscard]] bool outsideTransaction() const { return sqlite3_get_autocommit(db_) != 0; }

  std::optional<PlayerRecord> readPlayer(const std::string& custno) {
    static const std::string sql = std::string("SELECT ") + kPlayerColumns + " FROM players WHERE custno = ?1";
    Statement& read = prepared(sql.c_str());
    ResetOnExit done{read};
    read.bind(1, custno);
    if (!read.step()) return std::nullopt;
    PlayerRecord record;
    record.custno = read.text(0);
    record.deviceId = read.text(1);
    record.nick = read.text(2);
    record.level = static_cast<int>(read.integer(3));
    record.exp = read.integer(4);
    record.gold = read.integer(5);
    record.ruby = read.integer(6);
    record.best = read.integer(7);
    record.bestAt = read.integer(8);
    record.volume1 = static_cast<int>(read.integer(9));
    record.volume2 = static_cast<int>(read.integer(10));
    record.volume3 = static_cast<int>(read.integer(11));
    record.item = read.text(12);
    record.flower = read.text(13);
    record.keyHash = read.text(14);
    record.dayCreditedAt = read.integer(15);
    record.saveSeq = read.integer(16);
    return record;
  }

 private:
  sqlite3* db_ = nullptr;
  std::map<const char*, std::unique_ptr<Statement>> statements_;
};

class SqliteStore::Transaction final : public PlayerTransaction {
 public:
  // Holds a copy of the player: changes made through player() reach the database only when
  // updatePlayer writes the row. Claims, week scores and ledger rows are inserted at once, and the
  // savepoint takes them back if the change is refused.
  Transaction(Connection& connection, PlayerRecord record, std::int64_t now)
      : connection_(connection), record_(std::move(record)), now_(now) {}
  PlayerRecord& player() override { return record_; }
  bool claimOnce(const std::string& key) override {
    // The primary key on player and claim key decides: the first insert changes one row and gives
    // true, while a repeat is ignored, changes none and gives false.
    return connection_.prepared("INSERT OR IGNORE INTO claims (custno, claim_key, at) VALUES (?1, ?2, ?3)")
               .bind(1, record_.custno)
               .bind(2, key)
               .bind(3, now_)
               .run() == 1;
  }
  void recordWeekScore(std::int64_t weekStart, std::int64_t score, std::int64_t reachedAt) override {
    // One row per player and week, replaced only by a higher score. With 500 stored, 400 changes
    // nothing, another 500 keeps the earlier time, and 600 replaces both score and time.
    connection_
        .prepared(
            "INSERT INTO week_scores (week_start, custno, score, reached_at) VALUES (?1, ?2, ?3, ?4) "
            "ON CONFLICT (week_start, custno) DO UPDATE SET score = excluded.score, reached_at = excluded.reached_at "
            "WHERE excluded.score > week_scores.score")
        .bind(1, weekStart)
        .bind(2, record_.custno)
        .bind(3, score)
        .bind(4, reachedAt)
        .run();
  }
  void addLedger(const LedgerEntry& entry) override {
    // The table's check on balance_after makes a negative balance throw here.
    connection_
        .prepared(
            "INSERT INTO ledger (custno, action, currency, amount, balance_after, at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .bind(1, record_.custno)
        .bind(2, entry.action)
        .bind(3, entry.currency)
        .bind(4, entry.amount)
        .bind(5, entry.balanceAfter)
        .bind(6, now_)
        .run();
  }

 private:
  Connection& connection_;
  PlayerRecord record_;
  // One time for the whole change, so its claims and ledger rows carry the same moment.
  std::int64_t now_;
};

// A change waiting for the writer; lives on the caller's stack until `done`. Each caller
// waits on its own condition, so that finishing a group wakes only its callers, and freeing
// the writer wakes only the first caller queued.
struct SqliteStore::WriteJob {
  WriteJob(const std::function<bool(Connection&)>& change, std::optional<PlayerRecord>* player)
      : work(change), changedPlayer(player) {}
  const std::function<bool(Connection&)>& work;
  std::optional<PlayerRecord>* changedPlayer;
  bool kept = false;
  std::exception_ptr failure;
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;     ///< under `mutex`
  bool mayLead = false;  ///< under `mutex`: the writer was freed with this change first in the queue
  /// Under `mutex`: the writer, going on with the next group, asks this caller to see group
  /// number `syncGroup` (handed over) onto the disk; 0 when not asked.
  std::uint64_t syncGroup = 0;
  bool queued = true;    ///< under the store's queueMutex_: no writer has taken the change yet
};

// A read connection taken from the pool for one call, opened when none is idle.
class SqliteStore::ReadLease {
 public:
  explicit ReadLease(SqliteStore& store) : store_(store) {
    {
      // The lock covers only the look into the pool. Opening a connection below takes longer and
      // does not hold up other readers.
      const std::lock_guard lock(store.readersMutex_);
      if (!store.idleReaders_.empty()) {
        connection_ = std::move(store.idleReaders_.back());
        store.idleReaders_.pop_back();
      }
    }
    if (!connection_) {
      // Opened without CREATE, so a missing file is an error rather than a new empty database.
      // query_only then makes SQLite refuse changes on this connection.
      connection_ = std::make_unique<Connection>(store.path_, SQLITE_OPEN_READWRITE);
      connection_->execute("PRAGMA query_only=ON");
    }
  }
  ~ReadLease() {
    // A connection left inside a transaction (a failed read) is not trusted again.
    if (!connection_->outsideTransaction()) return;
    const std::lock_guard lock(store_.readersMutex_);
    // The pool has no limit of its own; it grows to about the largest number of reads that ran at
    // the same time.
    store_.idleReaders_.push_back(std::move(connection_));
  }
  ReadLease(const ReadLease&) = delete;
  ReadLease& operator=(const ReadLease&) = delete;
  Connection& operator*() { return *connection_; }

 private:
  SqliteStore& store_;
  std::unique_ptr<Connection> connection_;
};

namespace {

// Takes the write lock at the start, so waiting for another writer happens here and not in the
// middle of a job.
constexpr const char* kBegin = "BEGIN IMMEDIATE";
constexpr const char* kCommit = "COMMIT";
constexpr const char* kRollback = "ROLLBACK";
// One fixed name is enough, because commitGroup releases each savepoint before it opens the next.
constexpr const char* kSavepoint = "SAVEPOINT change";
constexpr const char* kRelease = "RELEASE change";
constexpr const char* kRollbackToSavepoint = "ROLLBACK TO change";

// How many frames the WAL may hold before it is copied into the database (SQLite's own
// automatic checkpoint uses the same).
constexpr int kCheckpointFrames = 1000;

// A group takes changes that come while it runs up to this many, so that it ends and is
// committed while changes keep coming.
constexpr std::size_t kMostChangesPerGroup = 64;

// Such databases are private to one connection, so a second one would not see the first's data.
bool isPrivateToConnection(const std::string& path) {
  // An empty path is a temporary database of SQLite's own. The tests look for the text anywhere in
  // the path; a file name that happens to contain it only loses its parallel reads.
  return path.empty() || path.find(":memory:") != std::string::npos || path.find("mode=memory") != std::string::npos;
}

// SQLite's memory statistics take one process-wide mutex on every allocation, which threads
// reading at the same time queue on. Nothing here reads them. Only possible before SQLite
// starts; when someone else started it first, this changes nothing.
void leaveOutMemoryStatistics() {
  static std::once_flag once;
  std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

// Whether the database's journal is a WAL (a file system without shared memory, for one,
// keeps the rollback journal, whose commits must sync themselves).
bool inWalMode(SqliteStore::Connection& db) {
  SqliteStore::Statement mode(db.handle(), "PRAGMA journal_mode");
  return mode.step() && mode.text(0) == "wal";
}

// Makes what was written to `file` durable; false when the disk failed.
bool syncToDisk(int file) {
  while (::fdatasync(file) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

[[noreturn]] void throwSyncFailed() {
  throw std::runtime_error("sqlite: a sync of the WAL failed, so nothing more is written or read until a restart");
}

}  // namespace

SqliteStore::SqliteStore(const std::string& path) : path_(path), pooledReads_(!isPrivateToConnection(path)) {
  leaveOutMemoryStatistics();
  writer_ = std::make_unique<Connection>(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  Connection& db = *writer_;
  db.execute(kBegin);
  try {
    db.execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    Statement read(db.handle(), "SELECT version FROM schema_version");
    int version = read.step() ? static_cast<int>(read.integer(0)) : -1;
    read.reset();
    if (version < 0) {
      db.execute("INSERT INTO schema_version (version) VALUES (0)");
      version = 0;
    }
    const std::vector<std::string> migrations = schemaMigrations(SqlDialect::Sqlite);
    if (version > schemaVersion()) throw std::runtime_error("database schema is newer than this server");
    for (int step = version; step < schemaVersion(); ++step) db.execute(migrations[static_cast<std::size_t>(step)].c_str());
    Statement write(db.handle(), "UPDATE schema_version SET version = ?1");
    write.bind(1, schemaVersion()).run();
    db.execute(kCommit);
  } catch (...) {
    sqlite3_exec(db.handle(), kRollback, nullptr, nullptr, nullptr);
    throw;
  }
  if (pooledReads_ && inWalMode(db)) {
    checkpointer_ = std::make_unique<Connection>(path_, SQLITE_OPEN_READWRITE);
    // Commits no longer sync the WAL themselves (their callers do, after the commit); SQLite
    // still syncs the WAL's header when it starts the file over, and both files around a
    // checkpoint.
    db.execute("PRAGMA synchronous=NORMAL");
    // Replaces SQLite's automatic checkpoint on the writer.
    sqlite3_wal_hook(
        db.handle(),
        [](void* store, sqlite3*, const char*, int frames) {
          static_cast<SqliteStore*>(store)->walFrames_ = frames;
          return SQLITE_OK;
        },
        this);
    // The writer keeps the database open as long as this store lives, so SQLite never deletes
    // this file meanwhile (it does when the last connection closes) and the descriptors stay
    // on the live WAL. No two syncs under way share one: the kernel reports a failed
    // write-back once to every open file, but to only one of the syncs that share one.
    const char* wal = sqlite3_filename_wal(sqlite3_db_filename(db.handle(), "main"));
    for (int i = 0; i < kWalFiles; ++i) {
      const int file = ::open(wal, O_RDONLY | O_CLOEXEC);
      if (file < 0) {
        const std::string why = std::strerror(errno);
        for (const int opened : walFiles_) ::close(opened);
        walFiles_.clear();
        throw std::runtime_error(std::string("cannot open the WAL ") + wal + ": " + why);
      }
      walFiles_.push_back(file);
    }
    idleWalFiles_ = walFiles_;
    checkpointThread_ = std::thread([this] { checkpointLoop(); });
  }
}

SqliteStore::~SqliteStore() {
  // Every change was committed and synced by its own callers before they returned.
  if (walFiles_.empty()) return;
  {
    const std::lock_guard lock(checkpointMutex_);
    checkpointStopping_ = true;
  }
  checkpointAsked_.notify_all();
  checkpointThread_.join();
  for (const int file : walFiles_) ::close(file);
}

int SqliteStore::schemaVersion() { return static_cast<int>(schemaMigrations(SqlDialect::Sqlite).size()); }

bool SqliteStore::write(const std::function<bool(Connection&)>& work,
                        std::optional<PlayerRecord>* changedPlayer) {
  if (syncFailed_) throwSyncFailed();
  WriteJob job(work, changedPlayer);
  bool leads = false;
  {
    const std::lock_guard lock(queueMutex_);
    queue_.push_back(&job);
    leads = !std::exchange(writing_, true);
  }
  // Another caller writes: it takes this change into its group, or frees the writer with this
  // change first in the queue. Then a caller that came meanwhile may have taken the writer
  // (and with it the queue): one that is running already writes sooner than one woken.
  while (!leads) {
    std::uint64_t toSync = 0;
    {
      std::unique_lock lock(job.mutex);
      job.finished.wait(lock, [&] { return job.done || job.mayLead || job.syncGroup != 0; });
      if (job.done) break;
      toSync = std::exchange(job.syncGroup, 0);
      job.mayLead = false;
    }
    if (toSync != 0) {
      makeDurable(toSync);
      break;
    }
    const std::lock_guard lock(queueMutex_);
    if (!writing_ && job.queued) leads = writing_ = true;
  }
  // The job is still queued, so it is in the group this caller leads.
  if (leads) lead(job);
  {
    std::unique_lock lock(job.mutex);
    job.finished.wait(lock, [&] { return job.done; });
  }
  if (job.failure) std::rethrow_exception(job.failure);
  return job.kept;
}

void SqliteStore::read(const std::function<void(Connection&)>& work) {
  if (pooledReads_) {
    {
      ReadLease lease(*this);
      work(*lease);
    }
    // What was read may include a commit whose sync is still under way.
    waitUntilDurable();
    return;
  }
  write([&](Connection& connection) {
    work(connection);
    return false;
  });
}

void SqliteStore::lead(WriteJob& own) {
  std::vector<WriteJob*> group;
  takeQueued(group);
  while (true) {
    commitGroup(group);
    if (walFiles_.empty()) {
      // The commit synced itself. The cache takes the group before the next one commits.
      rememberCommitted(group);
      freeWriter();
      wake(group);
      return;
    }
    // Another caller of the group, who may sync it while this one goes on writing.
    WriteJob* const helper = group.front() != &own ? group.front() : group.size() > 1 ? group[1] : nullptr;
    std::uint64_t handedOver = 0;
    {
      // Before the writer is freed, so that the groups stand here in commit order.
      const std::lock_guard lock(syncMutex_);
      unsynced_.push_back({std::move(group), groupsCommitting_.load()});
      handedOver = ++groupsHandedOver_;
    }
    checkpointWhenDue();
    // While changes wait, and this caller's own is not on disk yet, it goes on with them and a
    // caller of the group just committed syncs it: the writer then never waits for a caller to
    // wake up and take it.
    group = {};
    if (helper != nullptr && !answered(own) && takeQueued(group)) {
      // A sync made meanwhile (one a caller of an earlier group began late) may have covered
      // the group, and its callers may be gone. They are answered only after the group is
      // marked durable, which takes this lock: under it, a group not yet marked still has them.
      const std::lock_guard syncLock(syncMutex_);
      if (groupsSynced_ < handedOver) {
        const std::lock_guard lock(helper->mutex);
        helper->syncGroup = handedOver;
        helper->finished.notify_one();
      }
      continue;
    }
    freeWriter();
    makeDurable(handedOver);
    return;
  }
}

bool SqliteStore::answered(WriteJob& job) {
  const std::lock_guard lock(job.mutex);
  return job.done;
}

bool SqliteStore::takeQueued(std::vector<WriteJob*>& group) {
  const std::lock_guard lock(queueMutex_);
  bool took = false;
  while (!queue_.empty() && group.size() < kMostChangesPerGroup) {
    WriteJob* job = queue_.front();
    queue_.pop_front();
    job->queued = false;
    group.push_back(job);
    took = true;
  }
  return took;
}

void SqliteStore::freeWriter() {
  const std::lock_guard lock(queueMutex_);
  writing_ = false;
  if (queue_.empty()) return;
  // Under the queue's lock: no one can take the job meanwhile and answer it, ending it.
  WriteJob* first = queue_.front();
  const std::lock_guard jobLock(first->mutex);
  first->mayLead = true;
  first->finished.notify_one();
}

void SqliteStore::wake(const std::vector<WriteJob*>& group) {
  for (WriteJob* job : group) {
    // Notified under the lock: the caller cannot see `done` and leave, taking the job with
    // it, before the notification is over.
    const std::lock_guard lock(job->mutex);
    job->done = true;
    job->finished.notify_one();
  }
}

// Why an answer never rests on a change the disk may lose:
// - The writer commits with synchronous=NORMAL: the commit's WAL frames are written but not
//   synced. SQLite recovers a WAL up to its first frame whose checksum chain breaks, so after a
//   crash every commit whose frames all reached the disk is there, and a torn later one is
//   dropped whole. NORMAL still syncs the WAL header before a WAL started over is written,
//   so frames of an earlier round of the file are never taken for new ones.
// - The group's leader (or a caller of the group it asks, while it goes on writing) syncs the
//   WAL after the group's COMMIT returned, unless a sync that began after that is already under
//   way, and only then are its callers answered (and its players cached). A sync covers every group handed over before it began (each was handed
//   over after its COMMIT returned), whichever sync ends first; the next group's frames,
//   written while it runs, are not counted on. Groups are made durable in commit order (the
//   cache takes them in that order), and a group that read an earlier group's changes waits
//   for a sync that began after both commits.
// - Nothing is answered from memory alone: a process killed at any point has answered only
//   changes that a finished sync covered, and SQLite recovers the rest as above.
// - A checkpoint that copies frames into the database syncs the WAL first and the database
//   after, and the WAL is started over (its frames overwritten) only once all of it has been
//   copied that way. So while a sync here is pending, the frames it is for are either still in
//   the WAL or already on disk in the database: the sync, on the same file, covers the rest.
// - Readers see a commit as soon as it returned, before its sync: read() waits for the sync
//   of every group whose commit had begun when the read ended before it answers.
// - A failed sync leaves the disk's content unknown (the kernel may drop the pages and report
//   it once), so the group fails and the store writes and reads nothing more.
void SqliteStore::makeDurable(std::uint64_t handedOver) {
  std::unique_lock lock(syncMutex_);
  while (groupsSynced_ < handedOver) {
    // A sync under way that began after this group's commit covers it; with every descriptor
    // in use, the end of a sync frees one.
    if (groupsSyncing_ >= handedOver || idleWalFiles_.empty()) {
      synced_.wait(lock);
      continue;
    }
    const int walFile = idleWalFiles_.back();
    idleWalFiles_.pop_back();
    const std::uint64_t covering = groupsSyncing_ = groupsHandedOver_;
    lock.unlock();
    const bool onDisk = syncToDisk(walFile);
    lock.lock();
    idleWalFiles_.push_back(walFile);
    if (!onDisk) syncFailed_ = true;
    // A later sync that ended first may have made these groups durable already.
    std::deque<CommittedGroup> durable;
    if (covering > groupsSynced_) {
      const auto count = static_cast<std::ptrdiff_t>(covering - groupsSynced_);
      durable.assign(std::make_move_iterator(unsynced_.begin()), std::make_move_iterator(unsynced_.begin() + count));
      unsynced_.erase(unsynced_.begin(), unsynced_.begin() + count);
      groupsSynced_ = covering;
      groupsDurable_ = durable.back().number;
      if (syncFailed_) {
        const auto failure = std::make_exception_ptr(std::runtime_error("sqlite: the WAL could not be synced"));
        for (CommittedGroup& group : durable) {
          for (WriteJob* job : group.jobs) {
            if (!job->failure) job->failure = failure;
            job->kept = false;
          }
        }
      }
      // Under the lock, so that the cache takes the groups in commit order.
      for (const CommittedGroup& group : durable) rememberCommitted(group.jobs);
    }
    lock.unlock();
    synced_.notify_all();
    for (const CommittedGroup& group : durable) wake(group.jobs);
    lock.lock();
  }
}

void SqliteStore::waitUntilDurable() {
  if (walFiles_.empty()) return;
  const std::uint64_t begun = groupsCommitting_.load();
  if (groupsDurable_.load() < begun) {
    std::unique_lock lock(syncMutex_);
    synced_.wait(lock, [&] { return groupsDurable_.load() >= begun; });
  }
  if (syncFailed_) throwSyncFailed();
}

// Copying the WAL into the database syncs the database file, which takes milliseconds after
// a thousand frames; on its own thread and connection it holds no commit up.
void SqliteStore::checkpointLoop() {
  while (true) {
    {
      std::unique_lock lock(checkpointMutex_);
      checkpointAsked_.wait(lock, [this] { return checkpointStopping_ || checkpoint_ == Checkpoint::Asked; });
      if (checkpointStopping_) return;
      checkpoint_ = Checkpoint::Running;
    }
    // PASSIVE waits for no one. A checkpoint that fails or is cut short leaves the WAL as it
    // was, and the next one copies it.
    sqlite3_wal_checkpoint_v2(checkpointer_->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    const std::lock_guard lock(checkpointMutex_);
    checkpoint_ = Checkpoint::Done;
  }
}

void SqliteStore::checkpointWhenDue() {
  if (walFrames_ < kCheckpointFrames) return;
  Checkpoint state = Checkpoint::Idle;
  {
    const std::lock_guard lock(checkpointMutex_);
    state = checkpoint_;
    if (state == Checkpoint::Idle) checkpoint_ = Checkpoint::Asked;
    if (state == Checkpoint::Done) checkpoint_ = Checkpoint::Idle;
  }
  if (state == Checkpoint::Idle) checkpointAsked_.notify_one();
  if (state != Checkpoint::Done) return;
  // The checkpointer copied the frames there were when it began; a WAL written without pause
  // would never be copied whole that way, and only a WAL copied whole is started over. The
  // frames since are few, so the writer copies them itself, and its next commit starts the
  // WAL over.
  sqlite3_wal_checkpoint_v2(writer_->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void SqliteStore::commitGroup(std::vector<WriteJob*>& group) {
  Connection& db = *writer_;
  try {
    db.run(kBegin);
    bool diskFailed = false;
    // Changes that came while the group ran join it: they need neither a writer woken for
    // them nor a commit of their own.
    for (std::size_t next = 0; next < group.size() || takeQueued(group); ++next) {
      WriteJob* job = group[next];
      db.run(kSavepoint);
      try {
        job->kept = job->work(db);
      } catch (...) {
        job->failure = std::current_exception();
        job->kept = false;
        diskFailed = diskFailed || diskFailedNow();
      }
      // Some failures (a full disk, an I/O error) roll the whole transaction back, taking
      // the changes of this group that ran before with it.
      if (db.outsideTransaction()) throw std::runtime_error("sqlite: the transaction was rolled back");
      if (!job->kept) db.run(kRollbackToSavepoint);
      db.run(kRelease);
    }
    ++groupsCommitting_;  // before readers can see the commit
    db.run(kCommit);
    writeFailing_ = diskFailed;
  } catch (...) {
    writeFailing_ = true;
    // Nothing of the group was written, so no change of it may be answered as done.
    if (!db.outsideTransaction()) sqlite3_exec(db.handle(), kRollback, nullptr, nullptr, nullptr);
    const std::exception_ptr failure = std::current_exception();
    for (WriteJob* job : group) {
      if (!job->failure) job->failure = failure;
      job->kept = false;
    }
  }
}

void SqliteStore::rememberCommitted(const std::vector<WriteJob*>& group) {
  const std::lock_guard lock(cacheMutex_);
  bool changed = false;
  for (const WriteJob* job : group) {
    if (!job->kept || job->changedPlayer == nullptr || !*job->changedPlayer) continue;
    PlayerRecord& player = **job->changedPlayer;
    std::string custno = player.custno;
    if (cachedPlayers_.size() >= kMostCachedPlayers && cachedPlayers_.count(custno) == 0) cachedPlayers_.clear();
    cachedPlayers_.insert_or_assign(std::move(custno), std::move(player));
    changed = true;
  }
  if (changed) ++cacheGeneration_;
}

std::optional<std::string> SqliteStore::customerOfDevice(const std::string& deviceId) {
  std::optional<std::string> custno;
  read([&](Connection& db) {
    Statement& find = db.prepared("SELECT custno FROM players WHERE device_id = ?1");
    ResetOnExit done{find};
    find.bind(1, deviceId);
    if (find.step()) custno = find.text(0);
  });
  return custno;
}

SqliteStore::Created SqliteStore::createPlayer(PlayerRecord fresh, std::int64_t now,
                                               const std::function<std::string()>& newCustomerNumber) {
  Created created{"", false};
  std::optional<PlayerRecord> stored;
  const auto insert = [&](Connection& db) {
    Statement& findDevice = db.prepared("SELECT custno FROM players WHERE device_id = ?1");
    {
      ResetOnExit done{findDevice};
      findDevice.bind(1, fresh.deviceId);
      if (findDevice.step()) {
        created = {findDevice.text(0), false};
        return false;
      }
    }
    Statement& taken = db.prepared("SELECT 1 FROM players WHERE custno = ?1");
    bool numberFree = false;
    for (int attempt = 0; attempt < kCustomerNumberAttempts && !numberFree; ++attempt) {
      fresh.custno = newCustomerNumber();
      ResetOnExit done{taken};
      taken.bind(1, fresh.custno);
      numberFree = !taken.step();
    }
    if (!numberFree) throw NoFreeCustomerNumber();
    db.prepared(
          "INSERT INTO players (custno, device_id, nick, level, exp, gold, ruby, best, best_at, volume1, volume2, "
          "volume3, item, flower, key_hash, day_credited_at, save_seq, created_at, updated_at) "
          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?18)")
        .bind(1, fresh.custno)
        .bind(2, fresh.deviceId)
        .bindChangeable(3, fresh)
        .bind(18, now)
        .run();
    created = {fresh.custno, true};
    stored = fresh;
    return true;
  };
  write(insert, &stored);
  return created;
}

std::optional<PlayerRecord> SqliteStore::loadPlayer(const std::string& custno) {
  std::uint64_t generation = 0;
  {
    // A shared lock lets many look-ups run at once; only storing into the cache needs it
    // exclusively.
    const std::shared_lock lock(cacheMutex_);
    const auto cached = cachedPlayers_.find(custno);
    if (cached != cachedPlayers_.end()) return cached->second;
    // Read under the same lock as the failed look-up, so no commit can slip in between the two
    // unnoticed.
    generation = cacheGeneration_;
  }
  std::optional<PlayerRecord> record;
  read([&](Connection& db) { record = db.readPlayer(custno); });
  // An unknown number is not remembered, so each request for it reads the database again.
  if (!record) return record;
  // A commit since the look-up may have changed the player after this read's snapshot:
  // then the read is answered but not remembered.
  const std::lock_guard lock(cacheMutex_);
  // If the number was 7 at the look-up and a commit has made it 8, the record may be the older one
  // and stays out. A full cache is left as it is, since only commits clear it.
  if (cacheGeneration_ == generation && cachedPlayers_.size() < kMostCachedPlayers) {
    cachedPlayers_.emplace(custno, *record);
  }
  return record;
}

UpdateOutcome SqliteStore::updatePlayer(const std::string& custno, std::int64_t now,
                                        const std::function<bool(PlayerTransaction&)>& change) {
  UpdateOutcome outcome = UpdateOutcome::NoSuchPlayer;
  std::optional<PlayerRecord> stored;
  const auto update = [&](Connection& db) {
    auto record = db.readPlayer(custno);
    if (!record) return false;
    std::string deviceId = record->deviceId;
    const std::int64_t best = record->best;
    const std::int64_t bestAt = record->bestAt;
    Transaction transaction(db, std::move(*record), now);
    if (!change(transaction)) {
      outcome = UpdateOutcome::Refused;
      return false;
    }
    const PlayerRecord& changed = transaction.player();
    // SQLite rewrites the entry of every index a column set belongs to, even when the value
    // stays; most changes leave the best day alone, and then the ranking's index (a page to
    // write and sync) is not touched. ?7 and ?8 are bound either way.
    const bool bestChanged = changed.best != best || changed.bestAt != bestAt;
    db.prepared(bestChanged ? "UPDATE players SET nick = ?2, level = ?3, exp = ?4, gold = ?5, ruby = ?6, best = ?7, "
                              "best_at = ?8, volume1 = ?9, volume2 = ?10, volume3 = ?11, item = ?12, flower = ?13, "
                              "key_hash = ?14, day_credited_at = ?15, save_seq = ?16, updated_at = ?17 WHERE custno = ?1"
                            : "UPDATE players SET nick = ?2, level = ?3, exp = ?4, gold = ?5, ruby = ?6, "
                              "volume1 = ?9, volume2 = ?10, volume3 = ?11, item = ?12, flower = ?13, "
                              "key_hash = ?14, day_credited_at = ?15, save_seq = ?16, updated_at = ?17 WHERE custno = ?1")
        .bind(1, custno)
        .bindChangeable(2, changed)
        .bind(17, now)
        .run();
    // The row as it now stands: its number and device are never rewritten.
    stored = changed;
    stored->custno = custno;
    stored->deviceId = std::move(deviceId);
    outcome = UpdateOutcome::Committed;
    return true;
  };
  write(update, &stored);
  return outcome;
}

RankPage SqliteStore::ranking(RankBoard board, std::int64_t weekStart, int offset, int limit,
                              const std::string& custno) {
  RankPage page;
  read([&](Connection& db) {
    const bool week = board == RankBoard::Week;
    // One snapshot for the list and the player's own rank. On the writer (an in-memory
    // database) the group's transaction already is that snapshot.
    const bool ownSnapshot = db.outsideTransaction();
    // A plain BEGIN takes no write lock; the snapshot is fixed by the first SELECT after it.
    if (ownSnapshot) db.run("BEGIN");
    try {
      // The condition ?1 = ?1 is always true for a bound week. It is there so that both boards
      // have the same parameter numbers and one bind call serves either.
      Statement& list = week ? db.prepared(
                                   "SELECT p.custno, p.nick, w.score, p.level, p.item, p.flower FROM week_scores w "
                                   "JOIN players p ON p.custno = w.custno WHERE w.week_start = ?1 AND w.score > 0 "
                                   "ORDER BY w.score DESC, w.reached_at, w.custno LIMIT ?2 OFFSET ?3")
                             : db.prepared(
                                   "SELECT custno, nick, best, level, item, flower FROM players WHERE best > 0 "
                                   "AND ?1 = ?1 ORDER BY best DESC, best_at, custno LIMIT ?2 OFFSET ?3");
      {
        ResetOnExit done{list};
        list.bind(1, weekStart).bind(2, limit).bind(3, offset);
        while (list.step()) {
          page.entries.push_back({list.text(0), list.text(1), list.integer(2), static_cast<int>(list.integer(3)),
                                  list.text(4), list.text(5)});
        }
      }
      // Looked up apart from the list, because the player may stand outside the requested page.
      // Without a score above 0 the player has no rank, and ownScore and ownRank stay as RankPage
      // starts them.
      Statement& own =
          week ? db.prepared(
                     "SELECT score, reached_at FROM week_scores WHERE week_start = ?1 AND custno = ?2 AND score > 0")
               : db.prepared("SELECT best, best_at FROM players WHERE ?1 = ?1 AND custno = ?2 AND best > 0");
      std::int64_t ownReachedAt = 0;
      bool listed = false;
      {
        ResetOnExit done{own};
        own.bind(1, weekStart).bind(2, custno);
        listed = own.step();
        if (listed) {
          page.ownScore = own.integer(0);
          ownReachedAt = own.integer(1);
        }
      }
      if (listed) {
        // Counts the players ahead by the same order as the list: higher score, then earlier time,
        // then smaller number. With 900, 700 at time 10 and 700 at time 20, the last has 2 ahead
        // and gets rank 3. A change to one order needs the same change in the other.
        Statement& ahead = week ? db.prepared(
                                      "SELECT COUNT(*) FROM week_scores WHERE week_start = ?1 AND (score > ?2 OR "
                                      "(score = ?2 AND (reached_at < ?3 OR (reached_at = ?3 AND custno < ?4))))")
                                : db.prepared(
                                      "SELECT COUNT(*) FROM players WHERE ?1 = ?1 AND (best > ?2 OR "
                                      "(best = ?2 AND (best_at < ?3 OR (best_at = ?3 AND custno < ?4))))");
        ResetOnExit done{ahead};
        ahead.bind(1, weekStart).bind(2, page.ownScore).bind(3, ownReachedAt).bind(4, custno);
        ahead.step();
        page.ownRank = ahead.integer(0) + 1;
      }
      if (ownSnapshot) db.run(kCommit);
    } catch (...) {
      // Ends only a transaction opened here. On the writer it belongs to commitGroup, which still
      // has other jobs in it.
      if (ownSnapshot && !db.outsideTransaction()) sqlite3_exec(db.handle(), kRollback, nullptr, nullptr, nullptr);
      throw;
    }
  });
  return page;
}

std::vector<LedgerEntry> SqliteStore::ledgerOf(const std::string& custno) {
  std::vector<LedgerEntry> entries;
  read([&](Connection& db) {
    Statement& list =
        db.prepared("SELECT action, currency, amount, balance_after FROM ledger WHERE custno = ?1 ORDER BY id");
    ResetOnExit done{list};
    list.bind(1, custno);
    while (list.step()) entries.push_back({list.text(0), list.text(1), list.integer(2), list.integer(3)});
  });
  return entries;
}

void SqliteStore::logActivity(const ActivityRecord& record, std::int64_t now) {
  // The caller waits for the commit here as well, so a returned call means the row is stored.
  write([&](Connection& db) {
    db.prepared("INSERT INTO activity (at, kind, subject, detail) VALUES (?1, ?2, ?3, ?4)")
        .bind(1, now)
        .bind(2, record.kind)
        .bind(3, record.subject)
        .bind(4, record.detail)
        .run();
    return true;
  });
}

void SqliteStore::savePushRegistration(const std::string& registrationId, const std::string& lang, bool active,
                                       std::int64_t now) {
  write([&](Connection& db) {
    // A known registration is overwritten and not added twice; its language, state and time all
    // follow the latest call.
    db.prepared(
          "INSERT INTO push_registrations (registration_id, lang, active, updated_at) VALUES (?1, ?2, ?3, ?4) "
          "ON CONFLICT (registration_id) DO UPDATE SET lang = excluded.lang, active = excluded.active, "
          "updated_at = excluded.updated_at")
        .bind(1, registrationId)
        .bind(2, lang)
        .bind(3, active ? 1 : 0)
        .bind(4, now)
        .run();
    return true;
  });
}

bool SqliteStore::healthy() noexcept {
  try {
    bool answers = false;
    read([&](Connection& db) {
      Statement& probe = db.prepared("SELECT COUNT(*) FROM schema_version");
      ResetOnExit done{probe};
      // The constructor leaves exactly one row in this table, so any other count means that the
      // database is not as it should be.
      answers = probe.step() && probe.integer(0) == 1;
    });
    return answers;
  } catch (...) {
    // Turns any failure, from opening a connection to reading the row, into a plain no, as
    // noexcept requires.
    return false;
  }
}

bool SqliteStore::writable() noexcept {
  if (syncFailed_) return false;
  if (!writeFailing_) return true;
  // Try again: a disk with room again takes the next commit.
  try {
    write([](Connection& db) {
      // A row changed and changed back: SQLite writes nothing for a row set to itself.
      db.execute("UPDATE schema_version SET version = version + 1; UPDATE schema_version SET version = version - 1");
      return true;
    });
  } catch (...) {
  }
  return !writeFailing_;
}

void SqliteStore::backupTo(const std::string& targetPath) {
  sqlite3* target = nullptr;
  if (sqlite3_open(targetPath.c_str(), &target) != SQLITE_OK) {
    // The handle has to be closed after a failed open too.
    sqlite3_close(target);
    throw std::runtime_error("cannot open backup target " + targetPath);
  }
  // Starts as an error, so that success is reported only when the copy step itself says so.
  int result = SQLITE_ERROR;
  try {
    read([&](Connection& db) {
      sqlite3_backup* backup = sqlite3_backup_init(target, "main", db.handle(), "main");
      // One step copies every page under one read snapshot.
      result = backup != nullptr ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
      sqlite3_backup_finish(backup);
    });
  } catch (...) {
    sqlite3_close(target);
    throw;
  }
  // The backup leaves its error in the target connection, so the message is copied before that is
  // closed.
  const std::string message = sqlite3_errmsg(target);
  sqlite3_close(target);
  // Only SQLITE_DONE means that all pages were copied; a busy or locked database counts as a
  // failure as well.
  if (result != SQLITE_DONE) throw std::runtime_error("backup failed: " + message);
}

}  // namespace petalia::server

// ---- For the operator's console ----

namespace petalia::server {

std::vector<PlayerRecord> SqliteStore::playersByNick(const std::string& nick, int limit) {
  std::vector<PlayerRecord> players;
  read([&](Connection& db) {
    // The numbers are collected first and the list statement is reset before the full records are
    // read with another statement.
    std::vector<std::string> found;
    {
      Statement& list = db.prepared("SELECT custno FROM players WHERE nick = ?1 ORDER BY custno LIMIT ?2");
      ResetOnExit done{list};
      list.bind(1, nick).bind(2, limit);
      while (list.step()) found.push_back(list.text(0));
    }
    for (const std::string& custno : found) {
      // A number whose row is not found is skipped.
      if (auto player = db.readPlayer(custno)) players.push_back(std::move(*player));
    }
  });
  return players;
}

std::vector<Store::LedgerRow> SqliteStore::recentLedger(const std::string& custno, int limit) {
  std::vector<LedgerRow> rows;
  read([&](Connection& db) {
    // Sorted from newest to oldest, the reverse of ledgerOf, so the limit keeps the latest
    // entries.
    Statement& list = db.prepared(
        "SELECT id, at, action, currency, amount, balance_after FROM ledger WHERE custno = ?1 "
        "ORDER BY id DESC LIMIT ?2");
    ResetOnExit done{list};
    list.bind(1, custno).bind(2, limit);
    while (list.step()) {
      rows.push_back({list.integer(0), list.integer(1),
                      {list.text(2), list.text(3), list.integer(4), list.integer(5)}});
    }
  });
  return rows;
}

}  // namespace petalia::server
