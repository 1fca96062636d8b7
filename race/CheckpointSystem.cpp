/*
 * While active, measures five karts each frame, sorts the distances and matches each kart's own
 * distance against the sorted ones to choose its label, since sorting loses which kart a value
 * came from. A "Player" object entering the trigger switches the next checkpoint on, if one is
 * set, and this one off.
 */
#include "race/CheckpointSystem.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

void CheckpointSystem::OnFrame() {
  const Skidpan::TransformRef* cars[5] = {&car01, &car02, &car03, &car04, &car05};
  const engine::Vector3 here = GetTransform().Position();
  auto dist = [&](int k) {
    engine::Transform* t = cars[k]->Get();
    return t ? engine::Vector3::Distance(here, t->Position()) : 0.0f;
  };
  for (int k = 0; k < 5; ++k) distanceArrays[k] = dist(k);
  std::sort(distanceArrays, distanceArrays + 5);
  First = distanceArrays[0];
  Second = distanceArrays[1];
  Third = distanceArrays[2];
  Fourth = distanceArrays[3];
  Fifth = distanceArrays[4];
  const float ranks[5] = {First, Second, Third, Fourth, Fifth};
  static const char* const kOwn[5] = {"1/5", "2/5", "3/5", "4/5", "5/5"};
  static const char* const kOthers[5] = {"1st", "2nd", "3rd", "4th", "5th"};
  engine::ui::Label* texts[5] = {car01Text.Get(), car02Text.Get(), car03Text.Get(), car04Text.Get(), car05Text.Get()};
  for (int k = 0; k < 5; ++k) {
    // Exact comparison works because dist repeats the same calculation on unmoved karts. Distances
    // 12, 7, 7, 20, 30 sort to 7, 7, 12, 20, 30, so both karts at 7 end as "2nd".
    const float d = dist(k);
    for (int r = 0; r < 5; ++r)  // every match writes, so the last one wins
      if (d == ranks[r] && texts[k]) texts[k]->SetText(k == 0 ? kOwn[r] : kOthers[r]);
  }
}

void CheckpointSystem::OnTriggerEnter(engine::Collider& other) {
  if (!other.Object().CompareTag("Player")) return;
  if (auto* next = NextCheckPoint.Get()) next->SetActive(true);
  Object().SetActive(false);
}
