/*
 * Runs jobs on a small pool of helper threads and lets a caller wait for them. Start queues the
 * work and keeps its future in a pending list; WaitAll takes that list and blocks on each entry.
 * The queue and the list have separate locks that are never held together.
 */
#include "engine/physics/EdgeJobs.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Cores.h"

namespace engine::edge_jobs {

namespace {

constexpr int kMaxHelpers = 8;

// Helper threads taking jobs in the order they were started; started with the
// first job, stopped (after the jobs left) when the program ends.
class Helpers {
 public:
  ~Helpers() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Set under the lock, so a helper about to sleep cannot miss it.
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  void Run(std::packaged_task<void()> job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(std::move(job));
      // One more helper while jobs wait and the cores allow it.
      const int most = std::clamp(UsableCores(), 1, kMaxHelpers);
      // With one helper idle and two jobs queued another thread starts, up to the limit.
      if (idle_ < int(queue_.size()) && int(threads_.size()) < most) threads_.emplace_back([this] { Work(); });
    }
    wake_.notify_one();
  }

 private:
  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      ++idle_;
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      --idle_;
      if (queue_.empty()) return;  // stopping, nothing left
      std::packaged_task<void()> job = std::move(queue_.front());
      queue_.pop_front();
      // Jobs run unlocked so that others can queue and take work meanwhile.
      lock.unlock();
      job();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<void()>> queue_;
  std::vector<std::thread> threads_;
  int idle_ = 0;
  bool stopping_ = false;
};

Helpers& TheHelpers() {
  static Helpers helpers;
  return helpers;
}

std::mutex mutex;
std::vector<std::shared_future<void>> pending;
std::atomic<int> pendingCount{0};

}  // namespace

std::shared_future<void> Start(std::function<void()> work) {
  // An exception from the work ends up in the future, not in the helper thread.
  std::packaged_task<void()> task(std::move(work));
  std::shared_future<void> job = task.get_future().share();
  TheHelpers().Run(std::move(task));
  std::lock_guard<std::mutex> lock(mutex);
  pending.push_back(job);
  pendingCount = int(pending.size());
  return job;
}

void WaitAll() {
  if (pendingCount.load(std::memory_order_acquire) == 0) return;
  std::vector<std::shared_future<void>> jobs;
  {
    std::lock_guard<std::mutex> lock(mutex);
    // Swapping frees the lock before the wait; jobs added afterwards are left for the next call.
    jobs.swap(pending);
    pendingCount = 0;
  }
  for (auto& j : jobs) j.wait();
}

}  // namespace engine::edge_jobs
