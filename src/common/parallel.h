#pragma once
// Running independent pieces of one long operation on threads of their own:
// the index build, the datasheet-file check and the export split their work
// into pieces that read shared data and write only their own results, then
// join the results in file order. Whatever the number of threads, the result is
// the one a single thread gives.
//
// Standard library only.
#include <chrono>
#include <cstddef>
#include <functional>

namespace Parallel {

// Threads a long operation uses: 8, or the machine's processors when fewer
// (at least 1).
unsigned DefaultThreads();

// The threads to use for a given number: 0 means DefaultThreads().
inline unsigned Threads(unsigned wanted) { return wanted ? wanted : DefaultThreads(); }

// Runs task(k) for k = 0 .. n-1, each on a thread of its own, and returns when
// all have ended. While they run, the calling thread calls poll() about every
// interval (when poll is given) and once more after the last task ended, so
// that what the calling thread owns (a progress dialog) is updated from it
// alone. A thread that cannot be started runs its task on the calling thread
// after the others. The first exception a task throws (in the order of k) is
// rethrown here once every task has ended.
void ForEach(std::size_t n, const std::function<void(std::size_t)>& task,
             const std::function<void()>& poll = {},
             std::chrono::milliseconds interval = std::chrono::milliseconds(20));

// Runs task(k) for k = 0 .. n-1 on up to `threads` threads of their own, k
// taken in increasing order and never more than `window` tasks ahead of the
// last one handed on. The calling thread hands the results on in order: it
// calls done(k) for k = 0 .. n-1, each as soon as task(k) and every task before
// it have ended, and poll() about every interval (when given) between. done
// returning false stops the run: no further task is started, and ForEachInOrder
// returns false once the running ones have ended. An exception of task(k) is
// rethrown when k's turn comes (done(k) is not called); one of done or poll
// after the running tasks have ended. With no thread to be had, every task
// runs on the calling thread, each followed by its done.
bool ForEachInOrder(std::size_t n, unsigned threads, std::size_t window, const std::function<void(std::size_t)>& task,
                    const std::function<bool(std::size_t)>& done, const std::function<void()>& poll = {},
                    std::chrono::milliseconds interval = std::chrono::milliseconds(20));

}  // namespace Parallel
