#pragma once
// A world with an input system, the test ad network (the world's ad service)
// and an ad manager with the shipped deployment settings' identifiers.
#include <memory>

#include "ads/AdsPluginScript.h"
#include "ads/MedaitionSetting.h"
#include "engine/ads/TestAdNetwork.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace ads_test {

using engine::ads::AdFormat;
using engine::ads::TestAdSettings;

inline TestAdSettings QuickSettings() {
  TestAdSettings s;
  s.loadLatency = 0.0f;  // a load's result comes at the next frame
  s.initLatency = 0.0f;
  s.rewardedSeconds = 2.0f;
  s.autoCloseSeconds = 0.1f;  // the first app-open ad shows at once; it must not hold the game
  return s;
}

struct AdsTestWorld {
  static constexpr float kFrame = 0.05f;
  engine::World world{7};
  engine::InputSystem input;
  std::unique_ptr<engine::ads::TestAdNetwork> net;
  AdsPluginScript* manager = nullptr;

  explicit AdsTestWorld(TestAdSettings settings = QuickSettings(), bool withService = true) {
    AdsPluginScript::firstTimePlay = false;
    MedaitionSetting::bannerAdId = "3f9a1c07b2d4e865";
    MedaitionSetting::IntertetitalAdId = "a81d5e0c94f2b736";
    MedaitionSetting::rewardedAdId = "5c0e7b2a19d84f63";
    MedaitionSetting::mrecAdId = "e2b64d9f07a3c158";
    MedaitionSetting::AppOpenAdUnitId = "7d13f8a6c05e29b4";
    world.AddSystem(&input);
    if (withService) {
      net = std::make_unique<engine::ads::TestAdNetwork>(settings);
      world.AddSystem(net.get());
      world.Provide<engine::ads::AdService>(net.get());
    }
    manager = &AddManager();
  }
  ~AdsTestWorld() {
    // The manager goes with the world; the network must outlive it.
    if (auto* m = AdsPluginScript::instance) world.Destroy(m->Object());
    world.Tick(0);
    world.Provide<engine::ads::AdService>(nullptr);
    if (net) world.RemoveSystem(net.get());
    world.RemoveSystem(&input);
  }
  AdsPluginScript& AddManager() {
    auto& m = world.CreateObject("AdsManager").AddComponent<AdsPluginScript>();
    m.sdkKey = "secret-sdk-key-for-tests";
    m.privacyPolicyLink = "https://skidpan.example/privacy";
    world.Flush();
    return m;
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) world.Tick(kFrame);
  }
  // Frames until `done` holds (at most `limit` seconds); false if it never did.
  template <class Fn>
  bool RunUntil(Fn done, float limit = 30.0f) {
    for (float t = 0; t < limit; t += kFrame) {
      if (done()) return true;
      world.Tick(kFrame);
    }
    return done();
  }
  const engine::ads::TestAdNetwork::Slot& Slot(AdFormat f) const { return net->GetSlot(f); }
};

}  // namespace ads_test
