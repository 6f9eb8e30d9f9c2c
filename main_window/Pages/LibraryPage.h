#pragma once

#include "library/Backup.h"
#include "library/Catalogue.h"
#include "library/Drops/FilmDrops.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class CategoryBar;
class CoverPanel;
class FilmListPanel;
class GalleryFrame;
class IconsFrame;
class RecordEditor;
namespace library {
class FilmCatalogue;
class TileViews;
} // namespace library
namespace platform {
class FlexGrid;
}

// The library tab's page: the category bar (`Barra_Lateral`), the film list
// (`Frame_Centro`), the cover panel (`Frame_Capa`), the icon view's frame
// (`Frame_Icons`), the gallery's frame (`Frame_Galeria`) with the two tile
// views made over them, and the record editor's page (`Editor`). It stands
// in the window's band between the toolbar and the player bar, as the other
// tabs' pages do, and places its parts there; it paints nothing of its own,
// so a click or move on the background between them still reaches the
// window.
//
// The page fills the list from the catalogue, filters it by category and
// name, keeps the selection, the cover and the tiles in step with it and
// rates the selected film (LibraryPage_List.cpp); it deletes the selected
// film, clears the catalogue and makes its backup copy, loads it at
// start-up and answers what it tells (LibraryPage_Catalogue.cpp). Films and
// covers dropped on its parts, and the folder import, go through its
// `FilmDrops`, whose outcome the views follow. It says what happened with its
// signals.
class LibraryPage : public QWidget
{
    Q_OBJECT
public:
    LibraryPage(library::FilmCatalogue &catalogue, QWidget *parent);

    // How the page asks the user a yes-or-no question (Delete, clear-all,
    // replacing a backup copy): true only for a yes to that very question.
    // Left unset, every answer is no.
    void setQuestion(std::function<bool(const QString &question)> question)
    {
        question_ = std::move(question);
    }

    // The record editor's page, made as the page's last part so that it
    // stands over the others. The page answers the editor's questions (the
    // list, the catalogue, the language's texts) and follows what it wrote
    // and selected; the rest of what it tells the page passes on
    // (activated, hovered, editorOpening, ...).
    void hostEditor();
    // The skin's accent on every part.
    void setAccent(const QColor &accent);
    // What the drops and the folder import did: films came in (the tiles
    // follow the list), or a cover was dropped again under `path` (read
    // again everywhere).
    void filmsAdded();
    void coverChanged(const QString &path);
    // The user's events on the list, the category bar, the record editor and
    // the cover panel, and the files dropped on them, reach the page's steps
    // from here on (once).
    void connectEvents();
    // The catalogue read in (once its start-up load is done), after the
    // page's events are connected; the master's headings in the language's
    // texts. False when the load did not go well: the message follows once
    // the window is up.
    bool Carrega_Base_Dados();
    // The folder import window, over the page's window in the skin's
    // `accent`; what it adds goes through the page's drops.
    void importFolder(const QColor &accent);

    // The page in `band`, the window's room between the toolbar and the
    // player bar, with its parts: the list view's, the cover panel at
    // `coverSize`, the editor's page and the tile views, these two inside
    // the window's side lines.
    void place(const QRect &band, const QSize &coverSize);
    // The tile templates of the icon view and the gallery (once, at start).
    void placeTileTemplates(const QSize &iconSize, const QSize &coverSize);
    // The category bar (with the cover panel under it) at the left of the
    // film list, or at its right.
    void placeBar(bool onLeft);
    // The parts of view `index` shown: 0 the list with the category bar
    // and the cover panel, 1 the icons, 2 the gallery.
    void showView(int index);

    // Every part hidden, the editor's page with its error bar too (the
    // window then shows what its tab or view asks for).
    void hideParts();
    // The texts of the language file `languageFile`: the editor's, the
    // list's and the master's column headings, the empty tile views'.
    void loadTexts(const QString &languageFile);
    // The category bar's selection colour and its accent, the skin's.
    void setSelectionColour(const QColor &colour);
    QColor accent() const;

    // ---- the record editor's page, as the toolbar and the tabs drive it
    // The lists of its drop-downs (once, at start).
    void loadEditorLists();
    // New, Edit, Cancel and OK on the toolbar.
    void newRecord();
    void editRecord();
    void cancelRecord();
    void saveRecord();
    // Whether a film is being written; the page then shows the editor
    // when its tab is chosen again.
    bool isEditing() const;
    void showEditor();

