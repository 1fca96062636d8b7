#pragma once
// CheckpointSystem: a checkpoint of a display chain. While active it ranks five
// karts by their straight-line distance to it and labels them ("1/5" on the
// player's screen text, "1st" .. "5th" over the others); the player's kart
// passing it hands the role to NextCheckPoint.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "kart/TransformRef.h"

class CheckpointSystem : public engine::Component {
 public:
  float distanceArrays[5] = {0, 0, 0, 0, 0};
  Skidpan::TransformRef car01, car02, car03, car04, car05;
  float First = 0, Second = 0, Third = 0, Fourth = 0, Fifth = 0;
  engine::Ref<engine::ui::Label> car01Text;
  engine::Ref<engine::ui::Label> car02Text, car03Text, car04Text, car05Text;
  engine::Ref<engine::SceneObject> NextCheckPoint;

  void OnFrame() override;
  void OnTriggerEnter(engine::Collider& other) override;
};
