/*
 * Reacts to "Finish" triggers in two separate ways, through the race flow picked up at start or
 * directly on a kart's body; an unset reference is skipped.
 */
#include "race/RaceFinish.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

void Player::OnStart() { gm = RaceFlow::running; }

void Player::OnTriggerEnter(engine::Collider& other) {
  if (!other.Object().CompareTag("Finish")) return;
  if (RaceFlow* flow = gm.Get()) flow->Levelcompleted();
}

void KartFinishTrack::OnTriggerEnter(engine::Collider& other) {
  if (!other.Object().CompareTag("Finish")) return;
  if (engine::SceneObject* k = kart.Get())
    if (auto* rb = k->GetComponent<engine::Rigidbody>()) rb->isKinematic = false;
}
