// Kart: creation, control setters, the frame step, the boost and drift
// bookkeeping, queries and the spin-out sequence.
#include "kart/Kart.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Skidpan {

using engine::Vector3;
namespace math = engine::math;

Kart::Kart() = default;
Kart::~Kart() = default;

void Kart::OnCreate() {
  tr = &GetTransform();
  rb = GetComponent<engine::Rigidbody>();
  if (rb) rb->FreezeRotation(true, true, true);
  physics = engine::PhysicsWorld::Of(GetWorld());

  // A negative limit becomes an empty buffer, and CastRay then reports no hits.
  groundHits.assign(size_t(std::max(0, maxWheelCastHits)), engine::RaycastHit{});
  probeRays.assign(wheels.size(), ProbeRay{});
  probeHits.assign(wheels.size() * groundHits.size(), engine::RaycastHit{});
  collisionContacts.assign(size_t(std::max(0, maxCollisionContactPoints)), engine::ContactPoint{});
  for (auto& p : cornerCastPoints) p = Vector3{};

  stableWheelPoints.clear();
  stableWheelPoints.reserve(wheels.size());
  for (auto& w : wheels) {
    Vector3 world = w ? w->GetTransform().Position() : Vector3{};
    // Kept in the rotator's space, so GroundCheck can place the kart rays from the rotator alone
    // and later wheel movement does not shift them.
    stableWheelPoints.push_back(rotator ? rotator->InverseTransformPoint(world) : world);
  }

  wallDetector = WallCollision::CreateFromType(wallCollisionProps.wallDetectionType);
  currentGravityDir = gravityDir.Normalized();

  if (airGravityMode == GravityMode::NearestSurface && gravityCastsPerFrame > 0) {
    // Set before the routine starts, because the search ends as soon as it finds this flag false.
    isGravityCasting = true;
    gravityRoutine = StartRoutine(EvaluateNearestSurfacePoint());
  }
}

// ---------------------------------------------------------------- setters

// A NaN control (a broken axis, a driver dividing by zero) reads as neutral;
// clamping would pass it on into every force.
static float ControlValue(float v, float lo, float hi) { return std::isnan(v) ? 0.0f : math::Clamp(v, lo, hi); }

void Kart::SetAccel(float accel) { accelInput = active ? ControlValue(accel, 0, 1) : 0; }
void Kart::SetBrake(float brake) { brakeInput = active ? ControlValue(brake, 0, 1) : 0; }
void Kart::SetSteer(float steer) { steerInput = active ? ControlValue(steer, -1, 1) : 0; }

void Kart::SetDrift(bool drift) {
  // The press is worked out before driftButton is overwritten, since it compares the new state
  // with the old. A second call with true clears it again, so a held button counts as one press.
  driftButtonDown = drift && active && !driftButton;
  driftButton = drift && active;
}

void Kart::SetBoost(bool boostIn) {
  boostButtonDown = boostIn && active && !boostButton;
  boostButton = boostIn && active;
}

// ---------------------------------------------------------------- frame step

void Kart::OnFrame() {
  // The hop comes first: it sets jumpTime, so with a nonzero jumpDuration FrameDriftStart does not
  // pick a direction in the same frame. FrameButtons runs last and can cancel a drift just begun,
  // for example when the kart is too slow.
  FrameHopStart();
  FrameDriftStart();
  FrameButtons();
}

void Kart::FrameHopStart() {
  if (canJump && driftButtonDown && !jumped && !spinningOut &&
      (grounded || airGrounded || airTime <= airJumpTimeLimit)) {
    jumped = true;
    leftGroundJump = false;
    jumpTime = jumpDuration;
    boostPadUsed = false;
    jumpEvent.Invoke();
  }
}

void Kart::FrameDriftStart() {
  if (canDrift && (grounded || canDriftInAir) && driftButton && driftReleased && !spinningOut) {
    drifting = true;
    // The direction waits until the kart is on the ground with the hop over. Until then
    // driftReleased stays true and this method tries again next frame.
    if (grounded && jumpTime == 0 && driftDir == 0) {
      if (steerInput != 0) {
        driftDir = int(math::Sign(steerInput));
        driftSwingTime = driftSwingDuration;
      }
      // Used up even when steerInput is 0: a kart going straight at this moment gets no direction
      // until the button is let go and pressed again.
      driftReleased = false;
    }
  }
}

