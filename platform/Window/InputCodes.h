#pragma once

#include <Qt>

// The codes the old runtime's mouse and key events carry, made from Qt's:
// controls and grids raise their events with these numbers.
namespace platform {

// Button: 1 left, 2 right, 4 middle, added together.
int buttonCode(Qt::MouseButtons buttons);
// Shift: 1 Shift, 2 Ctrl, 4 Alt, added together.
int shiftCode(Qt::KeyboardModifiers modifiers);
// The old runtime's key codes of the keys that have one besides letters
// (65-90, as their capitals) and digits (48-57, as their characters). They
// travel as plain numbers in the controls' events, so they are unscoped
// values in a namespace of their own rather than an enum type to cast.
namespace old_key {
enum : int {
    Backspace = 8,
    Tab = 9,
    Enter = 13,
    Shift = 16,
    Control = 17,
    Alt = 18,
    Escape = 27,
    Space = 32,
    PageUp = 33,
    PageDown = 34,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Insert = 45,
    Delete = 46,
    F1 = 112, // to F12 = 123
};
} // namespace old_key

// The old runtime's key code of a Qt key (old_key above, letters, digits),
// 0 when it has none.
int oldKeyCode(int qtKey);

} // namespace platform
