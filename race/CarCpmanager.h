#pragma once
// CarCpmanager: on every racing kart. Measures progress (`distance`, ranked by
// RaceManager), remembers the last checkpoint as the respawn point, counts laps
// at the "Finish" trigger (2 s debounce), holds a computer kart 0.7 s after it
// finishes, puts a kart back on its checkpoint after an "Obstacle" hit or a fall
// below the level, and, when the player's kart finishes, awards stars and coins
// and writes the level's star record.
#include "drivers/BasicWaypointFollowerDrift.h"
#include "drivers/BasicWaypointFollowerPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Label.h"
#include "kart/TransformRef.h"
#include "race/RaceFlow.h"

namespace engine {
class Rigidbody;
}

class CarCpmanager : public engine::Component {
 public:
  enum class type { player = 0, enemy = 1 };

  static constexpr int kLapsToFinish = 3;

  int carPosition = 0;                // 1 = leader, written by the standings
  Skidpan::TransformRef respawn;      // last checkpoint passed (the grid slot at first)
  type _type = type::player;          // shows the position on posText
  engine::Ref<engine::ui::Label> posText;
  engine::Ref<engine::ui::Label> LapText;
  float distance = 0;                 // m: last checkpoint's route distance + travelled since
  engine::Vector3 previosPos;         // position last frame
  bool oncelap = false;               // finish debounce, true for 2 s after a crossing
  int laps = 0;                       // finish crossings counted
  engine::Ref<RaceFlow> gm;
  bool player = false;                // the player's lap and result rules
  int star = 0;
  int score = 0;
  engine::Ref<Skidpan::BasicWaypointFollowerPlayer> basic;  // the wrong-way flag (none on autopilot)
  engine::Ref<engine::SceneObject> bike;                    // the visible body, blinked after a respawn

  // A kart whose position falls this far below its respawn point is put back.
  float fallDepth = 25;  // m
  // A kart a computer drives that stays within stuckRadius of one spot this long (wedged
  // against a wall or prop, its backing out not freeing it) is put back too.
  float stuckSeconds = 3;  // s; 0 switches it off
  float stuckRadius = 4;   // m
  // A kart a computer drives that passes no checkpoint for this long (lost, or circling
  // against a wall) is put back as well.
  float lostSeconds = 10;  // s; 0 switches it off

  void OnStart() override;
  // Distance and the fall check on the step's poses; the position text per frame.
  void OnPhysicsStep() override;
  void OnFrame() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnContactBegin(const engine::Collision& c) override;

  // Stops the kart on its respawn point, upright.
  void Respawn();

  // Race results (for the report): game time of each counted crossing.
  float LapTime(int lap) const { return lap >= 0 && lap < kLapsToFinish ? lapTimes_[lap] : 0; }
  bool Finished() const { return laps >= kLapsToFinish; }
  float FinishTime() const { return finishTime_; }
  int Respawns() const { return respawns_; }
  int FinishPlace() const { return finishPlace_; }
  // carPosition when the kart crossed the line for the last time.
  int FinishStanding() const { return finishStanding_; }
  // Stars and coins the player's finish earned.
  int CoinsEarned() const { return coinsEarned_; }

 private:
  engine::Routine laponce();
  engine::Routine SpawnWait();
  engine::Routine FinishStopWait();
  void CountLap(bool counted);
  void PlayerFinished();
  void StartSpawnWait();
  engine::Rigidbody* Body() const;

  bool hasPrevious_ = false;
  engine::Ref<Skidpan::BasicWaypointFollowerDrift> driver_;  // set when a computer drives this kart
  engine::Vector3 stuckAnchor_;
  float stuckTime_ = 0;
  float sinceCheckpoint_ = 0;
  bool spawning_ = false;
  float raceStart_ = 0;
  float lapTimes_[kLapsToFinish] = {0, 0, 0};
  float finishTime_ = 0;
  int finishPlace_ = 0;
  int finishStanding_ = 0;
  int respawns_ = 0;
  int coinsEarned_ = 0;
};
