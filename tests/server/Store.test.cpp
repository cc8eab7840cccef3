// The same storage tests against SQLite and PostgreSQL.

#include "ServerHarness.h"

#include "server/SqliteStore.h"
#include "server/Store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace petalia::server::testing {
namespace {

/// Whether the thread `tid` of this process is asleep (blocked on a lock, a condition or the disk)
/// or has ended, within `seconds`. Reads /proc with no allocation, so that the looking does not
/// itself take a lock the thread may want.
bool sleepsOrEndsWithinSeconds(pid_t tid, int seconds) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/task/%d/stat", static_cast<int>(tid));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    const int file = ::open(path, O_RDONLY);
    if (file < 0) return true;  // ended
    char line[512];
    const ssize_t length = ::read(file, line, sizeof line - 1);
    ::close(file);
    if (length <= 0) return true;
    line[length] = '\0';
    // "tid (name) STATE ...": the name may hold blanks and brackets, the state follows the last ')'.
    const char* close = std::strrchr(line, ')');
    if (close == nullptr || close[1] == '\0') return true;
    const char state = close[2];
    if (state == 'S' || state == 'D' || state == 'Z' || state == 'X') return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

class StoreTest : public ::testing::TestWithParam<Database> {
 protected:
  void SetUp() override {
    address_ = databaseAddress(GetParam(), dir_.path());
    if (address_.empty()) GTEST_SKIP() << "PETALIA_TEST_PG_URL is not set: no PostgreSQL to test against";
    store_ = openStore(address_);
  }

  PlayerRecord fresh(const std::string& deviceId) {
    PlayerRecord record;
    record.deviceId = deviceId;
    record.gold = 100;
    record.ruby = 10;
    record.item = "items";
    record.flower = "plants";
    return record;
  }

  std::string create(const std::string& deviceId, const std::string& custno) {
    return store_->createPlayer(fresh(deviceId), 1000, [&] { return custno; }).custno;
  }

  TempDir dir_;
  std::string address_;
  std::unique_ptr<Store> store_;
};

TEST_P(StoreTest, CreatesOnePlayerPerDeviceAndAsksAgainOnANumberInUse) {
  const auto first = store_->createPlayer(fresh("device-a"), 1000, [] { return std::string("1000000001"); });
  EXPECT_TRUE(first.isNew);
  EXPECT_EQ(first.custno, "1000000001");

  const auto again = store_->createPlayer(fresh("device-a"), 1001, [] { return std::string("1000000099"); });
  EXPECT_FALSE(again.isNew);
  EXPECT_EQ(again.custno, "1000000001");

  std::vector<std::string> offered{"1000000001", "1000000002"};
  const auto second = store_->createPlayer(fresh("device-b"), 1002, [&] {
    std::string next = offered.front();
    offered.erase(offered.begin());
    return next;
  });
  EXPECT_TRUE(second.isNew);
  EXPECT_EQ(second.custno, "1000000002");

  EXPECT_EQ(store_->customerOfDevice("device-b"), "1000000002");
  EXPECT_EQ(store_->customerOfDevice("device-c"), std::nullopt);
  const auto loaded = store_->loadPlayer("1000000002");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->deviceId, "device-b");
  EXPECT_EQ(loaded->gold, 100);
  EXPECT_EQ(loaded->item, "items");
  EXPECT_EQ(loaded->flower, "plants");
}

// Thrown by a generator that was asked far more often than any bounded store would ask.
struct KeptAsking {};

TEST_P(StoreTest, GivesUpWithAnErrorWhenEveryOfferedNumberIsTaken) {
  create("device-a", "1000000001");
  int asked = 0;
  const auto onlyTaken = [&] {
    if (++asked > 10 * kCustomerNumberAttempts) throw KeptAsking{};
    return std::string("1000000001");
  };
  EXPECT_THROW(store_->createPlayer(fresh("device-b"), 1001, onlyTaken), NoFreeCustomerNumber);
  EXPECT_EQ(asked, kCustomerNumberAttempts);
  EXPECT_EQ(store_->customerOfDevice("device-b"), std::nullopt);
  // The store keeps working: the next player with a free number is created.
  EXPECT_TRUE(store_->createPlayer(fresh("device-b"), 1002, [] { return std::string("1000000002"); }).isNew);
  EXPECT_TRUE(store_->healthy());
}

