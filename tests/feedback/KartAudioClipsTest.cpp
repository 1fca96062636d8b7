// The kart's synthesised clips: loops without seams, one-shots without clicks,
// levels that leave headroom, and little energy up where sound turns harsh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/kart_feedback/KartAudioClips.h"
#include "engine/audio/Synth.h"

namespace {

using engine::synth::Samples;

// Scales 16-bit samples to about -1 to 1, so the limits in these tests are shares of full scale.
Samples Read(const engine::ClipRef& c) {
  Samples s;
  for (int16_t v : c->Pcm()) s.push_back(float(v) / 32767.0f);
  return s;
}
float Rms(const Samples& s) {
  double e = 0;
  for (float v : s) e += double(v) * v;
  // An empty clip counts as silent instead of dividing by zero.
  return s.empty() ? 0.0f : float(std::sqrt(e / double(s.size())));
}
float Peak(const Samples& s) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  return m;
}
// The average shows how far the wave sits off the zero line, which wastes headroom and can click
// at start and stop.
float Mean(const Samples& s) {
  double m = 0;
  for (float v : s) m += v;
  return s.empty() ? 0.0f : float(m / double(s.size()));
}
// Share of the loudness above `hz` (two one-pole high-passes).
float HighShare(const Samples& s, float hz) {
  // Works on a copy because HighPass filters in place and the untouched samples are needed for the
  // ratio. The small floor keeps a silent clip from dividing by zero.
  Samples h = s;
  engine::synth::HighPass(h, hz);
  engine::synth::HighPass(h, hz);
  return Rms(h) / std::max(1e-6f, Rms(s));
}
// Root-mean-square of the step between neighbouring samples.
float RmsStep(const Samples& s) {
  // Needs at least two samples, as n samples have n - 1 steps. The loop test checks the clip's
  // length before it calls this.
  double e = 0;
  for (size_t i = 1; i < s.size(); ++i) e += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
  return float(std::sqrt(e / double(s.size() - 1)));
}

struct Named {
  const char* name;
  engine::ClipRef clip;
};

std::vector<Named> Loops() {
  const auto& c = content::GetKartAudioClips();
  return {{"engine", c.engine}, {"boost", c.boost}, {"screech", c.screech},
          {"scrub", c.scrub},   {"gravel", c.gravel}, {"sand", c.sand}};
}
std::vector<Named> OneShots() {
  const auto& c = content::GetKartAudioClips();
  // Expects at least three impact clips; `at` throws if there are fewer.
  return {{"jump", c.jump},           {"land", c.land},           {"impact 1", c.impacts.at(0)},
          {"impact 2", c.impacts.at(1)}, {"impact 3", c.impacts.at(2)}, {"boost start", c.boostStart},
          {"boost fail", c.boostFail}, {"item use", c.itemUse},    {"item hit", c.itemHit}};
}

// Limits shared by loops and one-shots: loud enough to hear, centred on zero, and at most a
// quarter of the loudness left after filtering at 5000 Hz. The name tells which clip failed.
void ExpectLevels(const Named& n, const Samples& s) {
  EXPECT_GT(Peak(s), 0.3f) << n.name;
  EXPECT_LE(Peak(s), 0.9f) << n.name;  // headroom: never clipped
  EXPECT_LT(std::fabs(Mean(s)), 0.01f) << n.name;
  EXPECT_LT(HighShare(s, 5000.0f), 0.25f) << n.name;
}

}  // namespace

TEST(KartAudioClips, LoopsJoinWithoutASeam) {
  for (const Named& n : Loops()) {
    ASSERT_TRUE(n.clip) << n.name;
    Samples s = Read(n.clip);
    // Stops the test on a clip that is too short, before front and back are read from its samples.
    ASSERT_GT(n.clip->Length(), 0.5f) << n.name;
    ExpectLevels(n, s);
    // The jump from the last sample back to the first is an ordinary step.
    EXPECT_LT(std::fabs(s.front() - s.back()), 4.0f * RmsStep(s) + 1e-3f) << n.name;
  }
}

TEST(KartAudioClips, OneShotsAreShortAndStartAndEndInSilence) {
  for (const Named& n : OneShots()) {
    ASSERT_TRUE(n.clip) << n.name;
    Samples s = Read(n.clip);
    EXPECT_GE(n.clip->Length(), 0.1f) << n.name;
    EXPECT_LE(n.clip->Length(), 1.0f) << n.name;
    ExpectLevels(n, s);
    // A one-shot starts from and returns to silence, so a first or last sample far from zero would
    // be heard as a click.
    EXPECT_LT(std::fabs(s.front()), 0.01f) << n.name;
    EXPECT_LT(std::fabs(s.back()), 0.01f) << n.name;
  }
}

TEST(KartAudioClips, EngineLoopIsWholeFiringCycles) {
  // The length must be a multiple of 400 frames: 800 would pass, 900 would cut the last cycle
  // short and break the rhythm at the loop point.
  EXPECT_EQ(content::GetKartAudioClips().engine->Frames() % 400, 0u);
}

TEST(KartAudioClips, EveryBuiltInSurfaceHasATyreSound) {
  const auto& c = content::GetKartAudioClips();
  for (const char* name : {"road", "kerb", "verge", "grass", "dirt", "sand"}) {
    // The sounds are a list of name and clip pairs, so each name is searched for. A missing name
    // ends the test before the iterator is read; extra surfaces are allowed.
    auto it = std::find_if(c.surfaceTireSnds.begin(), c.surfaceTireSnds.end(),
                           [&](const auto& p) { return p.first == name; });
    ASSERT_NE(it, c.surfaceTireSnds.end()) << name;
    EXPECT_TRUE(it->second) << name;
  }
}
