#pragma once
// engine/ui: the game's interface widgets. Canvases scaled from a 1920x1080
// reference to any window, widgets placed by anchors and pivots on scene
// objects (panels are objects switched on and off), labels on screen and over
// points in the 3D scene, TrueType text (stb_truetype, fonts in assets/fonts),
// images with rounded corners and fill amounts, buttons, toggles, sliders,
// scroll views, on-screen touch controls, and value tweens for sliders and
// texts. Mouse, fingers, keyboard and gamepad focus all drive them.
//
// Depends on engine/core, engine/input (pointers, keys, virtual controls) and
// engine/tween. It draws nothing itself: it fills a DrawList in screen pixels,
// which UiOverlay.h (target engine_ui_render) hands to the renderer's overlay.
// Layout and hit-testing need no window, so tests run without one.
#include "engine/ui/Builder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchControls.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/Widget.h"
