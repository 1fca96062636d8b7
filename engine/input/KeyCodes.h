#pragma once
// Key codes of the keyboard as the input system numbers them: letters, digits
// and punctuation are their lower-case ASCII codes ('z' is 122), the other keys
// use the window library's key code values. Mouse buttons are numbered 1 (left),
// 2 (middle), 3 (right).
namespace engine::key {

constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Num0 = '0';
constexpr int Num1 = '1';
constexpr int Num2 = '2';
constexpr int Num3 = '3';
constexpr int A = 'a';
constexpr int B = 'b';
constexpr int C = 'c';
constexpr int D = 'd';
constexpr int E = 'e';
constexpr int F = 'f';
constexpr int Q = 'q';
constexpr int R = 'r';
constexpr int S = 's';
constexpr int W = 'w';
constexpr int X = 'x';
constexpr int Z = 'z';  // 122
constexpr int Delete = 127;
constexpr int Right = 0x4000004F;
constexpr int Left = 0x40000050;
constexpr int Down = 0x40000051;
constexpr int Up = 0x40000052;
constexpr int LeftCtrl = 0x400000E0;
constexpr int LeftShift = 0x400000E1;
constexpr int LeftAlt = 0x400000E2;
constexpr int RightCtrl = 0x400000E4;
constexpr int RightShift = 0x400000E5;
constexpr int F1 = 0x4000003A;
constexpr int F12 = 0x40000045;
constexpr int AppBack = 0x4000010E;  // a phone's Back key

}  // namespace engine::key

namespace engine {

constexpr int kMouseLeft = 1;
constexpr int kMouseMiddle = 2;
constexpr int kMouseRight = 3;

// Gamepad controls in the layout of the common game controller database
// (south face button A, east B, west X, north Y).
enum class GamepadButton : int {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
// Sticks read -1..1 with right and UP positive; triggers read 0..1.
enum class GamepadAxis : int { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

constexpr int kGamepadButtonCount = int(GamepadButton::Count);
constexpr int kGamepadAxisCount = int(GamepadAxis::Count);

}  // namespace engine
