// Replaces the global allocation functions with counting ones, and hooks
// Bullet's allocator, which does not go through operator new.
#include "bench/kart/AllocCount.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>
#include <new>

namespace bench_kart {
// Keeps a heap-allocation tally that is switched on around the code being measured. The throwing
// forms of operator new and the hook given to Bullet add one to count while enabled is true, then
// take memory from the C heap. Nothing here resets count, so the caller zeroes it first.
bool AllocCount::enabled = false;
uint64_t AllocCount::count = 0;
}  // namespace bench_kart

namespace {
void* Allocate(std::size_t n) {
  if (bench_kart::AllocCount::enabled) ++bench_kart::AllocCount::count;
  // malloc(0) may return null, which would look like exhaustion here, so zero bytes become one.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* AllocateAligned(std::size_t n, std::align_val_t a) {
  if (bench_kart::AllocCount::enabled) ++bench_kart::AllocCount::count;
  std::size_t align = static_cast<std::size_t>(a);
  // aligned_alloc wants a multiple of the alignment: 40 bytes at 32 become (40 + 31) / 32 * 32 =
  // 64.
  std::size_t size = (n + align - 1) / align * align;
  if (void* p = std::aligned_alloc(align, size ? size : align)) return p;
  throw std::bad_alloc();
}
void* BulletAlloc(std::size_t n) {
  if (bench_kart::AllocCount::enabled) ++bench_kart::AllocCount::count;
  return std::malloc(n);
}
void BulletFree(void* p) { std::free(p); }
// The constructor installs the hooks during static initialisation, before main runs.
struct HookBullet {
  HookBullet() { btAlignedAllocSetCustom(BulletAlloc, BulletFree); }
} hookBullet;
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
// free takes back blocks from both malloc and aligned_alloc, so size and alignment can be ignored.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
