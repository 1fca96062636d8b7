#pragma once
// The click of every menu button, through the scene's AudioManager (silent
// when the scene has none).
namespace menu_sound {
void Click();
}
