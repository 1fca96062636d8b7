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
// Dues closer than this count as the same instant (the routine clock's own slack).
constexpr double kTimeSlack = 1e-9;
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
  if (KartInput* source = GetComponent<KartInput>()) ListenTo(*source);
}

void ItemCaster::ListenTo(KartInput& source) {
  if (KartInput* old = pressSource_.Get()) old->itemPressEvent.RemoveListener(pressListener_);
  pressSource_ = &source;
  engine::Ref<ItemCaster> self(this);
  pressListener_ = source.itemPressEvent.AddListener([self] {
    if (ItemCaster* c = self.Get()) c->Cast();
  });
}

void ItemCaster::OnDestroy() {
  if (KartInput* old = pressSource_.Get()) old->itemPressEvent.RemoveListener(pressListener_);
  pressSource_.Reset();
}

void ItemCaster::OnFrame() {
  timeSinceCast += GetTime().deltaTime;
  double now = GetTime().time;
  // As a routine started this frame would: queued with the ammo seen now, run
  // after every frame step of the frame whose time reaches it.
  if (ammo != 0 && casterEnem) QueueTimedUse(now + kTimedUseDelay);
  RunDueTimedUses(now);
}

void ItemCaster::Cast() {
  Kart* k = kart.Get();
  Item* it = item.Get();
  if (!it || !k || ammo < 1 || !(timeSinceCast >= minCastInterval) || !k->active || k->spinningOut) return;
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

// Runs hold evenly spaced dues: one frame of holding at a steady frame length
// extends the newest run; a change of frame length (a pause, a slow frame)
// starts a new one. A full ring folds the new due into its newest run, which
// then uses its spacing: a close enough stand-in for frames that long ago.
void ItemCaster::QueueTimedUse(double due) {
  if (runCount_ > 0) {
    TimedRun& last = runs_[(runHead_ + runCount_ - 1) % kRuns];
    double lastDue = last.firstDue + last.step * (last.count - 1);
    if (last.count == 1) {
      last.step = due - last.firstDue;
      last.count = 2;
      return;
    }
    if (std::fabs(due - lastDue - last.step) <= 1e-6 || runCount_ == kRuns) {
      ++last.count;
      return;
    }
  }
  runs_[(runHead_ + runCount_) % kRuns] = {due, 0.0, 1};
  ++runCount_;
}

// Every due use that this frame's time reaches runs now, in order, each a
// Cast() of its own (the interval rule turns the extra ones of a frame away).
void ItemCaster::RunDueTimedUses(double now) {
  while (runCount_ > 0) {
    TimedRun& r = runs_[runHead_];
    if (now < r.firstDue - kTimeSlack) return;
    int due = r.count;
    if (r.step > kTimeSlack) {
      double reached = std::floor((now - r.firstDue + kTimeSlack) / r.step) + 1;
      if (reached < double(r.count)) due = int(reached);
    }
    r.count -= due;
    r.firstDue += r.step * due;
    if (r.count == 0) {
      runHead_ = (runHead_ + 1) % kRuns;
      --runCount_;
    }
    for (int i = 0; i < due; ++i) Cast();
  }
}

}  // namespace Skidpan