void Kart::DriftButtonUpkeep() {
  if (!driftButton) {
    CancelDrift();
    driftReleased = true;
  } else if (burnout || localVel.z < minDriftSpeed) {
    // Unlike a release, this does not set driftReleased, so a drift that had used it up cannot
    // restart while the button stays held.
    CancelDrift();
  }
}

void Kart::FrameButtons() {
  switch (boostType) {
    case KartBoostType::Manual:
      DriftButtonUpkeep();
      if (canBoost && boostButtonDown && boostAmount > 0 && !spinningOut) {
        validBoost = true;
        boostStartEvent.Invoke();
      }
      break;
    case KartBoostType::DriftManual:
      DriftButtonUpkeep();
      if (canBoost && boostButtonDown) {
        if (boostTime >= driftManualBoostLimit) {
          boostCount += 1;
          // The count multiplies the gain. With boostPower 2 and boostTime 1.5, the first timed
          // press adds 3 and pushes by 1; a second one at the same boostTime adds 6 and pushes by
          // 2.
          AddBoost(boostPower * boostTime * float(boostCount), float(boostCount));
          boostTime = 0;
          boostStartEvent.Invoke();
        } else {
          if (drifting && boostTime > 0 && driftDir != 0) boostFailEvent.Invoke();
          if (driftManualFailCancel) {
            CancelDriftBoost(true);
          } else {
            boostTime = 0;
            boostCount += 1;
          }
        }
      }
      break;
    case KartBoostType::DriftAuto:
    default:
      if (!driftButton) {
        driftReleased = true;
        // Runs on every frame with the button up, but the counters are zero after the first
        // payout, so later calls add nothing and raise no event.
        EndDriftBoost();
      } else if (burnout || localVel.z < minDriftSpeed) {
        // Leaves boostCount and boostTime alone, so levels already earned can still be paid out on
        // release.
        CancelDrift();
      }
      break;
  }
}

// ---------------------------------------------------------------- boost and drift

void Kart::AddBoost(float boostToAdd) {
  if (!canBoost) return;
  if (boostType == KartBoostType::Manual) {
    boostAmount = std::min(boostAmount + boostToAdd, boostAmountLimit);
  } else {
    // Anything over the limit is lost: 9 plus 3 with a limit of 10 gives 10.
    boostReserve = std::min(boostReserve + boostToAdd, boostReserveLimit);
  }
}

void Kart::AddBoost(float boostToAdd, float pushForce) {
  if (!canBoost) return;
  AddBoost(boostToAdd);
  // The push is not reduced when the store is already full.
  AddVelocityChange(forwardDir * pushForce);
}

void Kart::EndDriftBoost() {
  CancelDrift();
  if (canBoost) {
    // Must come before the resets below, which clear the count it pays for. With boostPower 2 and
    // three levels it adds 6 and pushes by 3.
    AddBoost(boostPower * float(boostCount), float(boostCount));
    if (boostCount > 0) boostStartEvent.Invoke();
  }
  boostFailed = false;
  boostCount = 0;
  boostTime = 0;
}

void Kart::CancelDriftBoost(bool failed) {
  boostFailed = failed;
  boostCount = 0;
  boostTime = 0;
}

void Kart::CancelDrift() {
  drifting = false;
  driftDir = 0;
  driftSwingTime = 0;
}

void Kart::EmptyBoostReserve() { boostReserve = 0; }

// ---------------------------------------------------------------- queries

float Kart::GetBoostValue() const {
  switch (boostType) {
    case KartBoostType::Manual:
      return boostAmount / std::max(0.01f, boostAmountLimit);
    case KartBoostType::DriftManual:
      // Returned as it is, not scaled to the range 0 to 1 as in the automatic mode.
      return boostTime;
    case KartBoostType::DriftAuto:
    default:
      // Below the maximum the value is the progress within the current level: boostTime 5 with an
      // interval of 2 leaves 1, which gives 0.5. At the maximum it stays full instead of wrapping
      // round.
      if (boostCount >= maxBoosts) return 1;
      // The interval is floored as in the level count, so a zero or negative one gives no NaN.
      return math::Repeat(boostTime, std::max(0.0001f, autoBoostInterval)) / std::max(0.01f, autoBoostInterval);
  }
}

