// Running the pieces of a long operation on threads of their own: results
// handed on in order from the calling thread, the window kept, a stop and a
// failure taken where they come in order.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/parallel.h"

namespace {

TEST(Parallel, ForEachInOrderHandsOnInOrderWithinTheWindow) {
  const std::thread::id caller = std::this_thread::get_id();
  for (unsigned threads : {1u, 2u, 3u, 8u})
    for (std::size_t window : {1u, 2u, 16u}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, window " + std::to_string(window));
      const std::size_t n = 40;
      std::vector<std::size_t> results(n), handed;
      std::atomic<std::size_t> started{0};
      std::atomic<bool> beyondWindow{false}, calledElsewhere{false};
      const bool completed = Parallel::ForEachInOrder(
          n, threads, window,
          [&](std::size_t k) {
            started.fetch_add(1);
            results[k] = k * k;
          },
          [&](std::size_t k) {
            calledElsewhere = calledElsewhere || std::this_thread::get_id() != caller;
            EXPECT_EQ(results[k], k * k);
            handed.push_back(k);
            // Started no further than the window ahead of what was handed on.
            if (started.load() > handed.size() + window) beyondWindow = true;
            return true;
          },
          [&] { calledElsewhere = calledElsewhere || std::this_thread::get_id() != caller; },
          std::chrono::milliseconds(1));
      EXPECT_TRUE(completed);
      ASSERT_EQ(handed.size(), n);
      for (std::size_t k = 0; k < n; ++k) EXPECT_EQ(handed[k], k);
      EXPECT_FALSE(beyondWindow);
      EXPECT_FALSE(calledElsewhere);
    }
}

TEST(Parallel, ForEachInOrderStopsAndFailsWhereTheirTurnComes) {
  for (unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    // done refusing piece 5: no piece after 5 is handed on, and none beyond
    // the window is started.
    std::vector<std::size_t> handed;
    std::atomic<std::size_t> ran{0};
    EXPECT_FALSE(Parallel::ForEachInOrder(
        100, threads, 4, [&](std::size_t) { ++ran; },
        [&](std::size_t k) {
          handed.push_back(k);
          return k != 5;
        }));
    EXPECT_EQ(handed.size(), 6u);
    EXPECT_LE(ran.load(), 6u + 4u);

    // A task's failure is rethrown at its turn: the pieces before it are
    // handed on, it and those after are not.
    handed.clear();
    EXPECT_THROW(Parallel::ForEachInOrder(
                     20, threads, 8,
                     [&](std::size_t k) {
                       if (k == 7 || k == 9) throw std::runtime_error("piece " + std::to_string(k));
                     },
                     [&](std::size_t k) {
                       handed.push_back(k);
                       return true;
                     }),
                 std::runtime_error);
    EXPECT_EQ(handed.size(), 7u);
  }
}

TEST(Parallel, ForEachRunsEveryTaskAndRethrowsTheFirstFailure) {
  std::vector<int> done(12, 0);
  std::atomic<int> polls{0};
  Parallel::ForEach(done.size(), [&](std::size_t k) { done[k] = 1; }, [&] { ++polls; });
  for (int d : done) EXPECT_EQ(d, 1);
  EXPECT_GE(polls.load(), 1);  // at least once after the last task ended

  std::string what;
  try {
    Parallel::ForEach(6, [&](std::size_t k) {
      if (k >= 2) throw std::runtime_error("task " + std::to_string(k));
    });
  } catch (const std::runtime_error& e) {
    what = e.what();
  }
  EXPECT_EQ(what, "task 2");
}

}  // namespace
