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

// Tells `window` of every left-button click on any of its widgets, from one
// filter on the application: `clicked(widget)` runs once per click, with the
// widget the pointer pressed and released on (the release inside it), before
// that widget or any parent it passes the release to sees it. The filter lives
// as long as `window`.
void watchClicks(QWidget *window, std::function<void(QWidget *widget)> clicked);
// Tells `window` of every pointer move over it, from one filter on the
// application: `moved(widget)` runs for the widget under the pointer and for
// each parent Qt hands the move on to, with or without a button held, before
// that widget sees it. A move that Qt drops at a widget without mouse
// tracking is told for that widget too.
void watchMoves(QWidget *window, std::function<void(QWidget *widget)> moved);
