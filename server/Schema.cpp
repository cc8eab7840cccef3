/*
 * Holds the database schema as an ordered list of SQL migrations and renders it for one SQL
 * dialect. The position of an entry is the schema version it starts from, so a new migration goes
 * at the end, and editing an earlier one would not reach a database that has already passed it.
 * The SQL carries placeholders where column types differ, and schemaMigrations fills them in
 * through replaceAll before handing the texts out in order.
 */
#include "server/Schema.h"

#include <array>

namespace petalia::server {
namespace {

// {big}: a 64-bit whole number; {id}: a row number that grows with every row; {flag}: true or
// false.
constexpr std::array<const char*, 3> kMigrations{
    R"sql(
CREATE TABLE players (
  custno TEXT PRIMARY KEY,
  device_id TEXT NOT NULL UNIQUE,
  nick TEXT NOT NULL DEFAULT '',
  level INTEGER NOT NULL,
  exp {big} NOT NULL,
  gold {big} NOT NULL CHECK (gold >= 0),
  ruby {big} NOT NULL CHECK (ruby >= 0),
  best {big} NOT NULL DEFAULT 0,
  best_at {big} NOT NULL DEFAULT 0,
  volume1 INTEGER NOT NULL,
  volume2 INTEGER NOT NULL,
  volume3 INTEGER NOT NULL,
  item TEXT NOT NULL,
  flower TEXT NOT NULL,
  created_at {big} NOT NULL,
  updated_at {big} NOT NULL
);
CREATE INDEX players_by_best ON players (best DESC, best_at, custno);
CREATE TABLE ledger (
  id {id},
  custno TEXT NOT NULL,
  action TEXT NOT NULL,
  currency TEXT NOT NULL,
  amount {big} NOT NULL,
  balance_after {big} NOT NULL CHECK (balance_after >= 0),
  at {big} NOT NULL
);
CREATE INDEX ledger_by_player ON ledger (custno, id);
CREATE TABLE claims (
  custno TEXT NOT NULL,
  claim_key TEXT NOT NULL,
  at {big} NOT NULL,
  PRIMARY KEY (custno, claim_key)
);
CREATE TABLE week_scores (
  week_start {big} NOT NULL,
  custno TEXT NOT NULL,
  score {big} NOT NULL,
  reached_at {big} NOT NULL,
  PRIMARY KEY (week_start, custno)
);
CREATE INDEX week_scores_by_rank ON week_scores (week_start, score DESC, reached_at, custno);
CREATE TABLE activity (
  id {id},
  at {big} NOT NULL,
  kind TEXT NOT NULL,
  subject TEXT NOT NULL,
  detail TEXT NOT NULL
);
CREATE TABLE push_registrations (
  registration_id TEXT PRIMARY KEY,
  lang TEXT NOT NULL,
  active {flag} NOT NULL,
  updated_at {big} NOT NULL
);
)sql",
    // Player keys and the pace of credited days.
    R"sql(
ALTER TABLE players ADD COLUMN key_hash TEXT NOT NULL DEFAULT '';
ALTER TABLE players ADD COLUMN day_credited_at {big} NOT NULL DEFAULT 0;
ALTER TABLE players ADD COLUMN credited_save TEXT NOT NULL DEFAULT '';
)sql",
    // Saves in the player's order: the number of the newest save taken replaces the
    // fingerprint of the last credited one.
    R"sql(
ALTER TABLE players ADD COLUMN save_seq {big} NOT NULL DEFAULT 0;
ALTER TABLE players DROP COLUMN credited_save;
)sql",
};

// The search resumes behind the inserted text, so a replacement is not scanned again: "{id}" at 5
// becomes 21 characters of "BIGSERIAL PRIMARY KEY" and the next search starts at 26. `from` must
// not be empty, because an empty pattern matches at every position and the loop would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::vector<std::string> schemaMigrations(SqlDialect dialect) {
  const bool sqlite = dialect == SqlDialect::Sqlite;
  std::vector<std::string> migrations;
  for (const char* migration : kMigrations) {
    std::string text = migration;
    // PostgreSQL's INTEGER has 32 bits, so 64-bit values need BIGINT there, while SQLite's INTEGER
    // already stores up to 64 bits.
    replaceAll(text, "{big}", sqlite ? "INTEGER" : "BIGINT");
    // The replacement brings the PRIMARY KEY with it, so a table using {id} must not declare
    // another one.
    replaceAll(text, "{id}", sqlite ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "BIGSERIAL PRIMARY KEY");
    replaceAll(text, "{flag}", sqlite ? "INTEGER" : "BOOLEAN");
    migrations.push_back(std::move(text));
  }
  return migrations;
}

}  // namespace petalia::server
