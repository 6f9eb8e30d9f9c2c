#pragma once

#include <Qt>

// The codes the old runtime's mouse and key events carry, made from Qt's:
// controls and grids raise their events with these numbers.
namespace platform {

// Button: 1 left, 2 right, 4 middle, added together.
int buttonCode(Qt::MouseButtons buttons);
// Shift: 1 Shift, 2 Ctrl, 4 Alt, added together.
int shiftCode(Qt::KeyboardModifiers modifiers);
// The old runtime's key code of a Qt key (13 Enter, 32 Space, 46 Delete,
// 37-40 arrows, 65-90 letters, 112-123 F1-F12), 0 when it has none.
int oldKeyCode(int qtKey);

} // namespace platform
