#pragma once

#include <functional>

class QWidget;

// Event-loop services of the windows.
namespace platform {

// Lets pending window events (paints, input, timers) run before a long step
// goes on.
void yieldToEvents();

// The hourglass pointer for as long as the guard lives, the previous pointer
// again afterwards, also when the guarded work ends early or throws. Guards
// nest.
class HourglassCursor
{
public:
    HourglassCursor();
    ~HourglassCursor();
    HourglassCursor(const HourglassCursor &) = delete;
    HourglassCursor &operator=(const HourglassCursor &) = delete;
};

// Runs `then` once, on the window thread, right after the first paint of
// any part of `window` has been drawn and shown: work that can wait for the
// screen (starting helper processes) then does not slow the start a user
// waits for. Nothing runs when the window goes first.
void whenFirstPainted(QWidget *window, std::function<void()> then);

// Makes the memory `window` is painted into before its first paint, in one
// call rather than a page fault for each of its pages, which a virtual
// machine makes many times dearer than the painting itself. For a window
// just shown.
void prepareWindowPixels(QWidget *window);

// Ends the program with `exitCode`: leaves the event loop when it runs (every
// nested loop included), or at once when the loop has not started yet.
void endProgram(int exitCode);

// Ends the program at once: no further event, no window's close handler.
// Whatever must be kept has been saved before (every save is atomic).
[[noreturn]] void endProgramNow(int exitCode = 0);

} // namespace platform
