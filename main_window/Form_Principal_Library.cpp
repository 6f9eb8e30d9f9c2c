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
#include "platform/Window/InputCodes.h"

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

// Why a cover cannot be shown, in the user's words; empty when there is
// nothing to tell (the program is ending).
QString refusalMessage(platform::pictures::Refusal why, const QString &caminho)
{
    using platform::pictures::Refusal;
    const QString &idioma = Module_Geral::Caminho_Idioma;
    const QString ficheiro = QDir::toNativeSeparators(caminho);
    switch (why) {
    case Refusal::None:
    case Refusal::Ended:
        return {};
    case Refusal::TooLarge:
        return languageText(Lng::Message::Error_Cover_Too_Large, idioma)
            .arg(ficheiro, QString::number(platform::pictures::Limits{}.maxPixels / 1000000));
    case Refusal::TooSlow:
        return languageText(Lng::Message::Error_Cover_Too_Slow, idioma)
            .arg(ficheiro, QString::number(platform::pictures::decoders::kDecodeCpuSeconds));
    case Refusal::NoDecoder:
        return languageText(Lng::Message::Error_Pictures_Missing, idioma)
            .arg(QDir::toNativeSeparators(platform::pictures::decoders::program()));
    case Refusal::NotRead:
    case Refusal::NotAPicture:
        break;
    }
    return languageText(Lng::Message::Error_Cover_Unreadable, idioma).arg(ficheiro);
}

// The cover panel's picture: the cover stretched over the whole panel, or
// the no-cover picture when there is none or it cannot be read. What was
// drawn last is remembered by path, panel size and the file's stamp (size,
// modification time), so the several cell events of one click load the
// picture once, while a cover written again under the same path is drawn
// anew at the next selection.
void showCover(QLabel *painel, const QString &caminho)
{
    const platform::pictures::Stamp marca = platform::pictures::stampOf(caminho);
    // The key is a string of its own from the start: the path is a cell of
    // the catalogue, which may be a piece of the whole file's text, and
    // appending to a copy of a piece makes Qt reallocate it with room for
    // the text before it too (megabytes, mapped and unmapped on every
    // selection).
    QString chave;
    chave.reserve(caminho.size() + 48);
    chave.append(caminho);
    chave += QLatin1Char('|') + QString::number(painel->width()) + QLatin1Char('x') +
             QString::number(painel->height()) + QLatin1Char('|') + QString::number(marca.size) +
             QLatin1Char('|') + QString::number(marca.modifiedNs);
    if (painel->property("capa_mostrada").toString() == chave)
        return;
    painel->setProperty("capa_mostrada", chave);
    painel->setPixmap(Form_Skin::instance().picture(QStringLiteral("Image_Sem_Capa")));
    // Decoded off the window thread; the no-cover picture stays until it is
    // in, and for good when it cannot be shown. An installation without the
    // decoder program shows no picture at all: that is told once.
    library::RedimPicture(painel, caminho, [painel](platform::pictures::Refusal why) {
        static bool told = false;
        if (why != platform::pictures::Refusal::NoDecoder || told)
            return;
        told = true;
        if (auto *janela = dynamic_cast<Form_Principal *>(painel->window()))
            janela->libraryMessage(QStringLiteral("Error"), refusalMessage(why, {}));
    });
}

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

void Form_Principal::tellIfCoverRefused(const QString &caminho)
{
    if (caminho.isEmpty() || !Imagem_Capa || Imagem_Capa->size().isEmpty())
        return;
    // A receiver of its own: every cover chosen or dropped is told about,
    // not only the last one.
    auto *pedido = new QObject(this);
    platform::pictures::deliverStretched(
        caminho, Imagem_Capa->size(), pedido,
        [this, pedido, caminho](const platform::pictures::Decoded &decoded) {
            pedido->deleteLater();
            const QString texto = refusalMessage(decoded.refusal, caminho);
            if (decoded.image.isNull() && !texto.isEmpty())
                libraryMessage(QStringLiteral("Error"), texto);
        });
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
        Formatar_Lista_Categorias();
        Limpar_Campos();
    };
    return host;
}

void Form_Principal::Preenche_Lista_Filmes()
{
    BusyCursor ampulheta;
    platform::FlexGrid &lista = Lista_Filmes->cells();
    Catalogo_.showAll(lista);
    Formatar_Lista_Filmes();
    if (filmCount(MSFlexGrid1) == 0)
        return;
    refreshLibraryViews();
}

// ---- formats

