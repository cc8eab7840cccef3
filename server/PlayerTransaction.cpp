#include "server/Store.h"

namespace petalia::server {

bool PlayerTransaction::changeBalance(Currency currency, std::int64_t amount, const std::string& action) {
  PlayerRecord& record = player();
  std::int64_t& balance = currency == Currency::Ruby ? record.ruby : record.gold;
  if (balance + amount < 0) return false;
  balance += amount;
  if (amount != 0) addLedger({action, currency == Currency::Ruby ? "ruby" : "gold", amount, balance});
  return true;
}

}  // namespace petalia::server
