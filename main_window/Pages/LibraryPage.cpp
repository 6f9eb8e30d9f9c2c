#include "main_window/Pages/LibraryPage.h"

#include "library/Drops/DropFiles.h"
#include "library/FilmCatalogue.h"
#include "library/Form_Adicionar_Pasta/Form_Adicionar_Pasta.h"
#include "library/Icons/TileViews.h"
#include "main_window/CurrentLanguageText.h"
#include "main_window/Pages/CategoryBar.h"
#include "main_window/Pages/CoverPanel.h"
#include "main_window/Pages/FilmListPanel.h"
#include "main_window/Pages/GalleryFrame.h"
#include "main_window/Pages/IconsFrame.h"
#include "main_window/RecordEditor/RecordEditor.h"

#include "foundation/LanguageKeys.h"
#include "foundation/LanguageText.h"
#include "library/Catalogue.h"

LibraryPage::LibraryPage(library::FilmCatalogue &catalogue, QWidget *parent)
    : QWidget(parent), catalogue_(catalogue)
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
    connect(Frame_Capa, &CoverPanel::message, this, &LibraryPage::message);
    catalogue_.setView(&Frame_Centro->cells());
    followCatalogue();
}

void LibraryPage::hostEditor()
{
    RecordEditorHost host;
    host.languageTextOf = currentLanguageText;
    Editor = new RecordEditor(Frame_Centro->cells(), catalogue_, std::move(host), this);
    connect(Editor, &RecordEditor::filmWritten, this, [this] { filmsAdded(); });
    connect(Editor, &RecordEditor::filmSelected, this, [this] { Lista_Filmes_EnterCell(); });
    connect(Editor, &RecordEditor::coverChosen, this,
            [this](const QString &caminho) { Frame_Capa->checkCover(caminho); });
    connect(Editor, &RecordEditor::message, this, &LibraryPage::message);
    connect(Editor, &RecordEditor::activated, this, &LibraryPage::activated);
    connect(Editor, &RecordEditor::hovered, this, &LibraryPage::hovered);
    connect(Editor, &RecordEditor::opening, this, &LibraryPage::editorOpening);
    connect(Editor, &RecordEditor::opened, this, &LibraryPage::editorOpened);
    connect(Editor, &RecordEditor::closing, this, &LibraryPage::editorClosing);
    connect(Editor, &RecordEditor::closed, this, &LibraryPage::editorClosed);
}

void LibraryPage::closeDropDowns()
{
    Editor->closeDropDowns();
}

void LibraryPage::setAccent(const QColor &accent)
{
    Barra_Lateral->setAccent(accent);
    Frame_Centro->setAccent(accent);
    Editor->setAccent(accent);
    Frame_Galeria->setAccent(accent);
    Frame_Icons->setAccent(accent);
}

void LibraryPage::hideParts()
{
    for (QWidget *w : std::initializer_list<QWidget *>{Barra_Lateral, Frame_Capa, Frame_Centro,
                                                       Frame_Icons, Frame_Galeria})
        w->hide();
    Editor->hidePage();
}

void LibraryPage::loadTexts(const QString &languageFile)
{
    auto T = [&](const LanguageKey &chave) { return languageText(chave, languageFile); };
    Editor->Carregar_Idioma();
    for (platform::FlexGrid *g : {&Frame_Centro->cells(), &catalogue_.master()}) {
        g->setTextMatrix(0, catalogue::ColId, QStringLiteral("Id"));
        int coluna = catalogue::ColName;
        for (const LanguageKey &chave : Lng::kColumnHeadingKeys)
            g->setTextMatrix(0, coluna++, T(chave));
    }
    Frame_Centro->repaintList();
    for (TileFrame *pagina :
         {static_cast<TileFrame *>(Frame_Icons), static_cast<TileFrame *>(Frame_Galeria)})
        pagina->setEmptyTexts(T(Lng::Main::Label_No_Movie_Available),
                              T(Lng::Main::Label_Click_Here));
}

void LibraryPage::setSelectionColour(const QColor &colour)
{
    Barra_Lateral->setSelectionColour(colour);
}