    // The film list as shown (the heading row, then a film a row): what the
    // video screen plays and steps through, and the column widths kept
    // between runs.
    const platform::FlexGrid &shownFilms() const;
    // The video file of the selected film; empty when the list shows none.
    QString selectedFilmPath() const;
    // Row `row` of the list selected as a whole and shown (the video
    // screen's previous and next).
    void selectRow(int row);

    // The editor's drop-downs closed with the window's other pop-ups.
    void closeDropDowns();

    // ---- the film list and the category bar
    // The whole catalogue in the list, then the tiles and the selection.
    void Preenche_Lista_Filmes();
    void Formatar_Lista_Filmes();
    // The category bar's rows and columns, before any count.
    void Formatar_Lista_Categorias();
    // The category bar's counts of the catalogue's films.
    void Preenche_Lista_Categorias();
    // No cover shown and no tiles.
    void Limpar_Campos();

    // ---- selection, playing and rating
    // The selected film shown: the master's row, the stars, the cover.
    void Lista_Filmes_Click();
    void Lista_Filmes_EnterCell();
    // The selected film is to be played.
    void Lista_Filmes_DblClick();
    // The selected film rated `Classificacao` stars (saved by the catalogue).
    void Classificar_Filme(int Classificacao);

    // ---- category filter and name search
    void Lista_Categorias_Click();
    void Filtar_Categorias(const QString &categoria_selecionada);
    // The films whose name holds `name`; nothing changes when none does.
    void search(const QString &name);
    // After a rebuild of the film list: the tiles, then the selection.
    void refreshLibraryViews();

    // ---- Delete, clear-all and backup
    // The selected film out of the catalogue, once the user says yes; the
    // record editor's page is not opened.
    void deleteSelectedFilm();
    // Every film out of the catalogue, once the user says yes.
    void clearAll();
    void Criar_Copia_Seguranca();

    // ---- the icon view and the gallery
    void Apagar_Objectos_Criados();
    void Preenche_Lista_Icons();
    void Preenche_Lista_Galeria();
    void Reposicionar_Icons();
    // The gap between the gallery's covers.
    int gallerySpacing() const { return Espaco_Galeria; }
    void setGallerySpacing(int gap) { Espaco_Galeria = gap; }

Q_SIGNALS:
    // The user acted on the page: the window closes its pop-ups.
    void activated();
    // The pointer is on the page's parts: the window resets its hover
    // pictures.
    void hovered();
    // A film became the shown one, with its rating (the list's text).
    void filmShown(const QString &rating);
    // The film of list row `row` is to be played.
    void playRequested(int row);
    // Space on the list: the window pauses or plays.
    void pauseOrPlayRequested();
    // A category was chosen: the name search no longer applies.
    void searchReset();
    // A message for the user (kind "Error" or "Information"); questions go
    // through the page's question function instead.
    void message(const QString &kind, const QString &text);
    // The record editor's page opens or closes (New, Edit, Cancel, OK):
    // the window hides its frames before and shows the toolbar's buttons
    // of the page that stands after.
    void editorOpening();
    void editorOpened();
    void editorClosing();
    void editorClosed();

private:
    // The two tile views, made over their frames on first use.
    library::TileViews &tileViews();
    // Asks the user through the question function; true only for yes.
    bool ask(const QString &question) const;
    // What the catalogue tells, the page shows; it asks whether to replace
    // a backup copy.
    void followCatalogue();
    void showSaveFailure(catalogue::SaveResult gravacao);
    void showBackupOutcome(backup::Outcome copia);
    // The page follows what its drops did.
    void connectDrops();

    library::FilmCatalogue &catalogue_;
    std::function<bool(const QString &)> question_;
    // Films and covers dropped or imported into the catalogue.
    library::FilmDrops drops_{catalogue_};
    CategoryBar *Barra_Lateral = nullptr;
    FilmListPanel *Frame_Centro = nullptr;
    CoverPanel *Frame_Capa = nullptr;
    IconsFrame *Frame_Icons = nullptr;
    GalleryFrame *Frame_Galeria = nullptr;
    RecordEditor *Editor = nullptr;
    // Owned through Qt's parent ownership.
    library::TileViews *Tiles_ = nullptr;
    int Espaco_Galeria = 20;
    bool connected_ = false;
};
