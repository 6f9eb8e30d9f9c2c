#pragma once

#include <functional>

class Form_Principal;

// Lets the start-up benchmark measure the program as a user sees it. With
// QUORLEN_REPORT_PAINT set, the program writes "painted" to its standard
// output once its first window has been painted; with QUORLEN_SHOW_VIEWS set
// as well, the main window then shows the icon view, the gallery, the video
// page and the film list again, each painted, and writes "views". Without the
// variables nothing is installed.
namespace startup_probe {

// `mainWindow` gives the main window once it exists, else null.
void installIfAsked(std::function<Form_Principal *()> mainWindow);

} // namespace startup_probe
