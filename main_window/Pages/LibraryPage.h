#pragma once

#include <QWidget>

class CategoryBar;
class CoverPanel;
class FilmListPanel;
class GalleryFrame;
class IconsFrame;
class RecordEditor;
struct RecordEditorHost;

// The library tab's page: the category bar (`Barra_Lateral`), the film list
// (`Frame_Centro`), the cover panel (`Frame_Capa`), the icon view's frame
// (`Frame_Icons`), the gallery's frame (`Frame_Galeria`) and the record
// editor's page (`Editor`). It covers the whole window, below every other
// part, and paints nothing of its own: its parts keep the window's pixel
// layout, and a click or move on the window's background between them
// still reaches the window.
class LibraryPage : public QWidget
{
    Q_OBJECT
public:
    explicit LibraryPage(QWidget *parent);

    // The record editor's page, made as the page's last part so that it
    // stands over the others.
    RecordEditor &hostEditor(RecordEditorHost host);

    // The parts, for the window's library steps.
    CategoryBar *categoryBar() const { return Barra_Lateral; }
    FilmListPanel *filmList() const { return Frame_Centro; }
    CoverPanel *coverPanel() const { return Frame_Capa; }
    IconsFrame *iconsFrame() const { return Frame_Icons; }
    GalleryFrame *galleryFrame() const { return Frame_Galeria; }
    RecordEditor *editor() const { return Editor; }

private:
    CategoryBar *Barra_Lateral = nullptr;
    FilmListPanel *Frame_Centro = nullptr;
    CoverPanel *Frame_Capa = nullptr;
    IconsFrame *Frame_Icons = nullptr;
    GalleryFrame *Frame_Galeria = nullptr;
    RecordEditor *Editor = nullptr;
};