void Form_Principal::Formatar_Lista_Filmes()
{
    platform::FlexGrid &g = Lista_Filmes->cells();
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

void Form_Principal::Formatar_Lista_Categorias()
{
    platform::FlexGrid &g = Lista_Categorias->cells();
    if (g.Rows() != 20)
        g.setRows(20);
    if (g.Cols() != 2)
        g.setCols(2);
    g.setTextMatrix(0, 1, Textos_Biblioteca::Main(Lng::Main::Grid_Categories_Title));
    g.setColWidth(0, 0);
    g.setColWidth(1, 10000);
    g.setTextMatrix(1, 1, countText(Textos_Biblioteca::Main(Lng::Main::Grid_Categories_All), 0));
    for (int i = 0; i < kCategoryCount; ++i)
        g.setTextMatrix(i + 2, 1, countText(Textos_Biblioteca::Main(kCategoryKeys[i]), 0));
}

void Form_Principal::Preenche_Lista_Categorias()
{
    if (filmCount(MSFlexGrid1) == 0) {
        Formatar_Lista_Categorias();
        return;
    }
    // The texts are read once for the whole count (and kept while the
    // language file stays the same).
    const Textos_Biblioteca::CategoryTexts &textos = Textos_Biblioteca::Categorias();
    const CategoryCounts contagem = countCategories(MSFlexGrid1, textos.categorias);
    platform::FlexGrid &g = Lista_Categorias->cells();
    // Only texts that changed are written: a written cell is painted again,
    // and after most saves (a star click's among them) no count has moved.
    const auto write = [&g](int row, const QString &text) {
        if (g.textRef(row, 1) != text)
            g.setTextMatrix(row, 1, text);
    };
    write(1, countText(textos.todas, contagem.all));
    for (int i = 0; i < kCategoryCount; ++i)
        write(i + 2, countText(textos.categorias[i], contagem.perCategory[i]));
    // The master's current row follows the film selected in the list.
    const platform::FlexGrid &lista = Lista_Filmes->cells();
    if (const int linha = masterRowOf(MSFlexGrid1, lista, lista.Row()); linha > 0)
        MSFlexGrid1.setRow(linha);
}

void Form_Principal::Limpar_Campos()
{
    Imagem_Capa->setProperty("capa_mostrada", QVariant());
    Imagem_Capa->setPixmap(Form_Skin::instance().picture(QStringLiteral("Image_Sem_Capa")));
    Apagar_Objectos_Criados();
}

// ---- selection, playing and rating

void Form_Principal::Lista_Filmes_Click()
{
    Ocultar_Objectos();
    const platform::FlexGrid &lista = Lista_Filmes->cells();
    if (lista.Rows() < 2)
        return;
    const int linha = masterRowOf(MSFlexGrid1, lista, lista.Row());
    if (linha < 1)
        return;
    if (MSFlexGrid1.Row() != linha)
        MSFlexGrid1.setRow(linha);
    Barra_Botoes->showRating(lista.TextMatrix(lista.Row(), ColRating));
    showCover(Imagem_Capa, lista.TextMatrix(lista.Row(), ColCover));
}

void Form_Principal::Lista_Filmes_EnterCell()
{
    Lista_Filmes_Click();
}

void Form_Principal::Lista_Filmes_DblClick()
{
    Repor_Imagens();
    const platform::FlexGrid &lista = Lista_Filmes->cells();
    if (lista.Rows() < 2 || lista.Row() < 1)
        return;
    // The video screen tells a film without a video file, opens the film,
    // names it in the title bar and shows the video page.
    playFilmOfRow(lista.Row());
}

void Form_Principal::Lista_Filmes_KeyDown(int KeyCode, int)
{
    if (KeyCode == platform::old_key::Enter)
        Lista_Filmes_DblClick();
    if (KeyCode == platform::old_key::Delete)
        Botao_Eliminar_Click();
    if (KeyCode == platform::old_key::Space) {
        if (filmLoaded())
            Botao_Pausa_Click();
        else
            Botao_Play_Click();
    }
}

void Form_Principal::Classificar_Filme(int Classificacao)
{
    const platform::FlexGrid &lista = Lista_Filmes->cells();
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
    Text_Pesquisa->clear();
    const int linha = Lista_Categorias->cells().Row();
    if (linha == 1)
        Catalogo_.showAll(Lista_Filmes->cells());
    else if (linha >= 2 && linha <= 19)
        Filtar_Categorias(Textos_Biblioteca::Main(kCategoryKeys[linha - 2]));
    else
        return;
    refreshLibraryViews();
}

void Form_Principal::Filtar_Categorias(const QString &categoria_selecionada)
{
    filterCategory(MSFlexGrid1, Lista_Filmes->cells(), categoria_selecionada);
}

void Form_Principal::Image_Lupa_Click()
{
    Ocultar_Objectos();
    if (searchName(MSFlexGrid1, Lista_Filmes->cells(), Text_Pesquisa->text()))
        refreshLibraryViews();
}

// After every rebuild of the list: the tiles follow it, and the first film
// becomes the selected one (with no film, the display stays as it was).
void Form_Principal::refreshLibraryViews()
{
    Apagar_Objectos_Criados();
    Preenche_Lista_Icons();
    Preenche_Lista_Galeria();
    platform::FlexGrid &lista = Lista_Filmes->cells();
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
