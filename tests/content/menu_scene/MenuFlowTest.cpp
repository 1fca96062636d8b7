// The menu scene as a player uses it: the main menu, the garage, the level
// selection and their notices, on the game's own cars and levels, with the
// saved progress in an in-memory store.
#include <gtest/gtest.h>

#include "MenuWorld.h"
#include "engine/ui/Canvas.h"
#include "ads/AdsPluginScript.h"
#include "game/CarSelection.h"
#include "game/LevelSelection.h"

namespace {

using engine::ui::Button;
using engine::ui::Label;

// Null when the current scene has no object of that name or the object lacks the component, so a
// caller should check before using it.
CarSelection* Garage(MenuWorld& m) {
  auto* o = m.Object("GaragePanel");
  return o ? o->GetComponent<CarSelection>() : nullptr;
}

TEST(MenuScene, OpensOnTheMainMenuAlone) {
  MenuWorld m;
  m.Open();
  EXPECT_EQ(m.Panel(), "MainMenuPanel");
  for (const char* other : {"SettingsPanel", "GaragePanel", "LevelSelectionPanel", "ExitPanel", "LoadingPanel"})
    EXPECT_FALSE(m.Showing(other)) << other;
  auto* coins = m.Object("MainCoins Total")->GetComponent<Label>();
  EXPECT_EQ(coins->text, "0");
  // The coin display follows the store in the frame that changes it.
  m.store.SetInt("TotalEarning", 420);
  // The label is read only after a tick, because setting the store alone is not expected to
  // rewrite its text.
  m.Frames(1);
  EXPECT_EQ(coins->text, "420");
}

TEST(MenuScene, PlayOpensTheGarageAfterTheLoadingAnimationWithCarZeroOwnedAndSelected) {
  MenuWorld m;
  m.Open();
  // Clicks() counts sounds still playing, not a running total, so a press is measured against the
  // count taken just before it.
  int before = m.Clicks();
  m.Press("Play");
  EXPECT_EQ(m.Clicks(), before + 1);
  EXPECT_TRUE(m.Showing("LoadingPanel"));
  EXPECT_TRUE(m.Showing("MainMenuPanel"));  // until the animation ends
  // 0.7 seconds is 42 ticks at 60 a second, enough for the loading animation to finish and the
  // panels to swap.
  m.Seconds(0.7f);
  EXPECT_EQ(m.Panel(), "GaragePanel");
  EXPECT_FALSE(m.Showing("MainMenuPanel"));
  EXPECT_FALSE(m.Showing("LoadingPanel"));
  // The value stored for car zero is 1 although its CarIndex is 0, so this key can't be compared
  // with the index directly. A key never written reads as 0, which makes both values here proof of
  // a write.
  EXPECT_EQ(m.Key("SelectedBike"), 1);
  EXPECT_EQ(m.Key("BikeStatus0"), 1);
  EXPECT_FALSE(m.Showing("Buy"));
  EXPECT_TRUE(m.Showing("Confirm"));
  EXPECT_FALSE(m.Showing("LeftArrow"));
  EXPECT_TRUE(m.Showing("RightArrow"));
  EXPECT_TRUE(m.Showing("CarDisplay0"));
  EXPECT_FALSE(m.Showing("CarDisplay1"));
}

TEST(MenuScene, ShouldersPageTheGarageAndStopAtTheEnds) {
  MenuWorld m;
  m.Open();
  m.ToGarage();
  // The button is held for one frame and released for one. Without the release frame a second tap
  // of the same shoulder would look like one long hold rather than a new press.
  auto tap = [&](engine::GamepadButton b) {
    m.input.SetGamepadButton(b, true);
    m.Frames(1);
    m.input.SetGamepadButton(b, false);
    m.Frames(1);
  };
  tap(engine::GamepadButton::LeftShoulder);
  EXPECT_EQ(CarSelection::CarIndex, 0);
  tap(engine::GamepadButton::RightShoulder);
  EXPECT_EQ(CarSelection::CarIndex, 1);
  m.Press("Buy");  // the offer is open: the shoulders wait
  tap(engine::GamepadButton::RightShoulder);
  EXPECT_EQ(CarSelection::CarIndex, 1);
}

TEST(MenuScene, ArrowsStopAtBothEndsAndReopeningTheGarageShowsCarZero) {
  MenuWorld m;
  m.Open();
  m.ToGarage();
  CarSelection* g = Garage(m);
  ASSERT_NE(g, nullptr);
  // At least three cars are needed so that the row has a middle as well as two ends.
  int n = g->CarCount();
  ASSERT_GE(n, 3);
  m.Press("LeftArrow");  // hidden at car 0, but pressing it anyway keeps car 0
  EXPECT_EQ(CarSelection::CarIndex, 0);
  int before = m.Clicks();
  // Calling the handler directly skips the button. The click still sounds when the index can't
  // move, so the sound is not a sign that the car changed.
  g->LeftButtonFun();
  EXPECT_EQ(m.Clicks(), before + 1);
  EXPECT_EQ(CarSelection::CarIndex, 0);
  // From car 0 the last car is n - 1 steps away, so n + 2 calls make three too many. With three
  // cars, two calls move to index 2 and the other three must leave it there.
  for (int i = 0; i < n + 2; ++i) g->RightButtonFun();
  m.Frames(1);
  EXPECT_EQ(CarSelection::CarIndex, n - 1);
  EXPECT_FALSE(m.Showing("RightArrow"));
  EXPECT_TRUE(m.Showing("LeftArrow"));
  EXPECT_TRUE(m.Showing("CarDisplay" + std::to_string(n - 1)));
  EXPECT_TRUE(m.Showing("Buy"));  // a locked car
  EXPECT_FALSE(m.Showing("Confirm"));

  m.Press("GarageBack");
  m.Seconds(0.7f);
  ASSERT_EQ(m.Panel(), "MainMenuPanel");
  // CarIndex is static and still holds the last car from above, so only a reset on opening can
  // bring it back to 0.
  m.ToGarage();
  EXPECT_EQ(CarSelection::CarIndex, 0);
  for (int i = 0; i < n; ++i) EXPECT_EQ(m.Showing("CarDisplay" + std::to_string(i)), i == 0) << i;
}

TEST(MenuScene, AThumbnailChoosesItsCarWithoutAClick) {
  MenuWorld m;
  m.Open();
  m.ToGarage();
  // Half a second of frames lets the clicks of the way here fade. If one ended during the press
  // below, the count would drop and the comparison would fail for the wrong reason.
  m.Frames(30);  // earlier clicks have ended
  int before = m.Clicks();
  m.Press("Car2");
  EXPECT_EQ(m.Clicks(), before);
  EXPECT_EQ(CarSelection::CarIndex, 2);
  EXPECT_TRUE(m.Showing("CarDisplay2"));
  EXPECT_TRUE(m.Showing("CarFrame2"));
  EXPECT_FALSE(m.Showing("CarFrame0"));
  EXPECT_TRUE(m.Showing("LeftArrow"));
  // Each thumbnail is a picture of its own car (its own texture), not a plain swatch.
  std::vector<engine::ui::TextureId> pictures;
  // The loop ends at the first index with no thumbnail object, so it follows the number of cars in
  // the game's data.
  for (int i = 0; m.Object("Car" + std::to_string(i)); ++i) {
    auto* picture = m.Object("Car" + std::to_string(i) + " Picture");
    ASSERT_NE(picture, nullptr);
    const engine::ui::TextureId id = picture->GetComponent<engine::ui::Image>()->texture;
    EXPECT_NE(id, 0u);
    // Each texture id is compared with those of the earlier cars, so two cars sharing one picture
    // fail here.
    EXPECT_EQ(std::count(pictures.begin(), pictures.end(), id), 0);
    pictures.push_back(id);
  }
  // Guards against the loop finding no thumbnails, or just one, and passing without having
  // compared anything.
  EXPECT_GE(pictures.size(), 2u);
}

TEST(MenuScene, BuyingAtExactlyThePriceAndOneCoinShort) {
  // Each amount gets a fresh world and an empty store, so the purchase of the first round can't
  // leak into the second.
  for (int shortBy : {0, 1}) {
    SCOPED_TRACE(shortBy ? "one coin short" : "exactly the price");
    MenuWorld m;
    m.Open();
    m.ToGarage();
    CarSelection* g = Garage(m);
    int price = g->prices[1];
    ASSERT_GT(price, 0);
    // With a price of 500, for example, the rounds start with 500 and 499 coins: the first ends at
    // 0 with the car owned, the second keeps all 499 and the car stays locked.
    m.store.SetInt("TotalEarning", price - shortBy);
    m.Press("Car1");
    m.Press("Buy");  // asks first
    EXPECT_EQ(m.Panel(), "UnlockPanel");
    m.Press("UnlockYes");
    EXPECT_FALSE(m.Showing("UnlockPanel"));
    if (shortBy == 0) {
      EXPECT_EQ(m.Key("TotalEarning"), 0);
      EXPECT_EQ(m.Key("BikeStatus1"), 1);
      EXPECT_EQ(m.Panel(), "PurchaseSuccesfulPanel");
      EXPECT_FALSE(m.Showing("Buy"));
      EXPECT_FALSE(m.Showing("PriceTag"));
      // Confirm is checked once the success notice is closed, when the garage is back in front
      // with the car now owned.
      m.Press("PurchaseOK");
      EXPECT_TRUE(m.Showing("Confirm"));
      EXPECT_FALSE(m.Showing("CarLock1"));
    } else {
      EXPECT_EQ(m.Key("TotalEarning"), price - 1);
      EXPECT_EQ(m.Key("BikeStatus1"), 0);
      EXPECT_EQ(m.Panel(), "InsufficientCashPanel");
      m.Press("CashOK");
      EXPECT_EQ(m.Panel(), "GaragePanel");
      EXPECT_TRUE(m.Showing("CarLock1"));
    }
  }
}

TEST(MenuScene, ARewardedAdPaysOnlyWhileTheGarageShows) {
  MenuWorld m;
  m.Open();
  auto& ads = m.world.CreateObject("Ads").AddComponent<AdsPluginScript>();
  // The manager needs a frame before its static instance points to it.
  m.Frames(1);
  ASSERT_EQ(AdsPluginScript::instance, &ads);
  // Invoking the event stands for a video watched to its end, so no real ad is needed. The same
  // event is raised in three places, and only the one in the garage may add the 100 coins.
  ads.onRewardedAdComplete.Invoke();  // main menu: nothing
  EXPECT_EQ(m.Key("TotalEarning"), 0);
  m.ToGarage();
  ads.onRewardedAdComplete.Invoke();
  EXPECT_EQ(m.Key("TotalEarning"), 100);
  m.Frames(1);
  EXPECT_EQ(m.Object("GarageCoins Total")->GetComponent<Label>()->text, "100");
  m.Press("GarageBack");
  // The garage stays up until the loading animation ends, so the wait is needed before the event
  // counts as coming from outside it.
  m.Seconds(0.7f);
  ads.onRewardedAdComplete.Invoke();
  EXPECT_EQ(m.Key("TotalEarning"), 100);
  // The instance is static and shared by all tests of the process, and the next test counts on
  // there being no ad manager.
  m.world.Destroy(ads.Object());
  m.Frames(1);
}

TEST(MenuScene, WatchingWithNoVideoReadySaysSoAndTheOfferStartsOverNextTime) {
  MenuWorld m;
  m.Open();
  m.ToGarage();
  m.Press("FreeCoins");
  EXPECT_EQ(m.Panel(), "FreeCashPanel");
  auto* text = m.Object("FreeCashPanel Message")->GetComponent<Label>();
  // The wording is remembered because the same label shows both the offer and the refusal.
  // Reopening the panel has to put the first text back.
  std::string offer = text->text;
  m.Press("WatchVideo");  // no ad manager, no video
  EXPECT_NE(text->text, offer);
  EXPECT_EQ(m.Key("TotalEarning"), 0);
  m.Press("FreeCoinsClose");
  EXPECT_EQ(m.Panel(), "GaragePanel");
  m.Press("FreeCoins");
  EXPECT_EQ(text->text, offer);
}

TEST(MenuScene, FreshLevelSelectionOffersLevelZeroOnly) {
  MenuWorld m;
  m.Open();
  m.ToLevels();
  ASSERT_EQ(m.Panel(), "LevelSelectionPanel");
  EXPECT_TRUE(m.ButtonNamed("Level0")->interactable);
  EXPECT_FALSE(m.Showing("Level0Lock"));
  EXPECT_TRUE(m.Showing("Level0Marker"));
  EXPECT_FALSE(m.Showing("Level0Star0"));
  // The game's data may hold a single level, in which case there is no locked neighbour to check.
  if (m.Object("Level1")) {
    EXPECT_FALSE(m.ButtonNamed("Level1")->interactable);
    EXPECT_TRUE(m.Showing("Level1Lock"));
    EXPECT_FALSE(m.Showing("Level1Marker"));
  }
}

TEST(MenuScene, UnlockedLevelPastTheLastButtonUnlocksAllWithTheMarkerOnTheLast) {
  MenuWorld m;
  // The progress is stored before the scene opens, as it would be for a returning player. 99 lies
  // past the last button, so the marker has to be held at index n - 1.
  m.store.SetInt("UnlockedLevel", 99);
  m.store.SetInt("level0", 2);
  m.store.SetInt("level1", 0);
  m.store.SetInt("level2", 7);  // more than there are stars: all three
  m.Open();
  m.ToLevels();
  auto* levels = m.Object("LevelSelectionPanel")->GetComponent<LevelSelection>();
  int n = int(levels->levelButtons.size());
  for (int i = 0; i < n; ++i) {
    std::string id = "Level" + std::to_string(i);
    EXPECT_TRUE(m.ButtonNamed(id)->interactable) << id;
    EXPECT_FALSE(m.Showing(id + "Lock")) << id;
    EXPECT_EQ(m.Showing(id + "Marker"), i == n - 1) << id;
  }
  // Stars are numbered from zero: a stored 2 lights Star0 and Star1 and leaves Star2 dark.
  EXPECT_TRUE(m.Showing("Level0Star0"));
  EXPECT_TRUE(m.Showing("Level0Star1"));
  EXPECT_FALSE(m.Showing("Level0Star2"));
  if (n > 2) {
    EXPECT_FALSE(m.Showing("Level1Star0"));
    EXPECT_TRUE(m.Showing("Level2Star2"));
    // 2 + 0 + 3 (the 7 counts as all three) of 3 per level.
    EXPECT_EQ(m.Object("StarTotal Text")->GetComponent<Label>()->text, "5 / " + std::to_string(3 * n));
  }
}

TEST(MenuScene, ALockedLevelShowsTheNoticeAndStillStoresItsIndex) {
  MenuWorld m;
  m.Open();
  m.ToLevels();
  if (!m.Object("Level1")) GTEST_SKIP() << "one level only";
  // The lock mark is pressed rather than the level's own button, which is not interactable while
  // the level is locked.
  m.Press("Level1Lock");
  EXPECT_EQ(m.Panel(), "LockLevelPanel");
  // The index is written even though no race starts, so the "level" key alone doesn't prove that
  // the level is open.
  EXPECT_EQ(m.Key("level"), 1);
  EXPECT_FALSE(m.world.SceneChangePending());
  m.Press("LockOK");
  EXPECT_EQ(m.Panel(), "LevelSelectionPanel");
}

TEST(MenuScene, AnUnlockedLevelClicksTwiceAndLoadsTheRace) {
  MenuWorld m;
  m.Open();
  m.ToLevels();
  m.Frames(30);
  int before = m.Clicks();
  // Click() is used instead of Press() because Press() also runs a frame. Both clicks must land
  // before any tick, while the menu scene and its Level0 button still exist and the sounds can be
  // counted.
  m.ButtonNamed("Level0")->Click();
  EXPECT_EQ(m.Clicks(), before + 2);
  EXPECT_EQ(m.Key("level"), 0);
  EXPECT_TRUE(m.Showing("LoadingPanel"));
  m.ButtonNamed("Level0")->Click();  // a second press while loading starts nothing more
  // The scene change happens during the ticks, so the current scene is read only after a few of
  // them.
  m.Frames(3);
  EXPECT_EQ(m.world.CurrentScene().Name(), "GamePlay");
}

TEST(MenuScene, ShowingTheLevelsAgainScrollsBackToTheStart) {
  MenuWorld m;
  m.Open();
  m.ToLevels();
  auto* levels = m.Object("LevelSelectionPanel")->GetComponent<LevelSelection>();
  auto* scroll = levels->scroll.Get();
  ASSERT_NE(scroll, nullptr);
  // Position 1 is the far end of the row and 0 its start. The panel is left and shown again within
  // one scene, so the position would survive if showing it didn't reset it.
  scroll->SetHorizontalPosition(1.0f);
  m.Press("LevelsBack");
  m.Seconds(0.7f);
  EXPECT_EQ(m.Panel(), "GaragePanel");
  m.Press("Confirm");
  m.Seconds(0.7f);
  EXPECT_EQ(scroll->HorizontalPosition(), 0.0f);
}

// The track row is wider than any screen: its arrows and dots say so. The
// arrows page it (greyed at the end with nothing more), the dots light the
// tracks in view, and the shoulders page it as the arrows do.
TEST(MenuScene, TheLevelRowShowsItScrollsAndPagesToBothEnds) {
  for (engine::Vector2 screen : {engine::Vector2{1280, 720}, engine::Vector2{2400, 1080}, engine::Vector2{1024, 768}}) {
    SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
    MenuWorld m(screen);
    m.Open();
    m.ToLevels();
    auto* scroll = m.Object("LevelSelectionPanel")->GetComponent<LevelSelection>()->scroll.Get();
    ASSERT_NE(scroll, nullptr);
    // Gives null for an arrow that is missing or hidden, so the assertions below must pass before
    // the arrows are dereferenced.
    auto arrow = [&](const char* name) { return m.Showing(name) ? m.ButtonNamed(name) : nullptr; };
    // A dot counts as lit when it shows with an alpha above 0.9. A missing or hidden dot counts as
    // unlit, so the checks for true are the ones that prove the dots exist.
    auto lit = [&](int i) {
      auto* o = m.Object("LevelDot" + std::to_string(i));
      return o && o->ActiveInHierarchy() && o->GetComponent<engine::ui::Image>()->color.a > 0.9f;
    };
    const int n = int(m.Object("LevelDots")->GetTransform().Children().size());
    ASSERT_GE(n, 6);
    ASSERT_NE(arrow("LevelsScrollLeft"), nullptr);
    ASSERT_NE(arrow("LevelsScrollRight"), nullptr);
    EXPECT_FALSE(arrow("LevelsScrollLeft")->interactable);
    EXPECT_TRUE(arrow("LevelsScrollRight")->interactable);
    EXPECT_TRUE(lit(0));
    EXPECT_FALSE(lit(n - 1));
    int presses = 0;
    // The bound of n presses keeps the test from hanging if the arrow never greys out.
    while (arrow("LevelsScrollRight")->interactable && presses < n) {
      m.Press("LevelsScrollRight");
      // 36 frames let the row finish sliding, so that the arrow's state and the position are read
      // at rest.
      m.Seconds(0.6f);
      ++presses;
    }
    EXPECT_EQ(scroll->HorizontalPosition(), 1.0f);
    EXPECT_GE(presses, 2);  // a page at a time, not all at once
    EXPECT_TRUE(lit(n - 1));
    EXPECT_FALSE(lit(0));
    EXPECT_TRUE(arrow("LevelsScrollLeft")->interactable);
    // A page back with the left shoulder.
    m.input.SetGamepadButton(engine::GamepadButton::LeftShoulder, true);
    m.Frames(1);
    m.input.SetGamepadButton(engine::GamepadButton::LeftShoulder, false);
    m.Seconds(0.6f);
    // One page back from the end must land strictly between the ends, which fits the two or more
    // pages needed to cross the row.
    EXPECT_LT(scroll->HorizontalPosition(), 1.0f);
    EXPECT_GT(scroll->HorizontalPosition(), 0.0f);
    EXPECT_TRUE(arrow("LevelsScrollRight")->interactable);
  }
}

// Keys walk the track cards one by one, the row following the focus; the
// page arrows are for pointers and never take the focus between two cards.
TEST(MenuScene, KeysWalkEveryTrackCardPastThePageArrows) {
  for (engine::Vector2 screen : {engine::Vector2{1280, 720}, engine::Vector2{2400, 1080}, engine::Vector2{1024, 768}}) {
    SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
    MenuWorld m(screen);
    // Opens every level, so that each card is interactable and the walk has no locked ones in it.
    m.store.SetInt("UnlockedLevel", 99);
    m.Open();
    m.ToLevels();
    auto* levels = m.Object("LevelSelectionPanel")->GetComponent<LevelSelection>();
    const int n = int(levels->levelButtons.size());
    auto* canvas = m.Object("MenuCanvas")->GetComponent<engine::ui::Canvas>();
    // One frame down and one up makes each call a separate key press, which should move the focus
    // by exactly one card.
    auto key = [&](int code) {
      m.input.SetKey(code, true);
      m.Frames(1);
      m.input.SetKey(code, false);
      m.Frames(1);
    };
    canvas->Select(levels->levelButtons[0]->GetComponent<engine::ui::Widget>());
    for (int i = 1; i < n; ++i) {
      key(engine::key::Right);
      // An assertion that stops the test, since after one wrong step every later name would be off
      // as well.
      ASSERT_EQ(canvas->Selected()->Object().name, "Level" + std::to_string(i));
    }
    EXPECT_GT(levels->scroll->HorizontalPosition(), 0.95f);  // the last card in view (its gap may not be)
    for (int i = n - 2; i >= 0; --i) {
      key(engine::key::Left);
      ASSERT_EQ(canvas->Selected()->Object().name, "Level" + std::to_string(i));
    }
    // The way back allows the same 0.05 of slack as the way out, as following the focus only has
    // to bring the first card into view.
    EXPECT_LT(levels->scroll->HorizontalPosition(), 0.05f);
  }
}

TEST(MenuScene, ExitThenNoChangesNothingExitThenYesQuits) {
  MenuWorld m;
  m.Open();
  m.Press("Exit");
  EXPECT_EQ(m.Panel(), "ExitPanel");
  m.Press("ExitNo");
  EXPECT_EQ(m.Panel(), "MainMenuPanel");
  // Checked before Exit is pressed again, so a quit requested by the No button can't be mistaken
  // for the one from Yes.
  EXPECT_FALSE(m.world.QuitRequested());
  m.Press("Exit");
  m.Press("ExitYes");
  EXPECT_TRUE(m.world.QuitRequested());
}

TEST(MenuScene, BackGoesBackOnePanelAndOnTheMainMenuAsksToLeave) {
  MenuWorld m;
  m.Open();
  // Takes the key code because the app's back key and Escape must act alike. The release frame
  // lets the next call count as a new press.
  auto back = [&](int code) {
    m.input.SetKey(code, true);
    m.Frames(1);
    m.input.SetKey(code, false);
    m.Frames(1);
  };
  back(engine::key::AppBack);
  EXPECT_EQ(m.Panel(), "ExitPanel");
  back(engine::key::Escape);
  EXPECT_EQ(m.Panel(), "MainMenuPanel");
  m.ToLevels();
  ASSERT_EQ(m.Panel(), "LevelSelectionPanel");
  // The gamepad's B button is a third way back. It starts the same loading animation as the
  // on-screen back button, so the panel has not changed yet.
  m.input.SetGamepadButton(engine::GamepadButton::B, true);
  m.Frames(1);
  m.input.SetGamepadButton(engine::GamepadButton::B, false);
  m.Frames(1);
  EXPECT_TRUE(m.Showing("LoadingPanel"));
  back(engine::key::Escape);  // ignored while loading
  m.Seconds(0.7f);
  // Had the Escape during loading been kept for later, the menu would have gone back two panels
  // and shown the main menu here.
  EXPECT_EQ(m.Panel(), "GaragePanel");
  back(engine::key::Escape);
  m.Seconds(0.7f);
  EXPECT_EQ(m.Panel(), "MainMenuPanel");
}

TEST(MenuScene, RateAndMoreGamesOpenTheConfiguredAddresses) {
  MenuWorld m;
  m.Open();
  m.Press("Rate");
  // The services' clock stands still unless the test moves it. The frame run by each press
  // therefore doesn't count, and both presses fall at time 0.
  m.Press("MoreGames");  // in the same second: ignored
  EXPECT_EQ(m.opened.size(), 1u);
  // 1.5 seconds passes the limit of one address a second, so the next press is let through.
  m.clockSeconds += 1.5;
  m.Press("MoreGames");
  content::menu::MenuLinks links = content::menu::LoadMenuLinks(std::string(SKIDPAN_SOURCE_DIR) + "/assets");
  ASSERT_EQ(m.opened.size(), 2u);
  EXPECT_EQ(m.opened[0], links.rate);
  EXPECT_EQ(m.opened[1], links.moreGames);
  // rfind with position 0 can only match at the very start, so a result of 0 means that the
  // address begins with https.
  EXPECT_EQ(m.opened[0].rfind("https://", 0), 0u);
}

TEST(MenuScene, SettingsKeepTheirOwnKeysAndTheSoundSwitchSetsTheVolume) {
  MenuWorld m;
  m.Open();
  m.Press("Settings");
  EXPECT_EQ(m.Panel(), "SettingsPanel");
  EXPECT_TRUE(m.Showing("On"));
  m.Press("SoundOff");
  // The switch is checked through the world's master volume as well as the label, so a change that
  // only redraws the panel would fail.
  EXPECT_EQ(engine::MasterVolume(m.world), 0.0f);
  EXPECT_TRUE(m.Showing("Off"));
  EXPECT_FALSE(m.Showing("On"));
  m.Press("SoundOn");
  EXPECT_EQ(engine::MasterVolume(m.world), 1.0f);
  m.Press("SteerRight");
  EXPECT_EQ(m.Key(content::menu::kSteerSideKey), 1);
  m.Press("AutoAccelerate");
  EXPECT_EQ(m.Key(content::menu::kAutoAccelerateKey), 1);
  // Keys never written read as 0, so this shows that the settings above left coins, levels and the
  // chosen car alone.
  for (const char* k : {"TotalEarning", "level", "UnlockedLevel", "SelectedBike"}) EXPECT_EQ(m.Key(k), 0) << k;
  m.Press("SettingsDone");
  EXPECT_EQ(m.Panel(), "MainMenuPanel");
}

}  // namespace
