#pragma once

#include <QPoint>
#include <QWidget>
#include <functional>

// Hooks that give any widget the click, double-click, mouse-move and
// press/release handlers of the window's design.

enum class MouseEvent { Clicked, DoubleClicked, Pressed, Moved, Released };

// Calls `fn` on the given mouse event of `w`. A click is a left-button release
// inside the widget, as a user expects. Mouse tracking is switched on for
// Moved so that moves without a pressed button arrive too.
void onMouse(QWidget *w, MouseEvent evento, std::function<void()> fn);
// Same, with the mouse position in the widget and the button pressed.
void onMouseAt(QWidget *w, MouseEvent evento,
               std::function<void(QPoint posicao, Qt::MouseButton botao)> fn);
