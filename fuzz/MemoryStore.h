#pragma once
// A store held in plain containers, for fuzzing the game rules: a fresh one per input costs
// microseconds where a database costs tens of milliseconds under the sanitizers. A change
// works on copies and keeps them only when it commits, as the databases do.

#include "server/Store.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace petalia::server::fuzzing {

class MemoryStore final : public Store {
 public:
  std::optional<std::string> customerOfDevice(const std::string& deviceId) override {
    for (const auto& [custno, player] : players_) {
      if (player.deviceId == deviceId) return custno;
    }
    return std::nullopt;
  }

  Created createPlayer(PlayerRecord fresh, std::int64_t, const std::function<std::string()>& newCustomerNumber) override {
    if (auto known = customerOfDevice(fresh.deviceId)) return {*known, false};
    for (int attempt = 0; attempt < kCustomerNumberAttempts; ++attempt) {
      fresh.custno = newCustomerNumber();
      if (players_.count(fresh.custno) != 0) continue;
      players_[fresh.custno] = fresh;
      return {fresh.custno, true};
    }
    throw NoFreeCustomerNumber();
  }

  std::optional<PlayerRecord> loadPlayer(const std::string& custno) override {
    const auto found = players_.find(custno);
    if (found == players_.end()) return std::nullopt;
    return found->second;
  }

  UpdateOutcome updatePlayer(const std::string& custno, std::int64_t now,
                             const std::function<bool(PlayerTransaction&)>& change) override {
    const auto found = players_.find(custno);
    if (found == players_.end()) return UpdateOutcome::NoSuchPlayer;
    Transaction transaction(*this, found->second, now);
    if (!change(transaction)) return UpdateOutcome::Refused;
    if (transaction.player().gold < 0 || transaction.player().ruby < 0) __builtin_trap();  // the CHECK of the tables
    found->second = transaction.record;
    claims_ = std::move(transaction.claims);
    weekScores_ = std::move(transaction.weekScores);
    for (const LedgerEntry& entry : transaction.ledger) ledger_.push_back({custno, entry});
    return UpdateOutcome::Committed;
  }

  RankPage ranking(RankBoard board, std::int64_t weekStart, int offset, int limit, const std::string& custno) override {
    std::vector<RankEntry> entries;
    for (const auto& [number, player] : players_) {
      const std::int64_t score =
          board == RankBoard::AllTime ? player.best : weekScores_.count({weekStart, number}) ? weekScores_[{weekStart, number}] : 0;
      if (score > 0) entries.push_back({number, player.nick, score, player.level, player.item, player.flower});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const RankEntry& a, const RankEntry& b) { return a.score > b.score; });
    RankPage page;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].custno == custno) {
        page.ownRank = static_cast<std::int64_t>(i) + 1;
        page.ownScore = entries[i].score;
      }
      if (static_cast<int>(i) >= offset && static_cast<int>(i) < offset + limit) page.entries.push_back(entries[i]);
    }
    return page;
  }

  std::vector<LedgerEntry> ledgerOf(const std::string& custno) override {
    std::vector<LedgerEntry> entries;
    for (const auto& [number, entry] : ledger_) {
      if (number == custno) entries.push_back(entry);
    }
    return entries;
  }

  void logActivity(const ActivityRecord&, std::int64_t) override {}
  void savePushRegistration(const std::string&, const std::string&, bool, std::int64_t) override {}
  bool healthy() noexcept override { return true; }
  bool writable() noexcept override { return true; }

  std::vector<PlayerRecord> playersByNick(const std::string& nick, int limit) override {
    std::vector<PlayerRecord> found;
    for (const auto& [number, player] : players_) {
      if (player.nick == nick && static_cast<int>(found.size()) < limit) found.push_back(player);
    }
    return found;
  }

  std::vector<LedgerRow> recentLedger(const std::string& custno, int limit) override {
    std::vector<LedgerRow> rows;
    for (std::size_t i = ledger_.size(); i-- > 0 && static_cast<int>(rows.size()) < limit;) {
      if (ledger_[i].first == custno) rows.push_back({static_cast<std::int64_t>(i) + 1, 0, ledger_[i].second});
    }
    return rows;
  }

 private:
  using WeekScores = std::map<std::pair<std::int64_t, std::string>, std::int64_t>;

  class Transaction final : public PlayerTransaction {
   public:
    Transaction(MemoryStore& store, PlayerRecord player, std::int64_t)
        : record(std::move(player)), claims(store.claims_), weekScores(store.weekScores_) {}
    PlayerRecord& player() override { return record; }
    bool claimOnce(const std::string& key) override { return claims.insert({record.custno, key}).second; }
    void recordWeekScore(std::int64_t weekStart, std::int64_t score, std::int64_t) override {
      std::int64_t& best = weekScores[{weekStart, record.custno}];
      best = std::max(best, score);
    }
    void addLedger(const LedgerEntry& entry) override { ledger.push_back(entry); }

    PlayerRecord record;
    std::set<std::pair<std::string, std::string>> claims;
    WeekScores weekScores;
    std::vector<LedgerEntry> ledger;
  };

  std::map<std::string, PlayerRecord> players_;
  std::set<std::pair<std::string, std::string>> claims_;
  WeekScores weekScores_;
  std::vector<std::pair<std::string, LedgerEntry>> ledger_;
};

}  // namespace petalia::server::fuzzing
