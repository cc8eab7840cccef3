#pragma once
// The database schema, written once for both stores: the SQL of each migration with the few
// type names that differ between SQLite and PostgreSQL filled in.

#include <string>
#include <vector>

namespace petalia::server {

enum class SqlDialect { Sqlite, Postgres };

/// The migrations in order: entry N moves the schema from version N to N + 1. Each is run
/// inside the transaction that also records the new version.
std::vector<std::string> schemaMigrations(SqlDialect dialect);

/// The players table's columns a record is read from, in PlayerRecord order.
inline constexpr const char* kPlayerColumns =
    "custno, device_id, nick, level, exp, gold, ruby, best, best_at, volume1, volume2, volume3, item, flower, "
    "key_hash, day_credited_at, save_seq";

}  // namespace petalia::server
