/*
 * Checks that an event copes with listeners being added and removed while it is calling them, and
 * that equal seeds give equal random sequences.
 */
#include <gtest/gtest.h>

#include "engine/core/Events.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(Events, ListenersMayChangeDuringInvoke) {
  Event<int> e;
  int sum = 0;
  // Declared ahead of the first listener, which captures it by reference and reads the id only
  // when called.
  Event<int>::ListenerId second = 0;
  e.AddListener([&](int v) {
    sum += v;
    e.RemoveListener(second);             // removed before it is reached
    e.AddListener([&](int w) { sum += 100 * w; });  // first called next time
  });
  second = e.AddListener([&](int v) { sum += 10 * v; });
  e.Invoke(1);
  EXPECT_EQ(sum, 1);
  e.Invoke(1);
  // The second call adds 1 from the first listener and 100 from the one added during the first
  // call.
  EXPECT_EQ(sum, 1 + 1 + 100);
}

TEST(Random, SameSeedSameSequenceAndRanges) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    float va = a.Value();
    EXPECT_EQ(va, b.Value());
    differs |= va != c.Value();
    EXPECT_GE(va, 0.0f);
    EXPECT_LE(va, 1.0f);
    int r = a.Range(3, 7);
    // Draws from b as well, so that both generators stay in step for the next comparison.
    b.Range(3, 7);
    EXPECT_GE(r, 3);
    EXPECT_LT(r, 7);
  }
  EXPECT_TRUE(differs);
  // An empty range gives its lower bound.
  EXPECT_EQ(a.Range(5, 5), 5);
}