TEST_P(StoreTest, CommitsAChangeWithItsLedgerAndClaimsOrNothingAtAll) {
  const std::string custno = create("device-a", "1000000001");
  const auto outcome = store_->updatePlayer(custno, 2000, [](PlayerTransaction& transaction) {
    transaction.player().ruby += 5;
    transaction.addLedger({"attend", "ruby", 5, transaction.player().ruby});
    EXPECT_TRUE(transaction.claimOnce("attend:1"));
    EXPECT_FALSE(transaction.claimOnce("attend:1"));
    return true;
  });
  EXPECT_EQ(outcome, UpdateOutcome::Committed);

  // A refused change writes nothing, not even the claim and ledger row it made on the way.
  const auto refused = store_->updatePlayer(custno, 2001, [](PlayerTransaction& transaction) {
    transaction.player().ruby = 999;
    transaction.addLedger({"charge", "ruby", 984, 999});
    EXPECT_TRUE(transaction.claimOnce("attend:2"));
    return false;
  });
  EXPECT_EQ(refused, UpdateOutcome::Refused);
  store_->updatePlayer(custno, 2002, [](PlayerTransaction& transaction) {
    EXPECT_TRUE(transaction.claimOnce("attend:2"));
    EXPECT_FALSE(transaction.claimOnce("attend:1"));
    return false;
  });

  EXPECT_EQ(store_->loadPlayer(custno)->ruby, 15);
  const auto ledger = store_->ledgerOf(custno);
  ASSERT_EQ(ledger.size(), 1U);
  EXPECT_EQ(ledger[0].action, "attend");
  EXPECT_EQ(ledger[0].amount, 5);
  EXPECT_EQ(ledger[0].balanceAfter, 15);
  EXPECT_EQ(store_->updatePlayer("1999999999", 2003, [](PlayerTransaction&) { return true; }),
            UpdateOutcome::NoSuchPlayer);
}

TEST_P(StoreTest, ANegativeBalanceNeverReachesTheDatabase) {
  const std::string custno = create("device-a", "1000000001");
  EXPECT_ANY_THROW(store_->updatePlayer(custno, 2000, [](PlayerTransaction& transaction) {
    transaction.player().ruby = -1;
    return true;
  }));
  EXPECT_EQ(store_->loadPlayer(custno)->ruby, 10);
  EXPECT_TRUE(store_->healthy());
}

TEST_P(StoreTest, ChangesFromManyThreadsAllLandWithTheirLedgerRows) {
  constexpr int kPlayers = 3;
  constexpr int kThreads = 8;
  constexpr int kChangesPerThread = 25;
  std::vector<std::string> custnos;
  for (int p = 0; p < kPlayers; ++p) custnos.push_back(create("device-" + std::to_string(p), "100000000" + std::to_string(p)));
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kChangesPerThread; ++i) {
        const std::string& custno = custnos[static_cast<std::size_t>((t + i) % kPlayers)];
        const auto outcome = store_->updatePlayer(custno, 3000 + i, [](PlayerTransaction& transaction) {
          transaction.player().ruby += 2;
          transaction.addLedger({"attend", "ruby", 2, transaction.player().ruby});
          return true;
        });
        if (outcome != UpdateOutcome::Committed) ++failures;
        // Every answered change is already what a load sees.
        const auto loaded = store_->loadPlayer(custno);
        if (!loaded || loaded->ruby < 12) ++failures;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);

  std::int64_t rubies = 0;
  std::size_t rows = 0;
  for (const std::string& custno : custnos) {
    const auto ledger = store_->ledgerOf(custno);
    const std::int64_t ruby = store_->loadPlayer(custno)->ruby;
    ASSERT_FALSE(ledger.empty());
    EXPECT_EQ(ledger.back().balanceAfter, ruby) << custno;
    EXPECT_EQ(ruby, 10 + 2 * static_cast<std::int64_t>(ledger.size())) << custno;
    rubies += ruby - 10;
    rows += ledger.size();
  }
  EXPECT_EQ(rows, static_cast<std::size_t>(kThreads * kChangesPerThread));
  EXPECT_EQ(rubies, 2 * kThreads * kChangesPerThread);
}

