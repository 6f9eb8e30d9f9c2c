// The layout pass, page by page: video page and video club (the library
// page lays out its parts, the editor's page and the tile views included,
// main_window/Pages/; the Preferences and About pages lay out themselves).
#include "main_window/Chrome/ThemePopup.h"
#include "main_window/Form_Principal.h"

#include "media/Club/ClubView.h"
#include "media/Video/VideoScreen.h"

void Form_Principal::layOutVideo(int W)
{
    // The screen keeps the page over the whole window while it fills it, so
    // a pass run then (X11 delivers the resize of a maximise late) leaves the
    // mode in place.
    Video->placeVideoFrame(QRect(0, pagesTop(), W, pagesHeight()));
    Frame_Tema->raise();
}

void Form_Principal::layOutClub(int W)
{
    // The club page centres its panels and places its scroll bar and browser.
    Clube->setGeometry(0, pagesTop(), W, pagesHeight());
}
