#pragma once

#include "platform/Window/InputCodes.h"

#include <QMouseEvent>

namespace controls {

// The arguments the controls' mouse events carry: Button (1 left, 2 right,
// 4 middle; the button that changed, or the held buttons on a move), Shift
// (1 Shift, 2 Ctrl, 4 Alt) and the position.
struct MouseArgs
{
    int button = 0;
    int shift = 0;
    float x = 0;
    float y = 0;
};

using platform::buttonCode;
using platform::shiftCode;

// `scale` turns pixels into the control's units (15 for twips at 96 dpi).
inline MouseArgs mouseArgs(const QMouseEvent *event, bool isMove, float scale = 1.0f)
{
    MouseArgs args;
    args.button = buttonCode(isMove ? event->buttons() : Qt::MouseButtons(event->button()));
    args.shift = shiftCode(event->modifiers());
    args.x = float(event->position().x()) * scale;
    args.y = float(event->position().y()) * scale;
    return args;
}

constexpr float TwipsPerPixel = 15.0f;

} // namespace controls