QColor LibraryPage::accent() const
{
    return Barra_Lateral->accent();
}

void LibraryPage::loadEditorLists()
{
    Editor->loadLists();
}

void LibraryPage::newRecord()
{
    Editor->Botao_Novo_Click();
}

void LibraryPage::editRecord()
{
    Editor->Botao_Editar_Click();
}

void LibraryPage::cancelRecord()
{
    Editor->Botao_Cancelar_Click();
}

void LibraryPage::saveRecord()
{
    Editor->Botao_Ok_Click();
}

bool LibraryPage::isEditing() const
{
    return Editor->isEditing();
}

void LibraryPage::showEditor()
{
    Editor->show();
}

const platform::FlexGrid &LibraryPage::shownFilms() const
{
    return Frame_Centro->cells();
}

QString LibraryPage::selectedFilmPath() const
{
    const platform::FlexGrid &lista = Frame_Centro->cells();
    return lista.Rows() < 2 ? QString() : lista.TextMatrix(lista.Row(), catalogue::ColVideo);
}

void LibraryPage::selectRow(int row)
{
    platform::FlexGrid &g = Frame_Centro->cells();
    g.setRow(row);
    g.setCol(catalogue::ColId);
    g.setColSel(g.Cols() - 1);
    Lista_Filmes_Click();
}

void LibraryPage::filmsAdded()
{
    Apagar_Objectos_Criados();
    Preenche_Lista_Icons();
    Preenche_Lista_Galeria();
}

void LibraryPage::coverChanged(const QString &path)
{
    // The tiles forget the cover, and the cover panel draws it anew at the
    // selection sync that follows the drop.
    tileViews().coverChanged(path);
    Frame_Capa->forgetShownCover();
    Frame_Capa->checkCover(path);
}

void LibraryPage::connectEvents()
{
    if (connected_)
        return;
    connected_ = true;
    // A new selection shows its film; a double click or Enter plays it,
    // Delete deletes it.
    connect(Frame_Centro, &FilmListPanel::selectionChanged, this, [this] { Lista_Filmes_Click(); });
    connect(Frame_Centro, &FilmListPanel::playRequested, this, [this] { Lista_Filmes_DblClick(); });
    connect(Frame_Centro, &FilmListPanel::deleteRequested, this, [this] { deleteSelectedFilm(); });
    Frame_Centro->connectEvents();
    // A click on the category bar filters once, on its release; a selection
    // moved by the keys or by code filters at once.
    connect(Barra_Lateral, &CategoryBar::categoryChosen, this,
            [this] { Lista_Categorias_Click(); });
    // Space on the list pauses or plays; files dropped on it are added as
    // films.
    connect(Frame_Centro, &FilmListPanel::pauseOrPlayRequested, this,
            &LibraryPage::pauseOrPlayRequested);
    connect(Frame_Centro, &FilmListPanel::filesDropped, this,
            [this](const QStringList &files) { drops_.dropFilms(files); });
    // The editor's stars, drop-downs and file choices.
    Editor->connectEvents();
    connectDrops();
    // Pictures dropped on the cover panel, whichever view is shown (the
    // tiles take their drops themselves, tileViews).
    library::FileDropTarget::install(
        Frame_Capa, [this](const QStringList &files) { drops_.dropCoverOnPanel(files); });
}

void LibraryPage::connectDrops()
{
    using library::FilmDrops;
    connect(&drops_, &FilmDrops::filmsAdded, this, [this] { filmsAdded(); });
    connect(&drops_, &FilmDrops::selectionMoved, this, [this] { Lista_Filmes_Click(); });
    // A cover dropped again under the same path is read again everywhere.
    connect(&drops_, &FilmDrops::coverChanged, this,
            [this](const QString &path) { coverChanged(path); });
    connect(&drops_, &FilmDrops::message, this, &LibraryPage::message);
}

void LibraryPage::importFolder(const QColor &accent)
{
    // Over the window, as a box of the window's own.
    Form_Adicionar_Pasta janela(drops_, window());
    janela.Pesquisar_pela_Extensao = QStringLiteral("avi");
    janela.setAccent(accent);
    janela.execModal();
}

