// The main window's icon view, gallery, file drops and folder import: thin
// members that hand the window's controls and catalogue to the library's
// view, drop and import classes.
#include "main_window/Form_Principal.h"

#include "foundation/Module_Geral.h"
#include "library/Drops/FilmDrops.h"
#include "library/Form_Adicionar_Pasta/Form_Adicionar_Pasta.h"
#include "library/Icons/TileViews.h"

library::TileViews &Form_Principal::tileViews()
{
    if (Tiles_)
        return *Tiles_;
    const library::IconViewControls icons =
        libraryPage_->iconsFrame()->controls(Label_Lista_Vazia[1], Label_Clique_Aqui[1]);
    const library::GalleryViewControls gallery =
        libraryPage_->galleryFrame()->controls(Label_Lista_Vazia[0], Label_Clique_Aqui[0]);
    Tiles_ = new library::TileViews(icons, gallery, libraryPage_->filmList()->cells(), this);
    using library::TileViews;
    connect(Tiles_, &TileViews::activated, this, [this] { Ocultar_Objectos(); });
    // A double click or Enter on a tile plays as the list's double click
    // does.
    connect(Tiles_, &TileViews::playRequested, this, [this] { Lista_Filmes_DblClick(); });
    connect(Tiles_, &TileViews::filmsDropped, this,
            [this](const QStringList &files) { filmDrops_.dropFilms(files); });
    connect(Tiles_, &TileViews::coverDropped, this, [this](int index, const QStringList &files) {
        filmDrops_.dropCoverOnTile(index, files);
    });
    return *Tiles_;
}

void Form_Principal::connectFilmDrops()
{
    using library::FilmDrops;
    connect(&filmDrops_, &FilmDrops::filmsAdded, this, [this] {
        Apagar_Objectos_Criados();
        Preenche_Lista_Icons();
        Preenche_Lista_Galeria();
    });
    connect(&filmDrops_, &FilmDrops::selectionMoved, this, [this] { Lista_Filmes_Click(); });
    // A cover dropped again under the same path is read again everywhere:
    // the tiles forget it, and the cover panel draws it anew at the
    // selection sync that follows the drop.
    connect(&filmDrops_, &FilmDrops::coverChanged, this, [this](const QString &path) {
        tileViews().coverChanged(path);
        libraryPage_->coverPanel()->forgetShownCover();
        libraryPage_->coverPanel()->checkCover(path);
    });
    connect(&filmDrops_, &FilmDrops::message, this,
            [this](const QString &kind, const QString &text) { libraryMessage(kind, text); });
}

void Form_Principal::Apagar_Objectos_Criados()
{
    tileViews().Apagar_Objectos_Criados();
}

void Form_Principal::Preenche_Lista_Icons()
{
    tileViews().icons().Preenche_Lista_Icons();
}

void Form_Principal::Preenche_Lista_Galeria()
{
    tileViews().gallery().Preenche_Lista_Galeria(Espaco_Galeria);
}

void Form_Principal::Reposicionar_Icons()
{
    tileViews().icons().Reposicionar_Icons();
}

void Form_Principal::Posicionar_Contorno_Icons(int i)
{
    tileViews().icons().Posicionar_Contorno_Icons(i);
}

void Form_Principal::Posicionar_Contorno_Galeria(int i)
{
    tileViews().gallery().Posicionar_Contorno_Galeria(i);
}

const QList<int> &Form_Principal::Lista_Capas_Sem_Imagem()
{
    return tileViews().icons().Lista_Capas_Sem_Imagem();
}

void Form_Principal::Botao_Adicionar_Pasta_Click()
{
    Ocultar_Objectos();
    Form_Adicionar_Pasta janela(filmDrops_, this);
    janela.Pesquisar_pela_Extensao = QStringLiteral("avi");
    janela.setAccent(Cor_Tema());
    janela.execModal();
}
