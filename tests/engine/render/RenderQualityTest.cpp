// Choosing the graphics quality and what each level asks of the renderer.
#include <gtest/gtest.h>

#include "engine/render/RenderQuality.h"

using namespace engine;

TEST(RenderQuality, CommandLineThenSavedChoiceThenTheRenderer) {
  using Q = RenderQuality;
  struct Case {
    Q asked, saved;
    bool software;
    Q want;
  } cases[] = {
      {Q::Automatic, Q::Automatic, true, Q::Low},     // a software renderer starts low
      {Q::Automatic, Q::Automatic, false, Q::High},   // a GPU starts high
      {Q::Automatic, Q::Medium, true, Q::Medium},     // the saved choice wins over the guess
      {Q::High, Q::Low, true, Q::High},               // the command line wins over both
      {Q::Low, Q::Automatic, false, Q::Low},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseRenderQuality(c.asked, c.saved, c.software), c.want)
        << RenderQualityName(c.asked) << " " << RenderQualityName(c.saved) << " " << c.software;
}

TEST(RenderQuality, NamesAndStoredValues) {
  for (RenderQuality q : {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High}) {
    RenderQuality back = RenderQuality::Automatic;
    EXPECT_TRUE(ParseRenderQuality(RenderQualityName(q), back));
    EXPECT_EQ(back, q);
    EXPECT_EQ(RenderQualityFromStored(int(q)), q);
  }
  RenderQuality q = RenderQuality::High;
  EXPECT_FALSE(ParseRenderQuality("ultra", q));
  EXPECT_FALSE(ParseRenderQuality("", q));
  EXPECT_EQ(q, RenderQuality::High);  // untouched on failure
  // A missing key reads 0; a damaged or future value falls back to automatic.
  for (int stored : {0, -1, 4, 1000}) EXPECT_EQ(RenderQualityFromStored(stored), RenderQuality::Automatic) << stored;
  EXPECT_STREQ(kRenderQualityKey, "QualityLevel");
}

TEST(RenderQuality, LowerLevelsCostLess) {
  GlRendererOptions low = RendererOptionsFor(RenderQuality::Low);
  GlRendererOptions medium = RendererOptionsFor(RenderQuality::Medium);
  GlRendererOptions high = RendererOptionsFor(RenderQuality::High);
  EXPECT_EQ(low.msaaSamples, 0);
  EXPECT_FALSE(low.softShadows);
  EXPECT_LE(low.msaaSamples, medium.msaaSamples);
  EXPECT_LE(medium.msaaSamples, high.msaaSamples);
  EXPECT_LT(low.shadowMapSize, high.shadowMapSize);
  EXPECT_GT(low.maxShadowDistance, 0);
  EXPECT_GE(low.renderTextureEvery, high.renderTextureEvery);
}
