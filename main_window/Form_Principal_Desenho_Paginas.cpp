// The layout pass, page by page: icon view, gallery, video page and video
// club (the library page lays out its list area, main_window/Pages/, the
// editor page is laid out by the record editor, main_window/RecordEditor/,
// the Preferences and About pages by themselves).
#include "main_window/Chrome/ThemePopup.h"
#include "main_window/Form_Principal.h"
#include "main_window/Pages/FilmListPanel.h"
#include "main_window/Pages/GalleryFrame.h"
#include "main_window/Pages/IconsFrame.h"
#include "main_window/Pages/LibraryPage.h"

#include "media/Club/ClubView.h"
#include "media/Video/VideoScreen.h"

void Form_Principal::layOutIcons(int W)
{
    libraryPage_->iconsFrame()->place(QRect(1, pagesTop(), W - 2, pagesHeight()),
                                      libraryPage_->filmList()->cells().Rows() >= 1);
}

void Form_Principal::layOutGallery(int W)
{
    libraryPage_->galleryFrame()->place(QRect(1, pagesTop(), W - 2, pagesHeight()),
                                        libraryPage_->filmList()->cells().Rows() >= 1);
}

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
