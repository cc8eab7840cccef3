#include "server/PostgresStore.h"
#include "server/SqliteStore.h"

#include <stdexcept>

namespace petalia::server {

std::unique_ptr<Store> openStore(const std::string& address) {
  constexpr std::string_view sqlitePrefix = "sqlite:";
  if (address.rfind(sqlitePrefix, 0) == 0 && address.size() > sqlitePrefix.size()) {
    return std::make_unique<SqliteStore>(address.substr(sqlitePrefix.size()));
  }
  if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0) {
    return std::make_unique<PostgresStore>(address);
  }
  throw std::runtime_error("unknown database address (use sqlite:PATH or postgresql://...)");
}

}  // namespace petalia::server
