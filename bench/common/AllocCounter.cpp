// Replaces the global allocation functions with counting ones.
#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

#include "bench/common/AllocCounter.h"

namespace bench {
// Both have constant initial values, so allocations made during static construction already find
// counting off.
bool AllocCounter::enabled = false;
uint64_t AllocCounter::count = 0;
}  // namespace bench

namespace {
// BENCH_ALLOC_TRACE=1 prints where each counted allocation comes from.
const bool kTrace = std::getenv("BENCH_ALLOC_TRACE") != nullptr;
void Trace() {
  if (!kTrace) return;
  void* frames[24];
  int n = backtrace(frames, 24);
  // Writes straight to stderr without calling malloc, unlike backtrace_symbols, so tracing adds no
  // allocations of its own.
  backtrace_symbols_fd(frames, n, 2);
  write(2, "----\n", 5);
}
void* Allocate(std::size_t n) {
  if (bench::AllocCounter::enabled) {
    ++bench::AllocCounter::count;
    Trace();
  }
  // malloc(0) may return null, which would look like a failure, so an empty request takes one
  // byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* AllocateAligned(std::size_t n, std::align_val_t a) {
  if (bench::AllocCounter::enabled) ++bench::AllocCounter::count;
  std::size_t align = static_cast<std::size_t>(a);
  // Rounds up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at 16 become 32.
  // A request for 0 stays 0 here and takes one full alignment unit below.
  std::size_t size = (n + align - 1) / align * align;
  if (void* p = std::aligned_alloc(align, size ? size : align)) return p;
  throw std::bad_alloc();
}
// Bullet allocates through its own hooks, not operator new: count those too.
void* BulletAlloc(std::size_t n) {
  if (bench::AllocCounter::enabled) {
    ++bench::AllocCounter::count;
    Trace();
  }
  // Returns null on failure instead of throwing, since this stands in for malloc and not for
  // operator new.
  return std::malloc(n);
}
void BulletFree(void* p) { std::free(p); }
// Its constructor runs during static initialisation, so the hooks are in place before main. Both
// are set together because a block from one allocator must go back to the matching free.
struct HookBullet {
  HookBullet() {
    btAlignedAllocSetCustom(BulletAlloc, BulletFree);
    void* warm[2];
    backtrace(warm, 2);  // loads the unwinder now, not while counting
  }
} hookBullet;
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  // The nothrow forms promise null on failure, so the bad_alloc is caught here.
  try { return Allocate(n); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try { return Allocate(n); } catch (...) { return nullptr; }
}
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
// One free serves every form, because all blocks come from malloc or aligned_alloc. Size and
// alignment are not needed.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