TEST_P(StoreTest, AFailedOrRefusedChangeLeavesTheChangesBesideItStanding) {
  const std::string slow = create("device-a", "1000000001");
  const std::string failing = create("device-b", "1000000002");
  const std::string refused = create("device-c", "1000000003");
  const std::string kept = create("device-d", "1000000004");
  // While one change holds the store's writer, the others queue up and are written together
  // (SQLite's writer takes them as one group); each must still stand or fall alone.
  std::promise<void> started;
  std::promise<void> othersWaiting;
  std::thread holder([&] {
    store_->updatePlayer(slow, 2000, [&](PlayerTransaction& transaction) {
      started.set_value();
      othersWaiting.get_future().wait_for(std::chrono::seconds(10));
      transaction.player().gold += 1;
      transaction.addLedger({"save", "gold", 1, transaction.player().gold});
      return true;
    });
  });
  started.get_future().wait();
  // One at a time, each of the others is started and seen waiting in the store (or done,
  // where nothing holds it back) before the next: then the holder lets its change finish.
  const auto startWaiting = [](const std::function<void()>& change) {
    std::promise<pid_t> thread;
    auto tid = thread.get_future();
    std::thread worker([change, thread = std::move(thread)]() mutable {
      thread.set_value(::gettid());
      change();
    });
    EXPECT_TRUE(sleepsOrEndsWithinSeconds(tid.get(), 10));
    return worker;
  };
  std::thread failer = startWaiting([&] {
    EXPECT_ANY_THROW(store_->updatePlayer(failing, 2001, [](PlayerTransaction& transaction) {
      transaction.addLedger({"charge", "ruby", -11, 0});
      transaction.player().ruby = -1;
      return true;
    }));
  });
  std::thread refuser = startWaiting([&] {
    EXPECT_EQ(store_->updatePlayer(refused, 2002,
                                   [](PlayerTransaction& transaction) {
                                     transaction.player().ruby = 0;
                                     EXPECT_TRUE(transaction.claimOnce("attend:9"));
                                     return false;
                                   }),
              UpdateOutcome::Refused);
  });
  std::thread keeper = startWaiting([&] {
    EXPECT_EQ(store_->updatePlayer(kept, 2003,
                                   [](PlayerTransaction& transaction) {
                                     transaction.player().ruby += 3;
                                     transaction.addLedger({"attend", "ruby", 3, transaction.player().ruby});
                                     return transaction.claimOnce("attend:9");
                                   }),
              UpdateOutcome::Committed);
  });
  othersWaiting.set_value();
  for (std::thread* thread : {&holder, &failer, &refuser, &keeper}) thread->join();

  EXPECT_EQ(store_->loadPlayer(slow)->gold, 101);
  EXPECT_EQ(store_->loadPlayer(failing)->ruby, 10);
  EXPECT_TRUE(store_->ledgerOf(failing).empty());
  EXPECT_EQ(store_->loadPlayer(refused)->ruby, 10);
  EXPECT_EQ(store_->loadPlayer(kept)->ruby, 13);
  EXPECT_EQ(store_->ledgerOf(kept).size(), 1U);
  // The refused change's claim was rolled back with it.
  EXPECT_EQ(store_->updatePlayer(refused, 2004,
                                 [](PlayerTransaction& transaction) { return transaction.claimOnce("attend:9"); }),
            UpdateOutcome::Committed);
  EXPECT_TRUE(store_->healthy());
}

TEST_P(StoreTest, RanksByScoreThenByWhoReachedItFirstAndKeepsPastWeeks) {
  const std::int64_t lastWeek = 1000;
  const std::int64_t thisWeek = 2000;
  const struct {
    const char* custno;
    std::int64_t score;
    std::int64_t reachedAt;
  } scores[] = {{"1000000001", 500, 30}, {"1000000002", 900, 20}, {"1000000003", 500, 10}, {"1000000004", 700, 40}};
  for (const auto& score : scores) {
    create(std::string("device-") + score.custno, score.custno);
    store_->updatePlayer(score.custno, score.reachedAt, [&](PlayerTransaction& transaction) {
      transaction.recordWeekScore(thisWeek, score.score, score.reachedAt);
      transaction.recordWeekScore(thisWeek, score.score - 1, score.reachedAt + 1);  // lower: ignored
      transaction.recordWeekScore(lastWeek, 50, score.reachedAt);
      transaction.player().best = score.score;
      transaction.player().bestAt = score.reachedAt;
      return true;
    });
  }
  const auto custnos = [](const RankPage& page) {
    std::vector<std::string> listed;
    for (const RankEntry& entry : page.entries) listed.push_back(entry.custno);
    return listed;
  };
  const RankPage week = store_->ranking(RankBoard::Week, thisWeek, 0, 100, "1000000001");
  EXPECT_THAT(custnos(week), ::testing::ElementsAre("1000000002", "1000000004", "1000000003", "1000000001"));
  EXPECT_EQ(week.ownRank, 4);
  EXPECT_EQ(week.ownScore, 500);
  EXPECT_EQ(week.entries[0].score, 900);
  EXPECT_EQ(week.entries[0].item, "items");

  const RankPage page = store_->ranking(RankBoard::Week, thisWeek, 1, 2, "1000000003");
  EXPECT_THAT(custnos(page), ::testing::ElementsAre("1000000004", "1000000003"));
  EXPECT_EQ(page.ownRank, 3);

  const RankPage past = store_->ranking(RankBoard::Week, lastWeek, 0, 100, "1000000004");
  EXPECT_EQ(past.entries.size(), 4U);
  EXPECT_EQ(past.ownScore, 50);

  const RankPage allTime = store_->ranking(RankBoard::AllTime, thisWeek, 0, 100, "1000000003");
  EXPECT_THAT(custnos(allTime), ::testing::ElementsAre("1000000002", "1000000004", "1000000003", "1000000001"));
  EXPECT_EQ(allTime.ownRank, 3);

  const RankPage unlisted = store_->ranking(RankBoard::Week, thisWeek + 1, 0, 100, "1000000001");
  EXPECT_TRUE(unlisted.entries.empty());
  EXPECT_EQ(unlisted.ownRank, 0);
  EXPECT_EQ(unlisted.ownScore, 0);
}