void LibraryPage::place(const QRect &band, const QSize &coverSize)
{
    setGeometry(band);
    const int W = band.width();
    const int H = band.height();
    Frame_Capa->setPanelSize(coverSize);
    // The bar 20 below the toolbar, the list beside it, both 20 above the
    // player bar; the cover panel 10 below the bar.
    const int barWidth = 200;
    const int barHeight = H - Frame_Capa->height() - 10 - 20 - 20;
    Barra_Lateral->place(QRect(11, 20, barWidth, barHeight));
    Frame_Centro->place(QRect(Barra_Lateral->x() + Barra_Lateral->width() + 10, Barra_Lateral->y(),
                              W - Barra_Lateral->width() - 10 - 10 - 10,
                              Barra_Lateral->height() + 10 + Frame_Capa->height()));
    Frame_Capa->move(Barra_Lateral->x(), Barra_Lateral->y() + Barra_Lateral->height() + 10);
    // The editor's page and the tile views inside the window's side lines.
    const QRect inner(1, 0, W - 2, H);
    Editor->layOut(inner);
    const bool hasTiles = Frame_Centro->cells().Rows() >= 1;
    Frame_Icons->place(inner, hasTiles);
    Frame_Galeria->place(inner, hasTiles);
    Reposicionar_Icons();
}

void LibraryPage::placeTileTemplates(const QSize &iconSize, const QSize &coverSize)
{
    Frame_Icons->placeTemplates(iconSize);
    Frame_Galeria->placeTemplates(coverSize);
}

void LibraryPage::placeBar(bool onLeft)
{
    if (onLeft) {
        Barra_Lateral->move(11, Barra_Lateral->y());
        Frame_Centro->move(Barra_Lateral->x() + Barra_Lateral->width() + 10, Frame_Centro->y());
    } else {
        Frame_Centro->move(11, Frame_Centro->y());
        Barra_Lateral->move(Frame_Centro->x() + Frame_Centro->width() + 10, Barra_Lateral->y());
    }
    Frame_Capa->move(Barra_Lateral->x(), Frame_Capa->y());
}

void LibraryPage::showView(int index)
{
    if (index == 0) {
        Barra_Lateral->show();
        Frame_Capa->show();
        Frame_Centro->show();
    } else if (index == 1) {
        Frame_Icons->show();
    } else {
        Frame_Galeria->show();
    }
}

// ---- the icon view and the gallery

library::TileViews &LibraryPage::tileViews()
{
    if (Tiles_)
        return *Tiles_;
    // Each view shows and hides the empty-view texts of both.
    const library::IconViewControls icons = Frame_Icons->controls(*Frame_Galeria);
    const library::GalleryViewControls gallery = Frame_Galeria->controls(*Frame_Icons);
    Tiles_ = new library::TileViews(icons, gallery, Frame_Centro->cells(), this);
    using library::TileViews;
    connect(Tiles_, &TileViews::activated, this, &LibraryPage::activated);
    // A double click or Enter on a tile plays as the list's double click
    // does.
    connect(Tiles_, &TileViews::playRequested, this, [this] { Lista_Filmes_DblClick(); });
    connect(Tiles_, &TileViews::filmsDropped, this,
            [this](const QStringList &files) { drops_.dropFilms(files); });
    connect(Tiles_, &TileViews::coverDropped, this,
            [this](int index, const QStringList &files) { drops_.dropCoverOnTile(index, files); });
    return *Tiles_;
}

void LibraryPage::Apagar_Objectos_Criados()
{
    tileViews().Apagar_Objectos_Criados();
}

void LibraryPage::Preenche_Lista_Icons()
{
    tileViews().icons().Preenche_Lista_Icons();
}

void LibraryPage::Preenche_Lista_Galeria()
{
    tileViews().gallery().Preenche_Lista_Galeria(Espaco_Galeria);
}

void LibraryPage::Reposicionar_Icons()
{
    tileViews().icons().Reposicionar_Icons();
}
