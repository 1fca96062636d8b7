#pragma once
// The slow parts of making static mesh and terrain shapes (a mesh's bounding
// tree, the query grids of their triangles) are done on helper threads while
// the rest of a level loads. The physics world waits for every job before its
// next step and before every query, so a run plays the same whatever the
// threads' timing. The helpers are a few threads kept for the whole run (as
// many as the cores the process may use, up to 8), so a level's thirty-odd
// jobs do not each start a thread. A job must not wait for another job.
// Private to engine/physics.
#include <functional>
#include <future>

namespace engine::edge_jobs {

// Runs `work` on a helper thread; the future is ready when it is done.
std::shared_future<void> Start(std::function<void()> work);
// Waits for every job started so far (cheap when none is pending).
void WaitAll();

}  // namespace engine::edge_jobs
