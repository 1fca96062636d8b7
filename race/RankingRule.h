#pragma once
// The standings' order: more counted laps is ahead; with equal laps the larger
// distance is ahead; with both equal the order is kept.
namespace race {

struct Standing {
  int laps = 0;
  float distance = 0;
};

inline bool Ahead(const Standing& a, const Standing& b) {
  return a.laps != b.laps ? a.laps > b.laps : a.distance > b.distance;
}

// Sorts items (anything with Laps() and Distance() read through `get`) in place,
// stably, without allocating: an insertion sort, as the field is four karts.
template <class T, class Get>
void RankInPlace(T* items, int n, Get get) {
  for (int i = 1; i < n; ++i) {
    T x = items[i];
    Standing sx = get(x);
    int j = i - 1;
    while (j >= 0 && Ahead(sx, get(items[j]))) {
      items[j + 1] = items[j];
      --j;
    }
    items[j + 1] = x;
  }
}

}  // namespace race
