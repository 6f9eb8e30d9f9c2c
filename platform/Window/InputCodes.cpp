/*
 * Turns Qt mouse buttons, modifiers and keys into the numeric codes of the old input scheme.
 * Buttons and modifiers become bit sums, and keys map one to one through old_key.
 */
#include "platform/Window/InputCodes.h"

namespace platform {

int buttonCode(Qt::MouseButtons buttons)
{
    int code = 0;
    // Left 1, right 2, middle 4; left and middle together give 5.
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

int shiftCode(Qt::KeyboardModifiers modifiers)
{
    int code = 0;
    // Shift 1, Control 2, Alt 4; Control+Shift gives 3.
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

int oldKeyCode(int qtKey)
{
    // Letter and digit keys keep Qt's value.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey; // same codes, 65-90
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return qtKey; // 48-57
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return old_key::F1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return old_key::Backspace;
    case Qt::Key_Tab:
        return old_key::Tab;
    case Qt::Key_Return:
    // The main Return key and the keypad Enter both give the single Enter code.
    case Qt::Key_Enter:
        return old_key::Enter;
    case Qt::Key_Shift:
        return old_key::Shift;
    case Qt::Key_Control:
        return old_key::Control;
    case Qt::Key_Alt:
        return old_key::Alt;
    case Qt::Key_Escape:
        return old_key::Escape;
    case Qt::Key_Space:
        return old_key::Space;
    case Qt::Key_PageUp:
        return old_key::PageUp;
    case Qt::Key_PageDown:
        return old_key::PageDown;
    case Qt::Key_End:
        return old_key::End;
    case Qt::Key_Home:
        return old_key::Home;
    case Qt::Key_Left:
        return old_key::Left;
    case Qt::Key_Up:
        return old_key::Up;
    case Qt::Key_Right:
        return old_key::Right;
    case Qt::Key_Down:
        return old_key::Down;
    case Qt::Key_Insert:
        return old_key::Insert;
    case Qt::Key_Delete:
        return old_key::Delete;
    default:
        // Any key not listed gives 0.
        return 0;
    }
}

} // namespace platform
