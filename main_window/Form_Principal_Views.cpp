// The main window's icon view, gallery, file drops and folder import: thin
// members that hand the window's controls and catalogue to the library's
// view, drop and import classes.
#include "main_window/Form_Principal.h"

#include "foundation/Module_Geral.h"
#include "library/Drops/FilmDrops.h"
#include "library/Form_Adicionar_Pasta/Form_Adicionar_Pasta.h"

void Form_Principal::connectFilmDrops()
{
    using library::FilmDrops;
    connect(&filmDrops_, &FilmDrops::filmsAdded, this, [this] { libraryPage_->filmsAdded(); });
    connect(&filmDrops_, &FilmDrops::selectionMoved, this,
            [this] { libraryPage_->Lista_Filmes_Click(); });
    // A cover dropped again under the same path is read again everywhere.
    connect(&filmDrops_, &FilmDrops::coverChanged, this,
            [this](const QString &path) { libraryPage_->coverChanged(path); });
    connect(&filmDrops_, &FilmDrops::message, this,
            [this](const QString &kind, const QString &text) { libraryMessage(kind, text); });
}

void Form_Principal::Botao_Adicionar_Pasta_Click()
{
    Ocultar_Objectos();
    Form_Adicionar_Pasta janela(filmDrops_, this);
    janela.Pesquisar_pela_Extensao = QStringLiteral("avi");
    janela.setAccent(Cor_Tema());
    janela.execModal();
}
