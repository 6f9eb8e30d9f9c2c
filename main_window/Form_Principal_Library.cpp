// The film library on the main window: the catalogue's load and save, the
// film list and the category bar, the selection that ties the list to the
// master grid, playing and rating, the category filter and the name search,
// clear-all and the backup copy. The data work is done by the catalogue
// functions (library/Catalogue.h) and the catalogue object
// (library/FilmCatalogue.h), which owns the master grid, its load outcome and
// the saves; these members move data between them and the window's controls.
#include "main_window/Form_Principal.h"

#include "foundation/Form_Mensagem/Form_Mensagem.h"
#include "foundation/Form_Skin/Form_Skin.h"
#include "foundation/LanguageText.h"
#include "foundation/Module_Geral.h"
#include "library/Backup.h"
#include "library/Catalogue.h"
#include "library/Galeria/RedimPicture.h"
#include "library/Textos_Biblioteca.h"
#include "platform/Pictures/PictureDecoders.h"
#include "platform/Pictures/Pictures.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

using namespace catalogue;

namespace {

// The hourglass pointer for as long as it lives.
struct BusyCursor
{
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace

// ---- messages

void Form_Principal::libraryMessage(const QString &tipo, const QString &texto)
{
    showMainMessage(tipo, texto);
}

bool Form_Principal::askLibraryQuestion(const QString &texto)
{
    libraryMessage(QStringLiteral("Question"), texto);
    return Module_Geral::Resposta_Mensagem == QLatin1String("Sim");
}

// ---- load, fill and save

namespace {

// The message a load outcome calls for; "" when the load went well.
QString loadMessage(const LoadReport &report)
{
    switch (report.result) {
    case LoadResult::Empty:
    case LoadResult::Loaded:
        return {};
    case LoadResult::Damaged:
        return Textos_Biblioteca::damagedMessage(report);
    case LoadResult::NotAFile:
        return Textos_Biblioteca::Mensagem(Textos_Biblioteca::NotACatalogueFile);
    case LoadResult::Unreadable:
        break;
    }
    return Textos_Biblioteca::Mensagem(Textos_Biblioteca::CatalogueUnreadable);
}

} // namespace

bool Form_Principal::Carrega_Base_Dados()
{
    connectLibraryEvents();
    const LoadReport carga = Catalogo_.load(Module_Geral::programFolder());
    MSFlexGrid1.setTextMatrix(0, ColId, QStringLiteral("Id"));
    for (int c = ColName; c < ColumnCount; ++c)
        MSFlexGrid1.setTextMatrix(0, c, Textos_Biblioteca::Main(kHeaderKeys[c - 1]));
    const QString texto = loadMessage(carga);
    if (texto.isEmpty())
        return true;
    // Told once the window is up, over it, rather than before it shows.
    QTimer::singleShot(0, this, [this, texto] { libraryMessage(QStringLiteral("Error"), texto); });
    return false;
}

// What the catalogue tells the window: its saves and backups in words, and
// the views' steps after its changes.
library::CatalogueHost Form_Principal::catalogueHost()
{
    library::CatalogueHost host;
    host.saveFailed = [this](SaveResult gravacao) {
        const auto qual = gravacao == SaveResult::NotLoaded ? Textos_Biblioteca::ChangeNotSaved
                          : gravacao == SaveResult::OriginalNotKept
                              ? Textos_Biblioteca::DamagedNotKept
                          : gravacao == SaveResult::Windows1252NotKept
                              ? Textos_Biblioteca::Windows1252NotKept
                              : Textos_Biblioteca::SaveFailed;
        libraryMessage(QStringLiteral("Error"), Textos_Biblioteca::Mensagem(qual));
    };
    host.windows1252Kept = [this] {
        libraryMessage(QStringLiteral("Information"),
                       Textos_Biblioteca::Mensagem(Textos_Biblioteca::Windows1252Kept));
    };
    host.backupDone = [this](backup::Outcome copia) {
        if (copia == backup::Outcome::Copied)
            libraryMessage(QStringLiteral("Information"),
                           Textos_Biblioteca::messageText(Lng::Message::Info_Backup_Successfully));
        else
            libraryMessage(QStringLiteral("Error"),
                           Textos_Biblioteca::messageText(Lng::Message::Error_Occurred_Backup));
    };
    host.confirmReplace = [this] {
        return askLibraryQuestion(Textos_Biblioteca::messageText(Lng::Message::Question_Backup_1) +
                                  QStringLiteral("\r\n") +
                                  Textos_Biblioteca::messageText(Lng::Message::Question_Backup_2));
    };
    host.filmsChanged = [this] { Preenche_Lista_Categorias(); };
    host.cleared = [this] {
        libraryPage_->categoryBar()->Formatar_Lista_Categorias();
        Limpar_Campos();
    };
    return host;
}

void Form_Principal::Preenche_Lista_Filmes()
{
    BusyCursor ampulheta;
    platform::FlexGrid &lista = libraryPage_->filmList()->cells();
    Catalogo_.showAll(lista);
    Formatar_Lista_Filmes();
    if (filmCount(MSFlexGrid1) == 0)
        return;
    refreshLibraryViews();
}

// ---- formats

void Form_Principal::Formatar_Lista_Filmes()
{
    platform::FlexGrid &g = libraryPage_->filmList()->cells();
    shapeGrid(g);
    g.setAllowUserResizing(1); // columns only
    // A film is picked as a whole row, whichever cell is clicked.
    g.setSelectionMode(platform::FlexGrid::SelectionByRow);
    g.setRowHeight(0, 270);
    g.setTextMatrix(0, ColId, QStringLiteral("Id"));
    g.setColAlignment(ColId, platform::FlexGrid::AlignLeftTop);
    g.setColWidth(ColId, 0);
    for (int c = ColName; c < ColumnCount; ++c) {
        g.setTextMatrix(0, c, Textos_Biblioteca::Main(kHeaderKeys[c - 1]));
        g.setColAlignment(c, platform::FlexGrid::AlignLeftTop);
        g.setColWidth(c, Textos_Biblioteca::columnWidth(c));
    }
}

void Form_Principal::Preenche_Lista_Categorias()
{
    if (filmCount(MSFlexGrid1) == 0) {
        libraryPage_->categoryBar()->Formatar_Lista_Categorias();
        return;
    }
    // The texts are read once for the whole count (and kept while the
    // language file stays the same).
    const Textos_Biblioteca::CategoryTexts &textos = Textos_Biblioteca::Categorias();
    libraryPage_->categoryBar()->showCounts(textos.todas, textos.categorias,
                                            countCategories(MSFlexGrid1, textos.categorias));
    // The master's current row follows the film selected in the list.
    const platform::FlexGrid &lista = libraryPage_->filmList()->cells();
    if (const int linha = masterRowOf(MSFlexGrid1, lista, lista.Row()); linha > 0)
        MSFlexGrid1.setRow(linha);
}

void Form_Principal::Limpar_Campos()
{
    libraryPage_->coverPanel()->showNoCover();
    Apagar_Objectos_Criados();
}

// ---- selection, playing and rating

void Form_Principal::Lista_Filmes_Click()
{
    Ocultar_Objectos();
    const platform::FlexGrid &lista = libraryPage_->filmList()->cells();
    if (lista.Rows() < 2)
        return;
    const int linha = masterRowOf(MSFlexGrid1, lista, lista.Row());
    if (linha < 1)
        return;
    if (MSFlexGrid1.Row() != linha)
        MSFlexGrid1.setRow(linha);
    Barra_Botoes->showRating(lista.TextMatrix(lista.Row(), ColRating));
    libraryPage_->coverPanel()->showCover(lista.TextMatrix(lista.Row(), ColCover));
}

void Form_Principal::Lista_Filmes_EnterCell()
{
    Lista_Filmes_Click();
}

void Form_Principal::Lista_Filmes_DblClick()
{
    Repor_Imagens();
    const platform::FlexGrid &lista = libraryPage_->filmList()->cells();
    if (lista.Rows() < 2 || lista.Row() < 1)
        return;
    // The video screen tells a film without a video file, opens the film,
    // names it in the title bar and shows the video page.
    playFilmOfRow(lista.Row());
}

void Form_Principal::Classificar_Filme(int Classificacao)
{
    const platform::FlexGrid &lista = libraryPage_->filmList()->cells();
    if (lista.Rows() < 2)
        return;
    const auto id = idOfRow(lista, lista.Row());
    if (!id || !Catalogo_.rate(*id, Classificacao))
        return;
    Lista_Filmes_EnterCell();
}

// ---- category filter and name search

void Form_Principal::Lista_Categorias_Click()
{
    Ocultar_Objectos();
    BusyCursor ampulheta;
    Barra_Pesquisa->clear();
    const int linha = libraryPage_->categoryBar()->selectedRow();
    if (linha == 1)
        Catalogo_.showAll(libraryPage_->filmList()->cells());
    else if (linha >= 2 && linha <= 19)
        Filtar_Categorias(Textos_Biblioteca::Main(kCategoryKeys[linha - 2]));
    else
        return;
    refreshLibraryViews();
}

void Form_Principal::Filtar_Categorias(const QString &categoria_selecionada)
{
    filterCategory(MSFlexGrid1, libraryPage_->filmList()->cells(), categoria_selecionada);
}

void Form_Principal::Image_Lupa_Click()
{
    Ocultar_Objectos();
    if (searchName(MSFlexGrid1, libraryPage_->filmList()->cells(), Barra_Pesquisa->text()))
        refreshLibraryViews();
}

// After every rebuild of the list: the tiles follow it, and the first film
// becomes the selected one (with no film, the display stays as it was).
void Form_Principal::refreshLibraryViews()
{
    Apagar_Objectos_Criados();
    Preenche_Lista_Icons();
    Preenche_Lista_Galeria();
    platform::FlexGrid &lista = libraryPage_->filmList()->cells();
    if (lista.Rows() >= 2)
        lista.select(1, ColId, 1, lista.Cols() - 1);
    Lista_Filmes_Click();
}

// ---- clear-all and backup

void Form_Principal::Botao_Reset_Click()
{
    if (!askLibraryQuestion(
            Textos_Biblioteca::messageText(Lng::Message::Question_Delete_All_Records_1) +
            QStringLiteral("\r\n") +
            Textos_Biblioteca::messageText(Lng::Message::Question_Delete_All_Records_2)))
        return;
    const SaveResult gravacao = [this] {
        BusyCursor ampulheta;
        return Catalogo_.clear();
    }();
    // A refused save has told its own message: the file still holds the
    // films, so the catalogue was not cleared.
    if (!saved(gravacao))
        return;
    libraryMessage(QStringLiteral("Information"),
                   Textos_Biblioteca::messageText(Lng::Message::Info_Process_Completed));
}

void Form_Principal::Criar_Copia_Seguranca()
{
    Catalogo_.backup(QDate::currentDate());
}

qint64 Form_Principal::CopiarArquivo(const QString &Origem, const QString &Destino)
{
    return Catalogo_.copyFile(Origem, Destino);
}
