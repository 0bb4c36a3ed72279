// The main thread's queue of posted tasks: run in the order posted, none lost behind a task that
// throws, none lost to a wake left out while others are posted from several threads.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/PostedTasks.h"

namespace {

using platform::PostedTasks;

TEST(PostedTasks, RunInTheOrderPostedAndOnlyTheFirstOfABatchAsksForAWake) {
  PostedTasks tasks;
  std::vector<std::string> ran;
  int wakes = 0;
  const auto wake = [&] { ++wakes; };

  EXPECT_TRUE(tasks.Post([&] { ran.push_back("a"); }));
  EXPECT_FALSE(tasks.Post([&] { ran.push_back("b"); }));
  EXPECT_FALSE(tasks.Post([&] { ran.push_back("c"); }));
  tasks.RunAll(wake);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(wakes, 0);

  // Emptied: the next task needs a wake of its own, and nothing runs twice.
  EXPECT_TRUE(tasks.Post([&] { ran.push_back("d"); }));
  tasks.RunAll(wake);
  tasks.RunAll(wake);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(PostedTasks, TasksPostedWhileRunningRunInTheSamePass) {
  PostedTasks tasks;
  std::vector<std::string> ran;
  tasks.Post([&] {
    ran.push_back("first");
    // The queue is empty while this runs: the first post must wake, one behind it need not.
    EXPECT_TRUE(tasks.Post([&] { ran.push_back("posted by the first"); }));
    std::thread other([&] { EXPECT_FALSE(tasks.Post([&] { ran.push_back("posted by a thread"); })); });
    other.join();
  });
  int wakes = 0;
  tasks.RunAll([&] { ++wakes; });
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "posted by the first", "posted by a thread"}));
  EXPECT_EQ(wakes, 0);
}

TEST(PostedTasks, AThrowingTaskWakesAgainSoTheTasksBehindItStillRun) {
  PostedTasks tasks;
  std::vector<std::string> ran;
  int wakes = 0;
  const auto wake = [&] { ++wakes; };
  tasks.Post([&] { ran.push_back("before"); });
  tasks.Post([] { throw std::runtime_error("the proxy port is not a number"); });
  tasks.Post([&] { ran.push_back("behind"); });
  tasks.Post([] { throw std::invalid_argument("second failure"); });
  tasks.Post([&] { ran.push_back("last"); });

  EXPECT_THROW(tasks.RunAll(wake), std::runtime_error);
  EXPECT_EQ(ran, (std::vector<std::string>{"before"}));
  EXPECT_EQ(wakes, 1);
  // The wake for the tasks left is on its way: a post behind them needs none.
  EXPECT_FALSE(tasks.Post([&] { ran.push_back("posted after the failure"); }));

  EXPECT_THROW(tasks.RunAll(wake), std::invalid_argument);
  EXPECT_EQ(wakes, 2);
  tasks.RunAll(wake);
  EXPECT_EQ(ran, (std::vector<std::string>{"before", "behind", "last", "posted after the failure"}));
  EXPECT_EQ(wakes, 2);
}

// A main thread that runs the tasks only when it is woken, as the window systems do, while
// several threads post: every task runs, each thread's in its order.
TEST(PostedTasks, PostsFromOtherThreadsAreNeverLeftWithoutAWake) {
  constexpr int kThreads = 4;
  constexpr int kTasksEach = 2000;
  PostedTasks tasks;

  std::mutex wakeMutex;
  std::condition_variable woken;
  int pendingWakes = 0;
  const auto wake = [&] {
    {
      std::lock_guard lock(wakeMutex);
      ++pendingWakes;
    }
    woken.notify_one();
  };

  // Touched by the tasks only, so on the main thread alone.
  std::vector<std::vector<int>> ranByThread(kThreads);
  int ran = 0;

  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < kTasksEach; ++i) {
        const bool needsWake = tasks.Post([&ranByThread, &ran, t, i] {
          ranByThread[t].push_back(i);
          ++ran;
        });
        if (needsWake) wake();
      }
    });
  }

  bool stalled = false;
  while (ran < kThreads * kTasksEach) {
    std::unique_lock lock(wakeMutex);
    // Only a lost wake leaves tasks waiting here for long; the limit keeps that from hanging.
    if (!woken.wait_for(lock, std::chrono::seconds(30), [&] { return pendingWakes > 0; })) {
      stalled = true;
      break;
    }
    pendingWakes = 0;
    lock.unlock();
    tasks.RunAll(wake);
  }
  for (std::thread& poster : posters) poster.join();

  ASSERT_FALSE(stalled) << ran << " tasks ran, then no wake came for the rest";
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(ranByThread[t].size(), static_cast<std::size_t>(kTasksEach)) << "thread " << t;
    for (int i = 0; i < kTasksEach; ++i) ASSERT_EQ(ranByThread[t][i], i) << "thread " << t;
  }
}

}  // namespace
