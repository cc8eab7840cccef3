#include "server/SqliteStore.h"

#include <sqlite3.h>

#include <array>
#include <stdexcept>

namespace petalia::server {
namespace {

// Each migration moves the schema one version up; applied in order inside one transaction.
constexpr std::array<const char*, 1> kMigrations{R"sql(
CREATE TABLE players (
  custno TEXT PRIMARY KEY,
  device_id TEXT NOT NULL UNIQUE,
  nick TEXT NOT NULL DEFAULT '',
  level INTEGER NOT NULL,
  exp INTEGER NOT NULL,
  gold INTEGER NOT NULL CHECK (gold >= 0),
  ruby INTEGER NOT NULL CHECK (ruby >= 0),
  best INTEGER NOT NULL DEFAULT 0,
  best_at INTEGER NOT NULL DEFAULT 0,
  volume1 INTEGER NOT NULL,
  volume2 INTEGER NOT NULL,
  volume3 INTEGER NOT NULL,
  item TEXT NOT NULL,
  flower TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX players_by_best ON players (best DESC, best_at, custno);
CREATE TABLE ledger (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  custno TEXT NOT NULL,
  action TEXT NOT NULL,
  currency TEXT NOT NULL,
  amount INTEGER NOT NULL,
  balance_after INTEGER NOT NULL CHECK (balance_after >= 0),
  at INTEGER NOT NULL
);
CREATE INDEX ledger_by_player ON ledger (custno, id);
CREATE TABLE claims (
  custno TEXT NOT NULL,
  claim_key TEXT NOT NULL,
  at INTEGER NOT NULL,
  PRIMARY KEY (custno, claim_key)
);
CREATE TABLE week_scores (
  week_start INTEGER NOT NULL,
  custno TEXT NOT NULL,
  score INTEGER NOT NULL,
  reached_at INTEGER NOT NULL,
  PRIMARY KEY (week_start, custno)
);
CREATE INDEX week_scores_by_rank ON week_scores (week_start, score DESC, reached_at, custno);
CREATE TABLE activity (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  at INTEGER NOT NULL,
  kind TEXT NOT NULL,
  subject TEXT NOT NULL,
  detail TEXT NOT NULL
);
CREATE TABLE push_registrations (
  registration_id TEXT PRIMARY KEY,
  lang TEXT NOT NULL,
  active INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
)sql"};

constexpr const char* kPlayerColumns =
    "custno, device_id, nick, level, exp, gold, ruby, best, best_at, volume1, volume2, volume3, item, flower";

}  // namespace

// A prepared statement, reset after each use so that its locks are released.
class SqliteStore::Statement {
 public:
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
  /// Steps once: true when a row is there.
  bool step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    const std::string message = sqlite3_errmsg(db_);
    reset();
    throw std::runtime_error("sqlite step: " + message);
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

class SqliteStore::Transaction final : public PlayerTransaction {
 public:
  Transaction(SqliteStore& store, PlayerRecord record, std::int64_t now)
      : store_(store), record_(std::move(record)), now_(now) {}
  PlayerRecord& player() override { return record_; }
  bool claimOnce(const std::string& key) override {
    return store_.prepared("INSERT OR IGNORE INTO claims (custno, claim_key, at) VALUES (?1, ?2, ?3)")
               .bind(1, record_.custno)
               .bind(2, key)
               .bind(3, now_)
               .run() == 1;
  }
  void recordWeekScore(std::int64_t weekStart, std::int64_t score, std::int64_t reachedAt) override {
    store_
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
    store_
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
  SqliteStore& store_;
  PlayerRecord record_;
  std::int64_t now_;
};

SqliteStore::SqliteStore(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("cannot open " + path + ": " + message);
  }
  try {
    sqlite3_busy_timeout(db_, 5000);
    execute("PRAGMA journal_mode=WAL");
    execute("PRAGMA synchronous=FULL");
    execute("PRAGMA foreign_keys=ON");
    migrate();
  } catch (...) {
    statements_.clear();
    sqlite3_close(db_);
    throw;
  }
}

SqliteStore::~SqliteStore() {
  statements_.clear();
  sqlite3_close(db_);
}

int SqliteStore::schemaVersion() { return static_cast<int>(kMigrations.size()); }

void SqliteStore::execute(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string text = message != nullptr ? message : "unknown error";
    sqlite3_free(message);
    throw std::runtime_error(std::string("sqlite: ") + text);
  }
}

SqliteStore::Statement& SqliteStore::prepared(const char* sql) {
  auto& slot = statements_[sql];
  if (!slot) slot = std::make_unique<Statement>(db_, sql);
  return *slot;
}

void SqliteStore::migrate() {
  execute("BEGIN IMMEDIATE");
  try {
    execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    Statement read(db_, "SELECT version FROM schema_version");
    int version = read.step() ? static_cast<int>(read.integer(0)) : -1;
    read.reset();
    if (version < 0) {
      execute("INSERT INTO schema_version (version) VALUES (0)");
      version = 0;
    }
    if (version > schemaVersion()) throw std::runtime_error("database schema is newer than this server");
    for (int step = version; step < schemaVersion(); ++step) execute(kMigrations[static_cast<std::size_t>(step)]);
    Statement write(db_, "UPDATE schema_version SET version = ?1");
    write.bind(1, schemaVersion()).run();
    execute("COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

std::optional<std::string> SqliteStore::customerOfDevice(const std::string& deviceId) {
  const std::lock_guard lock(mutex_);
  Statement& find = prepared("SELECT custno FROM players WHERE device_id = ?1");
  ResetOnExit done{find};
  find.bind(1, deviceId);
  if (!find.step()) return std::nullopt;
  return find.text(0);
}

SqliteStore::Created SqliteStore::createPlayer(PlayerRecord fresh, std::int64_t now,
                                               const std::function<std::string()>& newCustomerNumber) {
  const std::lock_guard lock(mutex_);
  execute("BEGIN IMMEDIATE");
  try {
    Statement& findDevice = prepared("SELECT custno FROM players WHERE device_id = ?1");
    findDevice.bind(1, fresh.deviceId);
    if (findDevice.step()) {
      Created existing{findDevice.text(0), false};
      findDevice.reset();
      execute("COMMIT");
      return existing;
    }
    findDevice.reset();
    Statement& taken = prepared("SELECT 1 FROM players WHERE custno = ?1");
    while (true) {
      fresh.custno = newCustomerNumber();
      taken.bind(1, fresh.custno);
      const bool inUse = taken.step();
      taken.reset();
      if (!inUse) break;
    }
    prepared(
        "INSERT INTO players (custno, device_id, nick, level, exp, gold, ruby, best, best_at, volume1, volume2, "
        "volume3, item, flower, created_at, updated_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?15)")
        .bind(1, fresh.custno)
        .bind(2, fresh.deviceId)
        .bind(3, fresh.nick)
        .bind(4, fresh.level)
        .bind(5, fresh.exp)
        .bind(6, fresh.gold)
        .bind(7, fresh.ruby)
        .bind(8, fresh.best)
        .bind(9, fresh.bestAt)
        .bind(10, fresh.volume1)
        .bind(11, fresh.volume2)
        .bind(12, fresh.volume3)
        .bind(13, fresh.item)
        .bind(14, fresh.flower)
        .bind(15, now)
        .run();
    execute("COMMIT");
    return {fresh.custno, true};
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

std::optional<PlayerRecord> SqliteStore::readPlayer(const std::string& custno) {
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
  return record;
}

std::optional<PlayerRecord> SqliteStore::loadPlayer(const std::string& custno) {
  const std::lock_guard lock(mutex_);
  return readPlayer(custno);
}

UpdateOutcome SqliteStore::updatePlayer(const std::string& custno, std::int64_t now,
                                        const std::function<bool(PlayerTransaction&)>& change) {
  const std::lock_guard lock(mutex_);
  execute("BEGIN IMMEDIATE");
  try {
    auto record = readPlayer(custno);
    if (!record) {
      execute("ROLLBACK");
      return UpdateOutcome::NoSuchPlayer;
    }
    Transaction transaction(*this, std::move(*record), now);
    if (!change(transaction)) {
      execute("ROLLBACK");
      return UpdateOutcome::Refused;
    }
    const PlayerRecord& changed = transaction.player();
    prepared(
        "UPDATE players SET nick = ?2, level = ?3, exp = ?4, gold = ?5, ruby = ?6, best = ?7, best_at = ?8, "
        "volume1 = ?9, volume2 = ?10, volume3 = ?11, item = ?12, flower = ?13, updated_at = ?14 WHERE custno = ?1")
        .bind(1, custno)
        .bind(2, changed.nick)
        .bind(3, changed.level)
        .bind(4, changed.exp)
        .bind(5, changed.gold)
        .bind(6, changed.ruby)
        .bind(7, changed.best)
        .bind(8, changed.bestAt)
        .bind(9, changed.volume1)
        .bind(10, changed.volume2)
        .bind(11, changed.volume3)
        .bind(12, changed.item)
        .bind(13, changed.flower)
        .bind(14, now)
        .run();
    execute("COMMIT");
    return UpdateOutcome::Committed;
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

RankPage SqliteStore::ranking(RankBoard board, std::int64_t weekStart, int offset, int limit,
                              const std::string& custno) {
  const std::lock_guard lock(mutex_);
  const bool week = board == RankBoard::Week;
  RankPage page;
  Statement& list = week ? prepared(
                               "SELECT p.custno, p.nick, w.score, p.level, p.item, p.flower FROM week_scores w "
                               "JOIN players p ON p.custno = w.custno WHERE w.week_start = ?1 AND w.score > 0 "
                               "ORDER BY w.score DESC, w.reached_at, w.custno LIMIT ?2 OFFSET ?3")
                         : prepared(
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
  Statement& own = week ? prepared(
                              "SELECT score, reached_at FROM week_scores WHERE week_start = ?1 AND custno = ?2 "
                              "AND score > 0")
                        : prepared("SELECT best, best_at FROM players WHERE ?1 = ?1 AND custno = ?2 AND best > 0");
  std::int64_t ownReachedAt = 0;
  {
    ResetOnExit done{own};
    own.bind(1, weekStart).bind(2, custno);
    if (!own.step()) return page;
    page.ownScore = own.integer(0);
    ownReachedAt = own.integer(1);
  }
  Statement& ahead = week ? prepared(
                                "SELECT COUNT(*) FROM week_scores WHERE week_start = ?1 AND (score > ?2 OR "
                                "(score = ?2 AND (reached_at < ?3 OR (reached_at = ?3 AND custno < ?4))))")
                          : prepared(
                                "SELECT COUNT(*) FROM players WHERE ?1 = ?1 AND (best > ?2 OR "
                                "(best = ?2 AND (best_at < ?3 OR (best_at = ?3 AND custno < ?4))))");
  ResetOnExit done{ahead};
  ahead.bind(1, weekStart).bind(2, page.ownScore).bind(3, ownReachedAt).bind(4, custno);
  ahead.step();
  page.ownRank = ahead.integer(0) + 1;
  return page;
}

std::vector<LedgerEntry> SqliteStore::ledgerOf(const std::string& custno) {
  const std::lock_guard lock(mutex_);
  Statement& read =
      prepared("SELECT action, currency, amount, balance_after FROM ledger WHERE custno = ?1 ORDER BY id");
  ResetOnExit done{read};
  read.bind(1, custno);
  std::vector<LedgerEntry> entries;
  while (read.step()) entries.push_back({read.text(0), read.text(1), read.integer(2), read.integer(3)});
  return entries;
}

void SqliteStore::logActivity(const ActivityRecord& record, std::int64_t now) {
  const std::lock_guard lock(mutex_);
  prepared("INSERT INTO activity (at, kind, subject, detail) VALUES (?1, ?2, ?3, ?4)")
      .bind(1, now)
      .bind(2, record.kind)
      .bind(3, record.subject)
      .bind(4, record.detail)
      .run();
}

void SqliteStore::savePushRegistration(const std::string& registrationId, const std::string& lang, bool active,
                                       std::int64_t now) {
  const std::lock_guard lock(mutex_);
  prepared(
      "INSERT INTO push_registrations (registration_id, lang, active, updated_at) VALUES (?1, ?2, ?3, ?4) "
      "ON CONFLICT (registration_id) DO UPDATE SET lang = excluded.lang, active = excluded.active, "
      "updated_at = excluded.updated_at")
      .bind(1, registrationId)
      .bind(2, lang)
      .bind(3, active ? 1 : 0)
      .bind(4, now)
      .run();
}

bool SqliteStore::healthy() noexcept {
  try {
    const std::lock_guard lock(mutex_);
    Statement& probe = prepared("SELECT COUNT(*) FROM schema_version");
    ResetOnExit done{probe};
    return probe.step() && probe.integer(0) == 1;
  } catch (...) {
    return false;
  }
}

void SqliteStore::backupTo(const std::string& targetPath) {
  sqlite3* target = nullptr;
  if (sqlite3_open(targetPath.c_str(), &target) != SQLITE_OK) {
    sqlite3_close(target);
    throw std::runtime_error("cannot open backup target " + targetPath);
  }
  const std::lock_guard lock(mutex_);
  sqlite3_backup* backup = sqlite3_backup_init(target, "main", db_, "main");
  const int result = backup != nullptr ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
  sqlite3_backup_finish(backup);
  const std::string message = sqlite3_errmsg(target);
  sqlite3_close(target);
  if (result != SQLITE_DONE) throw std::runtime_error("backup failed: " + message);
}

}  // namespace petalia::server
