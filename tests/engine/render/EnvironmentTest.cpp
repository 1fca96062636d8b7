/*
 * Checks that environment looks can be chosen by name or by number, and that the built-in looks
 * differ from one another and are lit from above.
 */
#include <gtest/gtest.h>

#include "engine/render/Environment.h"

using namespace engine;

TEST(RenderEnvironment, LooksParseByNameOrNumber) {
  struct Case {
    const char* text;
    bool ok;
    EnvironmentLook look;
  } cases[] = {{"noon", true, EnvironmentLook::Noon},   {"sunset", true, EnvironmentLook::Sunset},
               {"night", true, EnvironmentLook::Night}, {"mist", true, EnvironmentLook::Mist},
               {"2", true, EnvironmentLook::Night},     {"dawn", false, EnvironmentLook::Noon},
               {"", false, EnvironmentLook::Noon},      {"4", false, EnvironmentLook::Noon}};
  for (auto& c : cases) {
    EnvironmentLook out = EnvironmentLook::Noon;
    EXPECT_EQ(ParseEnvironmentLook(c.text, out), c.ok) << c.text;
    // A rejected text is judged by the return value alone; the look in those rows is just a
    // filler.
    if (c.ok) {
      EXPECT_EQ(out, c.look) << c.text;
    }
  }
}

TEST(RenderEnvironment, FourDistinctLooksWithTheSunAboveTheGround) {
  for (int i = 0; i < kEnvironmentLookCount; ++i) {
    Environment e = Environment::Look(EnvironmentLook(i));
    // The vector points the way the light travels, so a negative y means the sun is overhead.
    EXPECT_LT(e.sunDirection.y, 0) << EnvironmentLookName(EnvironmentLook(i));
    EXPECT_LT(e.fogStart, e.fogEnd);
    for (int j = 0; j < i; ++j)
      EXPECT_FALSE(Environment::Look(EnvironmentLook(j)).skyTop == e.skyTop) << i << " vs " << j;
  }
}