TEST_P(StoreTest, TheBestDayAndItsTimeAreStoredWhetherOrNotAChangeMovesThem) {
  // B follows A on the all-time board while their best days tie; each step changes B and says
  // who leads then, read from the database (the board) and after the store is opened again.
  const std::string a = create("device-a", "1000000001");
  const std::string b = create("device-b", "1000000002");
  const auto setBest = [&](const std::string& custno, std::int64_t best, std::int64_t at) {
    store_->updatePlayer(custno, at, [&](PlayerTransaction& transaction) {
      transaction.player().best = best;
      transaction.player().bestAt = at;
      return true;
    });
  };
  setBest(a, 50, 10);
  setBest(b, 50, 20);
  const struct {
    const char* what;
    std::optional<std::int64_t> best;
    std::optional<std::int64_t> bestAt;
    const char* leader;
    std::int64_t leadingScore;
  } steps[] = {
      {"neither moves", std::nullopt, std::nullopt, "1000000001", 50},
      {"only its time moves", std::nullopt, 5, "1000000002", 50},
      {"only the score moves", 40, std::nullopt, "1000000001", 50},
      {"both move", 60, 30, "1000000002", 60},
      {"neither moves again", std::nullopt, std::nullopt, "1000000002", 60},
  };
  for (const auto& step : steps) {
    store_->updatePlayer(b, 100, [&](PlayerTransaction& transaction) {
      transaction.player().gold += 1;
      if (step.best) transaction.player().best = *step.best;
      if (step.bestAt) transaction.player().bestAt = *step.bestAt;
      return true;
    });
    const RankPage board = store_->ranking(RankBoard::AllTime, 0, 0, 10, b);
    ASSERT_EQ(board.entries.size(), 2U) << step.what;
    EXPECT_EQ(board.entries[0].custno, step.leader) << step.what;
    EXPECT_EQ(board.entries[0].score, step.leadingScore) << step.what;
  }
  store_.reset();
  store_ = openStore(GetParam() == Database::Sqlite ? address_ : postgresUrl());
  const auto stored = store_->loadPlayer(b);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->best, 60);
  EXPECT_EQ(stored->bestAt, 30);
  EXPECT_EQ(stored->gold, 105);
}

TEST_P(StoreTest, KeepsItsDataWhenOpenedAgain) {
  const std::string custno = create("device-a", "1000000001");
  store_.reset();
  store_ = openStore(GetParam() == Database::Sqlite ? address_ : postgresUrl());
  ASSERT_TRUE(store_->loadPlayer(custno));
  EXPECT_TRUE(store_->healthy());
}

INSTANTIATE_TEST_SUITE_P(Databases, StoreTest, ::testing::Values(Database::Sqlite, Database::Postgres), databaseName);