bool Kart::IsBoostReady() const {
  switch (boostType) {
    case KartBoostType::Manual:
      return boostAmount > 0;
    case KartBoostType::DriftManual:
      return boostTime >= driftManualBoostLimit;
    case KartBoostType::DriftAuto:
    default:
      return boostCount > 0;
  }
}

bool Kart::IsWheelSliding() const {
  for (auto& w : wheels)
    if (w && w->sliding) return true;
  return false;
}

// The first match in wheel order wins, even if other wheels stand on different surfaces; null when
// no wheel matches.
GroundSurfacePresetRef Kart::GetWheelSurface(bool onlySliding) const {
  for (auto& w : wheels)
    if (w && w->grounded && (!onlySliding || w->sliding)) return w->surfaceProps;
  return nullptr;
}

// ---------------------------------------------------------------- spin-out

void Kart::SpinOut(SpinAxis spinType, int spinCount) {
  if (spinningOut) return;
  CancelDrift();
  // Drift levels and the reserve are lost, while boostAmount, the store of the Manual type, is
  // kept.
  CancelDriftBoost(true);
  boostReserve = 0;
  StartRoutine(SpinSequence(spinType, std::max(0, spinCount)));
  spinOutEvent.Invoke();
}

engine::Routine Kart::SpinSequence(SpinAxis axis, int spinAmount) {
  spinningOut = true;
  // Gives a random turning sense. The angle c is therefore signed, and progress is measured by its
  // magnitude.
  float direction = math::Sign(0.5f - GetWorld().random.Value());
  float c = 0;
  float total = float(spinAmount) * 2.0f * engine::kPi;
  // A rate that is not a positive number would never finish the turn and leave
  // the kart spun out for good; such a spin ends at once, like zero turns.
  if (!(spinRate > 0.0f) || !std::isfinite(spinRate)) {
    if (total > 0.0f)
      engine::LogWarning("kart", "spinRate " + std::to_string(spinRate) +
                                     " is not a positive number; the spin-out ends at once (check the kart's tuning)");
    total = 0.0f;
  }
  while (std::fabs(c) < total) {
    float dt = GetTime().fixedDeltaTime;
    // The turn slows over its last radian, and the floor of 0.1 makes sure it still arrives. With
    // spinRate 10 and a step of 0.02 it moves 0.2 at first, 0.1 with half a radian left, and at
    // least 0.02.
    c += direction * spinRate * math::Clamp(total - std::fabs(c), 0.1f, 1.0f) * dt;
    switch (axis) {
      case SpinAxis::Yaw:
        // The forward vector also nods up and down twice a turn, by at most 0.1.
        spinForward = {std::sin(c), 0.1f * std::sin(2 * c), std::cos(c)};
        spinUp = {0, 1, 0};
        break;
      case SpinAxis::Pitch:
        spinForward = {0, std::sin(c), std::cos(c)};
        spinUp = {0, std::cos(c), -std::sin(c)};
        break;
      case SpinAxis::Roll:
        spinUp = {std::sin(c), std::cos(c), 0};
        break;
    }
    // One arc spans the whole spin whatever the number of turns: zero at the start, spinHeight
    // halfway, and back to about zero at the end.
    if (axis == SpinAxis::Pitch || axis == SpinAxis::Roll)
      spinOffset =
          Vector3{0, 1, 0} * spinHeight * std::sin(std::fabs(c) / std::max(total, 0.001f) * engine::kPi);
    co_await engine::NextPhysicsStep();
  }
  // Reached for zero turns too, because the loop is then skipped. Hops, drifts and new spin-outs
  // stay blocked until this flag is cleared.
  spinningOut = false;
  spinForward = {0, 0, 1};
  spinOffset = {0, 0, 0};
  spinUp = {0, 1, 0};
  boostPadUsed = false;
}

}  // namespace Skidpan
