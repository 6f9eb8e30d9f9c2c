#include "main_window/Pages/LibraryPage.h"

#include "main_window/Pages/CategoryBar.h"
#include "main_window/Pages/CoverPanel.h"
#include "main_window/Pages/FilmListPanel.h"
#include "main_window/Pages/GalleryFrame.h"
#include "main_window/Pages/IconsFrame.h"
#include "main_window/RecordEditor/RecordEditor.h"

LibraryPage::LibraryPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("libraryPage"));
    // Moves without a button over the free space between the parts go on to
    // the window, which resets its hover pictures on them; an untracked
    // page would keep them.
    setMouseTracking(true);
    Barra_Lateral = new CategoryBar(this);
    Frame_Centro = new FilmListPanel(this);
    Frame_Capa = new CoverPanel(this);
    Frame_Icons = new IconsFrame(this);
    Frame_Galeria = new GalleryFrame(this);
}

RecordEditor &LibraryPage::hostEditor(RecordEditorHost host)
{
    Editor = new RecordEditor(std::move(host), this);
    return *Editor;
}
