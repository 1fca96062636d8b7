#include "engine/physics/EdgeJobs.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace engine::edge_jobs {

namespace {
std::mutex mutex;
std::vector<std::shared_future<void>> pending;
std::atomic<int> pendingCount{0};
}  // namespace

std::shared_future<void> Start(std::function<void()> work) {
  std::shared_future<void> job = std::async(std::launch::async, std::move(work)).share();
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
    jobs.swap(pending);
    pendingCount = 0;
  }
  for (auto& j : jobs) j.wait();
}

}  // namespace engine::edge_jobs
