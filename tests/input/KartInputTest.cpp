/*
 * Each kind of input source sits beside a Kart, and the tests check what the kart receives and how
 * often the item event fires. The player and mobile sources read the static values of InputManager
 * during a tick. No manager exists in these worlds, so the tests write those values by hand and
 * they stay until changed. The action source is driven by calling its callbacks with contexts
 * built on the spot.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/ActionMap.h"
#include "input/InputManager.h"
#include "input/KartInput.h"
#include "kart/Kart.h"

using namespace Skidpan;

namespace {
template <class Source>
struct KartRig {
  engine::World world;
  Kart* kart;
  Source* source;
  int presses = 0;  // item presses heard on the source's event
  // Passing false leaves the item event without a listener, to show that a press nobody hears does
  // no harm.
  explicit KartRig(bool listen = true) {
    auto& o = world.CreateObject("kart");
    kart = &o.AddComponent<Kart>();
    source = &o.AddComponent<Source>();
    // The listener keeps this rig's address, so a rig must stay where it was built and not be
    // copied or moved.
    if (listen) source->itemPressEvent.AddListener([this] { ++presses; });
    world.Flush();
  }
};
}  // namespace

TEST(KartInput, PlayerCopiesTheStandardChannelAndPressesItems) {
  KartRig<KartInputPlayer> rig;
  InputManager::accelInput = 0.8f;
  InputManager::brakeInput = 0.1f;
  InputManager::steerInput = -3.0f;  // the kart's setter clamps
  InputManager::driftButton = true;
  InputManager::boostButton = false;
  InputManager::itemButtonDown = true;
  rig.world.Tick(0.02f);
  EXPECT_FLOAT_EQ(rig.kart->AccelInput(), 0.8f);
  EXPECT_FLOAT_EQ(rig.kart->BrakeInput(), 0.1f);
  EXPECT_FLOAT_EQ(rig.kart->SteerInput(), -1.0f);
  EXPECT_TRUE(rig.kart->DriftButton());
  EXPECT_EQ(rig.presses, 1);
  // The flag is left up on purpose. The source does no edge detection of its own, so ending a
  // press after one frame is the manager's work.
  rig.world.Tick(0.02f);
  EXPECT_EQ(rig.presses, 2) << "a kart presses in every frame it sees the flag";
  // The flag is static, and a player kart in a later test would take it for a press.
  InputManager::itemButtonDown = false;
}

TEST(KartInput, InactiveKartGetsNeutralControls) {
  KartRig<KartInputMobile> rig(false);
  rig.kart->active = false;
  // Every control is set to something other than neutral, so the zeros below can only come from
  // the kart being inactive.
  InputManager::MobileInput = {.accelInput = 1, .brakeInput = 1, .steerInput = 0.7f, .driftButton = true,
                               .boostButton = true, .itemButtonDown = true};
  rig.world.Tick(0.02f);  // nobody listens: the press goes nowhere
  EXPECT_EQ(rig.kart->AccelInput(), 0.0f);
  EXPECT_EQ(rig.kart->BrakeInput(), 0.0f);
  EXPECT_EQ(rig.kart->SteerInput(), 0.0f);
  EXPECT_FALSE(rig.kart->DriftButton());
  EXPECT_FALSE(rig.kart->BoostButton());
  InputManager::MobileInput = {};
}

TEST(KartInput, ActionCallbacksReadTheirContext) {
  KartRig<KartInputSystem> rig;
  KartInputSystem& s = *rig.source;
  engine::Control key = engine::Control::Key('x');
  engine::Control stick = engine::Control::Stick(engine::GamepadAxis::LeftX);

  // Both pressed flags are true, so isButton alone is what makes the drift and item callbacks
  // refuse this context.
  engine::ActionContext stickCtx{.control = &stick, .value = -0.6f, .isButton = false, .pressed = true,
                                 .pressedThisFrame = true};
  s.OnSteer(stickCtx);
  s.OnDrift(stickCtx);  // not a button: no drift
  s.OnItemPress(stickCtx);
  EXPECT_FLOAT_EQ(s.TargetSteer(), -0.6f);
  EXPECT_FALSE(s.Drifting());
  EXPECT_EQ(rig.presses, 0);

  engine::ActionContext held{.control = &key, .value = 1, .isButton = true, .pressed = true, .pressedThisFrame = false};
  // Boost follows the held state, while an item press wants pressedThisFrame. The same context
  // therefore starts a boost and fires no item.
  s.OnBoost(held);
  s.OnItemPress(held);  // held but not pressed this frame
  EXPECT_TRUE(s.Boosting());
  EXPECT_EQ(rig.presses, 0);
  held.pressedThisFrame = true;
  s.OnItemPress(held);
  EXPECT_EQ(rig.presses, 1);
  // Boost was on just before, so the callback must actively switch it off and not merely ignore
  // the context.
  s.OnBoost(engine::ActionContext{});  // no control at all
  EXPECT_FALSE(s.Boosting());
}
