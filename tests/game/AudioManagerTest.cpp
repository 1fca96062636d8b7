// The interface sounds overlap as one-shots; the sound switch sets the master
// volume and its markers, and the latest AudioManager is the running one.
#include <gtest/gtest.h>

#include "content/game_audio/GameAudio.h"
#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/AudioManager.h"

namespace {
// Sets up a world with an audio system, two marker objects and one manager. The system is added
// before the manager is built, and the closing Flush comes before any test uses the manager.
struct SoundWorld {
  engine::World world;
  engine::AudioSystem audio;
  engine::SceneObject* on;
  engine::SceneObject* off;
  AudioManager* am;
  SoundWorld() {
    world.AddSystem(&audio);
    on = &world.CreateObject("On");
    off = &world.CreateObject("Off");
    auto& obj = world.CreateObject("Audio");
    am = &content::AddGameAudio(obj, on, off);
    world.Flush();
  }
  // `audio` is declared after `world` and is therefore destroyed first; removing it here keeps the
  // world from holding a system that is gone.
  ~SoundWorld() { world.RemoveSystem(&audio); }
};
}  // namespace

TEST(AudioManager, EverySoundPlaysOnceAndTheyOverlap) {
  SoundWorld s;
  ASSERT_EQ(AudioManager::instance, s.am);
  ASSERT_TRUE(s.am->gameAudio);
  // A first place plays three stars in the same frame, all heard together.
  s.am->Stars();
  s.am->Stars();
  s.am->Stars();
  EXPECT_EQ(s.am->gameAudio->OneShotsPlaying(), 3);
  s.am->ButtonClick();
  s.am->LevelComplete();
  s.am->LevelFailed();
  s.am->ItemCollect();
  s.am->PlayAudio(s.am->StarSound);
  // Three stars and five more calls make 8. No tick runs in between, so none of the sounds can
  // have ended before the count.
  EXPECT_EQ(s.am->gameAudio->OneShotsPlaying(), 8);
  s.am->StopSound();
  EXPECT_EQ(s.am->gameAudio->OneShotsPlaying(), 0);
  for (auto* c : {&s.am->buttonClick, &s.am->levelComplete, &s.am->levelFailed, &s.am->AmmoCollect, &s.am->StarSound})
    EXPECT_GT((*c)->Length(), 0.02f) << (*c)->Name();
}

TEST(AudioManager, SoundSwitchSetsVolumeAndMarkers) {
  SoundWorld s;
  s.am->SoundOff();
  EXPECT_EQ(engine::MasterVolume(s.world), 0.0f);
  EXPECT_FALSE(s.on->ActiveSelf());
  EXPECT_TRUE(s.off->ActiveSelf());
  s.am->SoundOn();
  EXPECT_EQ(engine::MasterVolume(s.world), 1.0f);
  // Each marker is active exactly when its own state holds, so every switch has to change both
  // objects.
  EXPECT_TRUE(s.on->ActiveSelf());
  EXPECT_FALSE(s.off->ActiveSelf());
}

TEST(AudioManager, TheLatestIsTheInstanceAndADestroyedOneLetsGo) {
  SoundWorld s;
  auto& second = content::AddGameAudio(s.world.CreateObject("Audio2"));
  s.world.Flush();
  EXPECT_EQ(AudioManager::instance, &second);
  s.world.Destroy(s.am->Object());  // the older one going does not clear the newer
  // The object is destroyed here but the result is read only after a tick, which gives the removal
  // time to take effect.
  s.world.Tick(0.02f);
  EXPECT_EQ(AudioManager::instance, &second);
  s.world.Destroy(second.Object());
  s.world.Tick(0.02f);
  EXPECT_EQ(AudioManager::instance, nullptr);
}

TEST(AudioManager, WithoutSoundsNothingIsMadeOrPlayed) {
  SoundWorld s;
  auto& quiet = content::AddGameAudio(s.world.CreateObject("Quiet"), nullptr, nullptr, /*sounds=*/false);
  s.world.Flush();
  // Missing clips are empty references while the audio source still exists, so the play calls
  // below have to cope with an empty clip.
  EXPECT_FALSE(quiet.buttonClick || quiet.levelComplete || quiet.levelFailed || quiet.AmmoCollect || quiet.StarSound);
  ASSERT_TRUE(quiet.gameAudio);
  quiet.Stars();
  quiet.LevelComplete();
  EXPECT_EQ(quiet.gameAudio->OneShotsPlaying(), 0);
}
