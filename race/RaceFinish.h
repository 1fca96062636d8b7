#pragma once
// Two small finish-line components. Player: the finish trigger starts the
// level-complete sequence. KartFinishTrack: the finish trigger lets its kart's
// body move again (makes it non-kinematic).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "race/RaceFlow.h"

class Player : public engine::Component {
 public:
  engine::Ref<RaceFlow> gm;
  void OnStart() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

class KartFinishTrack : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> kart;  // an object with a rigid body
  void OnTriggerEnter(engine::Collider& other) override;
};
