#include "items/ItemCaster.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "input/KartInput.h"
#include "items/Item.h"
#include "kart/Kart.h"

namespace Skidpan {

namespace {
// A computer kart uses what it took this long after taking it.
constexpr double kTimedUseDelay = 1.0;
constexpr float kIntervalSlack = 1e-4f;
const std::string kNoName;
}  // namespace

void ItemCaster::OnCreate() {
  kart = GetComponent<Kart>();
  if (Kart* k = kart.Get()) {
    kartTr = &k->GetTransform();
    kartRb = k->Object().GetComponent<engine::Rigidbody>();
    if (engine::Transform* r = k->rotator.Get()) kartCol = r->Object().GetComponent<engine::Collider>();
    // Karts whose solid collider sits on the kart object itself: that is the
    // collider projectiles must learn to ignore, or every cast hits its caster.
    if (!kartCol) kartCol = k->Object().GetComponent<engine::Collider>();
  }
  std::vector<KartInput*> sources;
  Object().GetComponents<KartInput>(sources);
  for (KartInput* source : sources) ListenTo(*source);
}

void ItemCaster::ListenTo(KartInput& source) {
  for (const PressSource& p : pressSources_)
    if (p.source.Get() == &source) return;
  engine::Ref<ItemCaster> self(this);
  uint32_t id = source.itemPressEvent.AddListener([self] {
    if (ItemCaster* c = self.Get()) c->Cast();
  });
  pressSources_.push_back({&source, id});
}

void ItemCaster::OnDestroy() {
  for (const PressSource& p : pressSources_)
    if (KartInput* s = p.source.Get()) s->itemPressEvent.RemoveListener(p.listener);
  pressSources_.clear();
}

void ItemCaster::OnPhysicsStep() {
  const engine::Time& time = GetTime();
  timeSinceCast += time.fixedDeltaTime;
  const uint64_t now = time.physicsStepCount;
  // As a routine started now would: queued with the ammo seen now, due after
  // this many steps, and run once every step's own work is done.
  if (ammo != 0 && casterEnem) {
    const uint64_t delay = uint64_t(std::max(1.0, std::round(kTimedUseDelay / double(time.fixedDeltaTime))));
    QueueTimedUse(now + delay);
  }
  RunDueTimedUses(now);
}

void ItemCaster::Cast() {
  Kart* k = kart.Get();
  Item* it = item.Get();
  // Five 0.02 s steps add up to a hair under 0.1 in floats: a tenth of a
  // millisecond of slack lets them count as the 0.1 s they are.
  if (!it || !k || ammo < 1 || !(timeSinceCast >= minCastInterval - kIntervalSlack) || !k->active ||
      k->spinningOut)
    return;
  ammo = std::max(0, ammo - 1);
  timeSinceCast = 0;

  ItemCastProperties props;
  props.castKart = k;
  if (engine::Rigidbody* body = kartRb.Get()) props.castKartVelocity = body->Velocity();
  if (engine::Transform* t = kartTr.Get()) props.castPoint = t->Position();
  if (engine::Transform* r = k->rotator.Get()) props.castRotation = r->Rotation();
  props.castDirection = k->forwardDir;
  props.castSpeed = 0;
  props.castGravity = k->currentGravityDir;
  props.castCollider = kartCol;

  it->Activate(props);
  castEvent.Invoke();
}

void ItemCaster::GiveItem(Item* givenItem) { GiveItem(givenItem, 1); }

void ItemCaster::GiveItem(Item* givenItem, int ammoCount) {
  item = givenItem;
  ammo = ammoCount;
  itemGivenEvent.Invoke();
}

void ItemCaster::GiveItem(Item* givenItem, int ammoCount, bool bypass) {
  if (bypass || ammo == 0) GiveItem(givenItem, ammoCount);
}

bool ItemCaster::HasItem() const { return ammo >= 1 && item.Get() != nullptr; }

Item* ItemCaster::HeldItem() const { return HasItem() ? item.Get() : nullptr; }

const std::string& ItemCaster::HeldItemName() const {
  Item* it = HeldItem();
  return it ? it->itemName : kNoName;
}

engine::Color ItemCaster::HeldItemColour() const {
  Item* it = HeldItem();
  return it ? it->iconColour : engine::Color::White();
}

int ItemCaster::PendingTimedUses() const {
  int n = 0;
  for (int i = 0; i < runCount_; ++i) n += runs_[(runHead_ + i) % kRuns].count;
  return n;
}

// A step of holding right after the last queued one extends the newest run; a
// gap starts a new run. A full ring (eight separate holds within a second)
// folds the use into its newest run, so it comes due a little sooner.
void ItemCaster::QueueTimedUse(uint64_t due) {
  if (runCount_ > 0) {
    TimedRun& last = runs_[(runHead_ + runCount_ - 1) % kRuns];
    if (last.firstDue + uint64_t(last.count) == due || runCount_ == kRuns) {
      ++last.count;
      return;
    }
  }
  runs_[(runHead_ + runCount_) % kRuns] = {due, 1};
  ++runCount_;
}

// Every use due by now runs, in order, each a Cast() of its own (the interval
// rule turns away all but the first of a step).
void ItemCaster::RunDueTimedUses(uint64_t now) {
  while (runCount_ > 0) {
    TimedRun& r = runs_[runHead_];
    if (r.firstDue > now) return;
    ++r.firstDue;
    if (--r.count == 0) {
      runHead_ = (runHead_ + 1) % kRuns;
      --runCount_;
    }
    Cast();
  }
}

}  // namespace Skidpan
