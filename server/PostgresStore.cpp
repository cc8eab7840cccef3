#include "server/PostgresStore.h"

#include "server/Schema.h"

#include <pqxx/pqxx>

#include <array>
#include <stdexcept>

namespace petalia::server {
namespace {

constexpr const char* kTables[] = {"players", "ledger", "claims", "week_scores", "activity", "push_registrations",
                                   "schema_version"};

// Every statement the store runs, prepared on each pooled connection.
const std::array<std::pair<const char*, const char*>, 18> kStatements{{
    {"ledger_of", "SELECT action, currency, amount, balance_after FROM ledger WHERE custno = $1 ORDER BY id"},
    {"device", "SELECT custno FROM players WHERE device_id = $1"},
    {"custno_taken", "SELECT 1 FROM players WHERE custno = $1"},
    {"insert_player",
     "INSERT INTO players (custno, device_id, nick, level, exp, gold, ruby, best, best_at, volume1, volume2, "
     "volume3, item, flower, key_hash, day_credited_at, save_seq, created_at, updated_at) VALUES ($1, $2, $3, "
     "$4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18, $18) ON CONFLICT DO NOTHING"},
    {"load",
     "SELECT custno, device_id, nick, level, exp, gold, ruby, best, best_at, volume1, volume2, volume3, item, "
     "flower, key_hash, day_credited_at, save_seq FROM players WHERE custno = $1"},
    {"load_for_update",
     "SELECT custno, device_id, nick, level, exp, gold, ruby, best, best_at, volume1, volume2, volume3, item, "
     "flower, key_hash, day_credited_at, save_seq FROM players WHERE custno = $1 FOR UPDATE"},
    {"update_player",
     "UPDATE players SET nick = $2, level = $3, exp = $4, gold = $5, ruby = $6, best = $7, best_at = $8, "
     "volume1 = $9, volume2 = $10, volume3 = $11, item = $12, flower = $13, key_hash = $14, day_credited_at = $15, "
     "save_seq = $16, updated_at = $17 WHERE custno = $1"},
    {"claim", "INSERT INTO claims (custno, claim_key, at) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING"},
    {"week_score",
     "INSERT INTO week_scores (week_start, custno, score, reached_at) VALUES ($1, $2, $3, $4) "
     "ON CONFLICT (week_start, custno) DO UPDATE SET score = excluded.score, reached_at = excluded.reached_at "
     "WHERE excluded.score > week_scores.score"},
    {"ledger",
     "INSERT INTO ledger (custno, action, currency, amount, balance_after, at) VALUES ($1, $2, $3, $4, $5, $6)"},
    {"rank_week",
     "SELECT p.custno, p.nick, w.score, p.level, p.item, p.flower FROM week_scores w JOIN players p "
     "ON p.custno = w.custno WHERE w.week_start = $1 AND w.score > 0 "
     "ORDER BY w.score DESC, w.reached_at, w.custno LIMIT $2 OFFSET $3"},
    {"rank_total",
     "SELECT custno, nick, best, level, item, flower FROM players WHERE best > 0 "
     "ORDER BY best DESC, best_at, custno LIMIT $1 OFFSET $2"},
    {"own_week", "SELECT score, reached_at FROM week_scores WHERE week_start = $1 AND custno = $2 AND score > 0"},
    {"own_total", "SELECT best, best_at FROM players WHERE custno = $1 AND best > 0"},
    {"ahead_week",
     "SELECT COUNT(*) FROM week_scores WHERE week_start = $1 AND (score > $2 OR (score = $2 AND "
     "(reached_at < $3 OR (reached_at = $3 AND custno < $4))))"},
    {"ahead_total",
     "SELECT COUNT(*) FROM players WHERE best > $1 OR (best = $1 AND (best_at < $2 OR (best_at = $2 AND "
     "custno < $3)))"},
    {"activity", "INSERT INTO activity (at, kind, subject, detail) VALUES ($1, $2, $3, $4)"},
    {"push",
     "INSERT INTO push_registrations (registration_id, lang, active, updated_at) VALUES ($1, $2, $3, $4) "
     "ON CONFLICT (registration_id) DO UPDATE SET lang = excluded.lang, active = excluded.active, "
     "updated_at = excluded.updated_at"},
}};

// The console's statements, kept apart from the game's.
const std::array<std::pair<const char*, const char*>, 2> kConsoleStatements{{
    {"console_by_nick",
     "SELECT custno, device_id, nick, level, exp, gold, ruby, best, best_at, volume1, volume2, volume3, item, "
     "flower, key_hash, day_credited_at, save_seq FROM players WHERE nick = $1 ORDER BY custno LIMIT $2"},
    {"console_recent_ledger",
     "SELECT id, at, action, currency, amount, balance_after FROM ledger WHERE custno = $1 ORDER BY id DESC "
     "LIMIT $2"},
}};

PlayerRecord recordFromRow(const pqxx::row& row) {
  PlayerRecord record;
  record.custno = row[0].as<std::string>();
  record.deviceId = row[1].as<std::string>();
  record.nick = row[2].as<std::string>();
  record.level = row[3].as<int>();
  record.exp = row[4].as<std::int64_t>();
  record.gold = row[5].as<std::int64_t>();
  record.ruby = row[6].as<std::int64_t>();
  record.best = row[7].as<std::int64_t>();
  record.bestAt = row[8].as<std::int64_t>();
  record.volume1 = row[9].as<int>();
  record.volume2 = row[10].as<int>();
  record.volume3 = row[11].as<int>();
  record.item = row[12].as<std::string>();
  record.flower = row[13].as<std::string>();
  record.keyHash = row[14].as<std::string>();
  record.dayCreditedAt = row[15].as<std::int64_t>();
  record.saveSeq = row[16].as<std::int64_t>();
  return record;
}

void migrate(pqxx::connection_base& connection) {
  pqxx::work work(connection);
  // Servers starting together must not migrate at the same time.
  work.exec("SELECT pg_advisory_xact_lock(7211)");
  work.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
  const pqxx::result rows = work.exec("SELECT version FROM schema_version");
  int version = 0;
  if (rows.empty()) {
    work.exec("INSERT INTO schema_version (version) VALUES (0)");
  } else {
    version = rows[0][0].as<int>();
  }
  const std::vector<std::string> migrations = schemaMigrations(SqlDialect::Postgres);
  const int latest = static_cast<int>(migrations.size());
  if (version > latest) throw std::runtime_error("database schema is newer than this server");
  for (int step = version; step < latest; ++step) work.exec(migrations[static_cast<std::size_t>(step)]);
  work.exec("UPDATE schema_version SET version = " + std::to_string(latest));
  work.commit();
}

}  // namespace

// Held by its concrete type: pqxx's connection_base has no virtual destructor.
struct PostgresStore::Connection {
  explicit Connection(const std::string& url) : link(url) {}
  pqxx::connection link;
};

// A pooled connection, handed back on destruction; a broken one is dropped and replaced.
class PostgresStore::Lease {
 public:
  explicit Lease(PostgresStore& store) : store_(store) {
    std::unique_lock lock(store.mutex_);
    store.returned_.wait(lock, [&] { return !store.idle_.empty(); });
    connection_ = std::move(store.idle_.back());
    store.idle_.pop_back();
  }
  ~Lease() {
    if (!connection_ || !connection_->link.is_open()) {
      try {
        connection_ = store_.connect();
      } catch (...) {
        connection_.reset();
      }
    }
    const std::lock_guard lock(store_.mutex_);
    if (connection_) store_.idle_.push_back(std::move(connection_));
    else store_.idle_.push_back(nullptr);
    store_.returned_.notify_one();
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;

  pqxx::connection& operator*() {
    if (!connection_) connection_ = store_.connect();
    return connection_->link;
  }

 private:
  PostgresStore& store_;
  std::unique_ptr<Connection> connection_;
};

class PostgresStore::Transaction final : public PlayerTransaction {
 public:
  Transaction(pqxx::work& work, PlayerRecord record, std::int64_t now)
      : work_(work), record_(std::move(record)), now_(now) {}
  PlayerRecord& player() override { return record_; }
  bool claimOnce(const std::string& key) override {
    return work_.exec_prepared("claim", record_.custno, key, now_).affected_rows() == 1;
  }
  void recordWeekScore(std::int64_t weekStart, std::int64_t score, std::int64_t reachedAt) override {
    work_.exec_prepared("week_score", weekStart, record_.custno, score, reachedAt);
  }
  void addLedger(const LedgerEntry& entry) override {
    work_.exec_prepared("ledger", record_.custno, entry.action, entry.currency, entry.amount, entry.balanceAfter,
                        now_);
  }

