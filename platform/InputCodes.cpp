/*
 * Translates Qt mouse buttons, keyboard modifiers and keys into the old runtime's numeric codes;
 * each function stands alone and keeps no state.
 */
#include "platform/InputCodes.h"

namespace platform {

// Each button adds its own bit, so left and middle pressed together give 1 | 4 = 5.
int buttonCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

// Only Shift, Ctrl and Alt are counted; any other modifier adds nothing, so Shift+Ctrl gives 3.
int shiftCode(Qt::KeyboardModifiers modifiers)
{
    int code = 0;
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
    // Qt's letter codes equal the ASCII capitals, so they pass through unchanged, and so do the
    // digits.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey; // same codes, 65-90
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return qtKey; // 48-57
    // Qt numbers F1 to F12 one after another, so the offset carries over: F3 gives OldKey::F1 + 2.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return OldKey::F1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return OldKey::Backspace;
    case Qt::Key_Tab:
        return OldKey::Tab;
    case Qt::Key_Return:
    // The main Return key and the keypad's Enter both give the same code.
    case Qt::Key_Enter:
        return OldKey::Enter;
    case Qt::Key_Shift:
        return OldKey::Shift;
    case Qt::Key_Control:
        return OldKey::Control;
    case Qt::Key_Alt:
        return OldKey::Alt;
    case Qt::Key_Escape:
        return OldKey::Escape;
    case Qt::Key_Space:
        return OldKey::Space;
    case Qt::Key_PageUp:
        return OldKey::PageUp;
    case Qt::Key_PageDown:
        return OldKey::PageDown;
    case Qt::Key_End:
        return OldKey::End;
    case Qt::Key_Home:
        return OldKey::Home;
    case Qt::Key_Left:
        return OldKey::Left;
    case Qt::Key_Up:
        return OldKey::Up;
    case Qt::Key_Right:
        return OldKey::Right;
    case Qt::Key_Down:
        return OldKey::Down;
    case Qt::Key_Insert:
        return OldKey::Insert;
    case Qt::Key_Delete:
        return OldKey::Delete;
    default:
        return 0;
    }
}

} // namespace platform