// Writes through a store whose files may not grow (a stand-in for a full disk), then may again;
// 0 when the store said so at every step, else the step that went wrong.
int writeWithAFullDisk(const std::string& path) {
  std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
  SqliteStore store(path);
  store.createPlayer(PlayerRecord{"", "device-a", "", 1, 0, 5, 5, 0, 0, 1, 1, 1, "i", "f", "", 0, 0}, 1,
                     [] { return std::string("1000000001"); });
  const auto change = [&] {
    try {
      return store.updatePlayer("1000000001", 2, [](PlayerTransaction& transaction) {
        return transaction.changeBalance(Currency::Gold, 1, "test");
      }) == UpdateOutcome::Committed;
    } catch (const std::exception&) {
      return false;
    }
  };
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit full{1, limit.rlim_max};
  if (!store.writable() || !change()) return 1;
  if (setrlimit(RLIMIT_FSIZE, &full) != 0 || change()) return 2;
  if (!store.healthy() || store.writable()) return 3;  // reads still answer
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0 || !store.writable() || !change()) return 4;
  return 0;
}

TEST(SqliteStoreTest, SaysWhenItCannotWriteAndWhenItCanAgain) {
  // The file size limit is the process's, so the test runs in a process of its own.
  TempDir dir;
  const std::string path = (dir.path() / "full.db").string();
  EXPECT_EXIT(std::exit(writeWithAFullDisk(path)), ::testing::ExitedWithCode(0), "");
}

TEST(SqliteStoreTest, BacksUpALiveDatabase) {
  TempDir dir;
  SqliteStore store((dir.path() / "live.db").string());
  store.createPlayer(PlayerRecord{"", "device-a", "", 1, 0, 5, 5, 0, 0, 1, 1, 1, "i", "f", "", 0, 0}, 1,
                     [] { return std::string("1000000001"); });
  store.backupTo((dir.path() / "copy.db").string());
  SqliteStore copy((dir.path() / "copy.db").string());
  EXPECT_TRUE(copy.loadPlayer("1000000001"));
}

TEST(SqliteStoreTest, AWalWrittenWithoutPauseIsStillCopiedAndStartedOver) {
  // Checkpoints run beside the writer; one that only ever copied what the WAL held when it
  // began would never catch a busy writer up, and the WAL would grow without end.
  TempDir dir;
  const auto path = dir.path() / "busy.db";
  SqliteStore store(path.string());
  store.createPlayer(PlayerRecord{"", "device-a", "", 1, 0, 5, 5, 0, 0, 1, 1, 1, "i", "f", "", 0, 0}, 1,
                     [] { return std::string("1000000001"); });
  constexpr int kThreads = 4;
  constexpr int kChangesPerThread = 1500;  // each writes a few pages: about ten WALs' worth
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kChangesPerThread; ++i) {
        store.updatePlayer("1000000001", 2, [](PlayerTransaction& transaction) {
          return transaction.changeBalance(Currency::Gold, 1, "test");
        });
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(store.loadPlayer("1000000001")->gold, 5 + kThreads * kChangesPerThread);
  EXPECT_EQ(store.recentLedger("1000000001", 1).front().entry.balanceAfter, 5 + kThreads * kChangesPerThread);
  // Started over, the WAL is rewritten from its first frame: it stays near the thousand
  // frames (4 KiB pages) after which a checkpoint is started.
  EXPECT_LT(std::filesystem::file_size(path.string() + "-wal"), 4000U * 4120U);
  EXPECT_GT(std::filesystem::file_size(path), 100U * 1024U);  // the checkpoints reached the database
}

TEST(SqliteStoreTest, AnInMemoryDatabaseReadsWhatItWrote) {
  // Each connection to ":memory:" has a database of its own, so reads share the writer's.
  SqliteStore store(":memory:");
  const auto created = store.createPlayer(PlayerRecord{"", "device-a", "", 1, 0, 5, 5, 0, 0, 1, 1, 1, "i", "f", "", 0, 0}, 1,
                                          [] { return std::string("1000000001"); });
  EXPECT_TRUE(created.isNew);
  EXPECT_EQ(store.customerOfDevice("device-a"), "1000000001");
  store.updatePlayer("1000000001", 2, [](PlayerTransaction& transaction) {
    transaction.player().best = 40;
    transaction.player().bestAt = 2;
    return true;
  });
  const RankPage page = store.ranking(RankBoard::AllTime, 0, 0, 10, "1000000001");
  ASSERT_EQ(page.entries.size(), 1U);
  EXPECT_EQ(page.ownRank, 1);
  EXPECT_TRUE(store.healthy());
}

TEST(OpenStoreTest, RefusesAnUnknownAddress) {
  EXPECT_THROW(openStore("mysql://somewhere"), std::runtime_error);
  EXPECT_THROW(openStore("sqlite:"), std::runtime_error);
}

}  // namespace
}  // namespace petalia::server::testing