 private:
  pqxx::work& work_;
  PlayerRecord record_;
  std::int64_t now_;
};

PostgresStore::PostgresStore(const std::string& url, int poolSize) : url_(url) {
  {
    pqxx::connection first(url_);
    migrate(first);
  }
  for (int i = 0; i < std::max(1, poolSize); ++i) idle_.push_back(connect());
}

PostgresStore::~PostgresStore() = default;

std::unique_ptr<PostgresStore::Connection> PostgresStore::connect() {
  auto connection = std::make_unique<Connection>(url_);
  for (const auto& [name, sql] : kStatements) connection->link.prepare(name, sql);
  for (const auto& [name, sql] : kConsoleStatements) connection->link.prepare(name, sql);
  return connection;
}

void PostgresStore::dropSchema(const std::string& url) {
  pqxx::connection connection(url);
  pqxx::work work(connection);
  for (const char* table : kTables) work.exec(std::string("DROP TABLE IF EXISTS ") + table + " CASCADE");
  work.commit();
}

std::optional<std::string> PostgresStore::customerOfDevice(const std::string& deviceId) {
  Lease lease(*this);
  pqxx::nontransaction work(*lease);
  const pqxx::result rows = work.exec_prepared("device", deviceId);
  if (rows.empty()) return std::nullopt;
  return rows[0][0].as<std::string>();
}

PostgresStore::Created PostgresStore::createPlayer(PlayerRecord fresh, std::int64_t now,
                                                   const std::function<std::string()>& newCustomerNumber) {
  Lease lease(*this);
  pqxx::work work(*lease);
  for (int attempt = 0; attempt < kCustomerNumberAttempts; ++attempt) {
    const pqxx::result existing = work.exec_prepared("device", fresh.deviceId);
    if (!existing.empty()) {
      Created found{existing[0][0].as<std::string>(), false};
      work.commit();
      return found;
    }
    fresh.custno = newCustomerNumber();
    if (!work.exec_prepared("custno_taken", fresh.custno).empty()) continue;
    const pqxx::result inserted =
        work.exec_prepared("insert_player", fresh.custno, fresh.deviceId, fresh.nick, fresh.level, fresh.exp,
                           fresh.gold, fresh.ruby, fresh.best, fresh.bestAt, fresh.volume1, fresh.volume2,
                           fresh.volume3, fresh.item, fresh.flower, fresh.keyHash, fresh.dayCreditedAt,
                           fresh.saveSeq, now);
    // Zero rows: another request took this device or this number meanwhile; the next attempt
    // finds the device's player or draws another number.
    if (inserted.affected_rows() == 1) {
      work.commit();
      return {fresh.custno, true};
    }
  }
  throw NoFreeCustomerNumber();
}

std::optional<PlayerRecord> PostgresStore::loadPlayer(const std::string& custno) {
  Lease lease(*this);
  pqxx::nontransaction work(*lease);
  const pqxx::result rows = work.exec_prepared("load", custno);
  if (rows.empty()) return std::nullopt;
  return recordFromRow(rows[0]);
}

UpdateOutcome PostgresStore::updatePlayer(const std::string& custno, std::int64_t now,
                                          const std::function<bool(PlayerTransaction&)>& change) {
  Lease lease(*this);
  pqxx::work work(*lease);
  const pqxx::result rows = work.exec_prepared("load_for_update", custno);
  if (rows.empty()) return UpdateOutcome::NoSuchPlayer;
  Transaction transaction(work, recordFromRow(rows[0]), now);
  if (!change(transaction)) return UpdateOutcome::Refused;  // the work object rolls back
  const PlayerRecord& c = transaction.player();
  work.exec_prepared("update_player", custno, c.nick, c.level, c.exp, c.gold, c.ruby, c.best, c.bestAt, c.volume1,
                     c.volume2, c.volume3, c.item, c.flower, c.keyHash, c.dayCreditedAt, c.saveSeq, now);
  work.commit();
  return UpdateOutcome::Committed;
}

RankPage PostgresStore::ranking(RankBoard board, std::int64_t weekStart, int offset, int limit,
                                const std::string& custno) {
  Lease lease(*this);
  pqxx::read_transaction work(*lease);
  const bool week = board == RankBoard::Week;
  RankPage page;
  const pqxx::result list = week ? work.exec_prepared("rank_week", weekStart, limit, offset)
                                 : work.exec_prepared("rank_total", limit, offset);
  for (const pqxx::row& row : list) {
    page.entries.push_back({row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<std::int64_t>(),
                            row[3].as<int>(), row[4].as<std::string>(), row[5].as<std::string>()});
  }
  const pqxx::result own =
      week ? work.exec_prepared("own_week", weekStart, custno) : work.exec_prepared("own_total", custno);
  if (own.empty()) return page;
  page.ownScore = own[0][0].as<std::int64_t>();
  const auto reachedAt = own[0][1].as<std::int64_t>();
  const pqxx::result ahead = week ? work.exec_prepared("ahead_week", weekStart, page.ownScore, reachedAt, custno)
                                  : work.exec_prepared("ahead_total", page.ownScore, reachedAt, custno);
  page.ownRank = ahead[0][0].as<std::int64_t>() + 1;
  return page;
}

std::vector<LedgerEntry> PostgresStore::ledgerOf(const std::string& custno) {
  Lease lease(*this);
  pqxx::nontransaction work(*lease);
  std::vector<LedgerEntry> entries;
  for (const pqxx::row& row : work.exec_prepared("ledger_of", custno)) {
    entries.push_back({row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<std::int64_t>(),
                       row[3].as<std::int64_t>()});
  }
  return entries;
}

void PostgresStore::logActivity(const ActivityRecord& record, std::int64_t now) {
  Lease lease(*this);
  pqxx::nontransaction work(*lease);
  work.exec_prepared("activity", now, record.kind, record.subject, record.detail);
}

void PostgresStore::savePushRegistration(const std::string& registrationId, const std::string& lang, bool active,
                                         std::int64_t now) {
  Lease lease(*this);
  pqxx::nontransaction work(*lease);
  work.exec_prepared("push", registrationId, lang, active, now);
}

bool PostgresStore::writable() noexcept {
  // A row written and committed: the server's own WAL flush says whether the disk takes it.
  try {
    Lease lease(*this);
    pqxx::work work(*lease);
    work.exec("UPDATE schema_version SET version = version");
    work.commit();
    return true;
  } catch (...) {
    return false;
  }
}

bool PostgresStore::healthy() noexcept {
  try {
    Lease lease(*this);
    pqxx::nontransaction work(*lease);
    return work.exec("SELECT COUNT(*) FROM schema_version")[0][0].as<int>() == 1;
  } catch (...) {
    return false;
  }
}

}  // namespace petalia::server

// ---- For the operator's console ----

namespace petalia::server {

std::vector<PlayerRecord> PostgresStore::playersByNick(const std::string& nick, int limit) {
  Lease lease(*this);
  pqxx::nontransaction work(*lease);
  std::vector<PlayerRecord> players;
  for (const pqxx::row& row : work.exec_prepared("console_by_nick", nick, limit)) players.push_back(recordFromRow(row));
  return players;
}

std::vector<Store::LedgerRow> PostgresStore::recentLedger(const std::string& custno, int limit) {
  Lease lease(*this);
  pqxx::nontransaction work(*lease);
  std::vector<LedgerRow> rows;
  for (const pqxx::row& row : work.exec_prepared("console_recent_ledger", custno, limit)) {
    rows.push_back({row[0].as<std::int64_t>(), row[1].as<std::int64_t>(),
                    {row[2].as<std::string>(), row[3].as<std::string>(), row[4].as<std::int64_t>(),
                     row[5].as<std::int64_t>()}});
  }
  return rows;
}

}  // namespace petalia::server
