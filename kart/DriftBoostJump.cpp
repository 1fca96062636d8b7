// The physics-step terms of drift, boost and hop: the landing boost, the boost
// reserve's drain and push, the charge logic of the three boost schemes and
// the hop push.
#include <cmath>

#include "kart/Kart.h"

namespace Skidpan {

using engine::Vector3;
namespace math = engine::math;

// Must run while jumped and airTime still describe the hop; ApplyContactForces clears both just
// after.
void Kart::ApplyLandingBoost() {
  if (canBoost && jumped && leftGroundJump && airLandBoost > 0 && !spinningOut) {
    // The push comes from the reserve before the boost is added.
    float push = math::Clamp(boostReserve, 0, 1) * airLandBoost;
    // Air time pays up to airLandBoost: with boostPower 1 and airLandBoost 0.5, 0.2 s in the air
    // adds 0.2 and 2 s adds 0.5.
    AddBoost(boostPower * std::min(airLandBoost, airTime), push);
    boostStartEvent.Invoke();
  }
}

void Kart::UpdateBoost(float dt) {
  // Drain.
  if (boostType == KartBoostType::DriftAuto || boostType == KartBoostType::DriftManual)
    boostReserve = std::max(0.0f, boostReserve - boostBurnRate * dt);
  // Push.
  AddAcceleration(forwardDir * math::Clamp(boostReserve, 0, 1) * (grounded ? boostGroundPush : boostAirPush));

  // Scheme logic.
  switch (boostType) {
    case KartBoostType::DriftAuto:
      if (DriftHasSide()) {
        if (!boostFailed) {
          boostTime += boostRate * dt;
          // Counts whole intervals: a boostTime of 2.5 with interval 1 gives 2, capped at
          // maxBoosts. The small floor prevents division by zero.
          boostCount = std::min(int(std::floor(boostTime / std::max(0.0001f, autoBoostInterval))), maxBoosts);
        }
      } else if (boostTime > 0) {
        // The drift has lost its side with charge stored, so the charge is settled here rather
        // than cancelled.
        EndDriftBoost();
      } else {
        CancelDriftBoost(false);
      }
      break;
    case KartBoostType::DriftManual:
      if (DriftHasSide() && !boostFailed) boostTime = math::Clamp(boostTime + boostRate * dt, 0, 1);
      if (DriftHasSide()) {
        // Charging right up to 1 fails the boost, so the player has to act before the meter fills.
        if (boostTime >= 1) {
          boostFailEvent.Invoke();
          CancelDriftBoost(true);
        } else if (boostCount > maxBoosts - 1) {
          CancelDriftBoost(true);
        }
      } else {
        CancelDriftBoost(false);
        if (boostCount > maxBoosts - 1) CancelDriftBoost(true);
      }
      break;
    case KartBoostType::Manual: {
      float threshold = 0;
      if (DriftHasSide()) {
        AddBoost(driftBoostAdd * dt);
        // Two steps' worth of drift gain, so the sliver just added this step isn't enough by
        // itself to start burning.
        threshold = 2 * driftBoostAdd * dt;
      }
      if (boostButton && boostAmount > threshold && validBoost && !spinningOut) {
        boostAmount = std::max(0.0f, boostAmount - boostBurnRate * dt);
        boostReserve = std::min(boostReserve + boostRate * dt, boostReserveLimit);
      } else if (!boostButton || boostAmount <= threshold || !validBoost) {
        // Manual is left out of the drain at the top and drains here instead. Clearing validBoost
        // keeps a held button from burning until the flag is set again.
        boostReserve = std::max(0.0f, boostReserve - boostBurnRate * dt);
        validBoost = false;
      }
      break;
    }
  }
}

void Kart::ApplyHopPush() {
  // The push fades as UpdateTimers runs jumpTime down: jumpForce 20 gives 4 at 0.2 s left and 2 at
  // 0.1 s.
  if (jumpTime > 0) AddAcceleration(upDir * jumpForce * jumpTime);
}

}  // namespace Skidpan
