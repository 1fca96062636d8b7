// The kart's physics step: the ordered list of phases. Each phase lives in the
// file named after it (GroundDetection, DrivingForces, DriftBoostJump, VisualPose).
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "kart/Kart.h"

namespace Skidpan {

using engine::Vector3;

bool Kart::StepGuard() const {
  if (!rotator || !visualHolder || rotator == visualHolder || wheels.empty()) return false;
  for (auto& w : wheels)
    if (!w) return false;  // a destroyed wheel: stay inert until the scene fixes it
  if (!rb || !physics) return false;
  return true;
}

void Kart::OnPhysicsStep() {
  // 1. Guard.
  if (!StepGuard()) return;
  const float dt = GetTime().deltaTime > 0 ? GetTime().deltaTime : GetTime().fixedDeltaTime;
  stepDt = dt;
  // 2. Nearest-surface search upkeep.
  SurfaceSearchUpkeep();
  // 3. Gravity.
  ApplyGravity();
  // 4. Motion frame.
  UpdateMotionFrame();
  // 5. Drive input, brake cancels.
  UpdateDriveInput();
  // 6. Timers.
  UpdateTimers(dt);
  // 7. Ground check; an airborne drift ends when drifting in the air is not allowed.
  const bool wasGrounded = grounded;
  GroundCheck();
  if (drifting && !grounded && !canDriftInAir) CancelDrift();
  // 8. Ground alignment.
  if (grounded || airGrounded) AlignToGround(dt);
  // 9. Burnout and drive target speed.
  UpdateBurnoutAndTargetSpeed();
  // 10. Turn command.
  UpdateTurnCommand(dt);
  // 11. Visual steer.
  UpdateVisualSteer(dt);
  // 12. Lateral grip and drift swing.
  ApplyLateralGrip();
  // 13. Contact forces.
  ApplyContactForces(wasGrounded, dt);
  // 14. Air.
  ApplyAirForces(dt);
  // 15. Boost.
  UpdateBoost(dt);
  // 16. Visual pose, spin-out damping or heading turn.
  UpdateVisualPose(dt);
  // 17. Fall-speed cap.
  CapFallSpeed();
  // 18. Hop push.
  ApplyHopPush();
}

void Kart::AddAcceleration(Vector3 a) {
  if (rb) rb->AddForce(a, engine::ForceMode::Acceleration);
}

void Kart::AddVelocityChange(Vector3 dv) {
  if (rb) rb->AddForce(dv, engine::ForceMode::VelocityChange);
}

Vector3 Kart::BodyVelocity() const { return rb ? rb->Velocity() : Vector3{}; }

}  // namespace Skidpan
