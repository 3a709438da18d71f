// Running independent pieces on threads of their own (see parallel.h).
#include "common/parallel.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace Parallel {

namespace {
// More threads than this gain nothing for the file scans (memory bandwidth
// is then the limit) and cost the other programs of the machine.
constexpr unsigned kMaxThreads = 8;
}  // namespace

unsigned DefaultThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency() may return 0 when the number is unknown; the clamp turns that into 1.
  return std::clamp(cores, 1u, kMaxThreads);
}

void ForEach(std::size_t n, const std::function<void(std::size_t)>& task, const std::function<void()>& poll,
             std::chrono::milliseconds interval) {
  std::vector<std::exception_ptr> errors(n);
  std::mutex m;
  std::condition_variable ended;
  std::size_t running = 0;
  // An exception that left a thread's function would end the program, so it is stored in the slot
  // of its task. Each task writes its own slot, which needs no lock.
  auto run = [&](std::size_t k) {
    try {
      task(k);
    } catch (...) {
      errors[k] = std::current_exception();
    }
  };

  std::vector<std::thread> threads;
  std::vector<std::size_t> inline_;  // tasks no thread could be started for
  threads.reserve(n);
  for (std::size_t k = 0; k < n; ++k) {
    try {
      {
        std::lock_guard lk(m);
        // Counted before the thread starts, so that a quick task cannot lower the count before it
        // was raised. If the start fails, the handler takes the count back.
        ++running;
      }
      threads.emplace_back([&, k] {
        run(k);
        std::lock_guard lk(m);
        --running;
        ended.notify_one();
      });
    } catch (const std::system_error&) {
      std::lock_guard lk(m);
      --running;
      inline_.push_back(k);
    }
  }
  {
    std::unique_lock lk(m);
    while (running > 0) {
      if (poll) {
        ended.wait_for(lk, interval);
        // poll runs without the lock, so that ending tasks can lower running meanwhile. An ending
        // task also wakes the wait, so polls may come sooner than interval.
        lk.unlock();
        poll();
        lk.lock();
      } else {
        ended.wait(lk);
      }
    }
  }
  for (std::thread& t : threads) t.join();
  for (std::size_t k : inline_) {
    run(k);
    if (poll) poll();
  }
  // With tasks left in inline_, the loop above has already polled after the last of them.
  if (poll && inline_.empty()) poll();
  for (const std::exception_ptr& e : errors)
    if (e) std::rethrow_exception(e);
}

// Workers take the next index under the mutex, run the task without it and mark it finished. The
// calling thread waits for the task at handed, passes it to done, and then raises handed, which
// moves the window on.
bool ForEachInOrder(std::size_t n, unsigned threads, std::size_t window, const std::function<void(std::size_t)>& task,
                    const std::function<bool(std::size_t)>& done, const std::function<void()>& poll,
                    std::chrono::milliseconds interval) {
  // A window of 0 would let no worker take a task, and the calling thread would wait forever.
  window = std::max<std::size_t>(1, window);
  std::mutex m;
  std::condition_variable room, ended;
  std::size_t next = 0, handed = 0;  // the next task to start; tasks handed on
  bool stop = false;
  std::vector<char> finished(n, 0);
  std::vector<std::exception_ptr> errors(n);

  auto work = [&] {
    std::unique_lock lk(m);
    for (;;) {
      // With window 2 and handed 3, tasks 3 and 4 may be taken; task 5 waits until done(3) has
      // returned and handed is 4.
      room.wait(lk, [&] { return stop || next >= n || next < handed + window; });
      if (stop || next >= n) return;
      const std::size_t k = next++;
      lk.unlock();
      try {
        task(k);
      } catch (...) {
        errors[k] = std::current_exception();
      }
      lk.lock();
      // Set under the lock after any exception is stored, so the calling thread sees errors[k]
      // complete once it sees this mark.
      finished[k] = 1;
      ended.notify_one();
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < std::min<std::size_t>(threads, n); ++t) {
    try {
      pool.emplace_back(work);
    } catch (const std::system_error&) {
      // Fewer threads than wanted are enough: those in the pool take all the tasks between them.
      break;
    }
  }
  auto halt = [&] {
    {
      std::lock_guard lk(m);
      stop = true;
    }
    room.notify_all();
    for (std::thread& t : pool) t.join();
  };

  std::exception_ptr failure;
  bool completed = true;
  // The pool is also empty when n or threads is 0; with n at 0 the loop does nothing and the
  // result is true.
  if (pool.empty()) {
    try {
      for (std::size_t k = 0; k < n && completed; ++k) {
        task(k);
        completed = done(k);
      }
    } catch (...) {
      failure = std::current_exception();
    }
  } else {
    std::unique_lock lk(m);
    while (handed < n) {
      if (!finished[handed]) {
        if (poll) {
          ended.wait_for(lk, interval);
          lk.unlock();
          try {
            poll();
          } catch (...) {
            failure = std::current_exception();
          }
          lk.lock();
          if (failure) break;
        } else {
          ended.wait(lk);
        }
        continue;
      }
      const std::size_t k = handed;
      // done runs without the lock, so workers can finish and start tasks during a slow done.
      lk.unlock();
      bool go = false;
      try {
        if (errors[k]) std::rethrow_exception(errors[k]);
        go = done(k);
      } catch (...) {
        failure = std::current_exception();
      }
      lk.lock();
      if (failure || !go) {
        completed = false;
        break;
      }
      ++handed;
      room.notify_all();
    }
    lk.unlock();
    // The lock must be released first: halt takes the mutex itself, and the workers need it to
    // end. Joining comes before the rethrow because the workers use the locals of this call.
    halt();
    if (!failure && completed && poll) poll();
  }
  if (failure) std::rethrow_exception(failure);
  return completed;
}

}  // namespace Parallel
