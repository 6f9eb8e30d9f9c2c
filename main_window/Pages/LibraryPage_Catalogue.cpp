// The library page's changes to the catalogue as a whole or to one film that
// never open the record editor: Delete, clear-all and the backup copy; the
// catalogue's load at start-up; and what the catalogue tells the page (its
// saves and backups in words, the views' steps after its changes). Messages
// go out by the page's `message` signal; questions are asked through the
// question function the window gives the page, whose answer is that of the
// question's own box (a signal can reach nobody, or reach the box only
// after the page has gone on, and then an answer an earlier box left behind
// would count).
#include "main_window/Pages/LibraryPage.h"

#include "foundation/Module_Geral.h"
#include "library/Catalogue.h"
#include "library/FilmCatalogue.h"
#include "library/Textos_Biblioteca.h"
#include "main_window/Pages/BusyCursor.h"
#include "main_window/Pages/CategoryBar.h"
#include "main_window/Pages/FilmListPanel.h"

#include <QDate>
#include <QTimer>

using namespace catalogue;

namespace {

QString twoLines(const LanguageKey &first, const LanguageKey &second)
{
    return Textos_Biblioteca::messageText(first) + QStringLiteral("\r\n") +
           Textos_Biblioteca::messageText(second);
}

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

bool LibraryPage::Carrega_Base_Dados()
{
    connectEvents();
    const LoadReport carga = catalogue_.load(Module_Geral::programFolder());
    platform::FlexGrid &mestre = catalogue_.master();
    mestre.setTextMatrix(0, ColId, QStringLiteral("Id"));
    for (int c = ColName; c < ColumnCount; ++c)
        mestre.setTextMatrix(0, c, Textos_Biblioteca::Main(kHeaderKeys[c - 1]));
    const QString texto = loadMessage(carga);
    if (texto.isEmpty())
        return true;
    // Told once the window is up, over it, rather than before it shows.
    QTimer::singleShot(0, this, [this, texto] { Q_EMIT message(QStringLiteral("Error"), texto); });
    return false;
}

bool LibraryPage::ask(const QString &question) const
{
    return question_ && question_(question);
}

void LibraryPage::showSaveFailure(SaveResult gravacao)
{
    const auto qual = gravacao == SaveResult::NotLoaded         ? Textos_Biblioteca::ChangeNotSaved
                      : gravacao == SaveResult::OriginalNotKept ? Textos_Biblioteca::DamagedNotKept
                      : gravacao == SaveResult::Windows1252NotKept
                          ? Textos_Biblioteca::Windows1252NotKept
                          : Textos_Biblioteca::SaveFailed;
    Q_EMIT message(QStringLiteral("Error"), Textos_Biblioteca::Mensagem(qual));
}

void LibraryPage::showBackupOutcome(backup::Outcome copia)
{
    if (copia == backup::Outcome::Copied)
        Q_EMIT message(QStringLiteral("Information"),
                       Textos_Biblioteca::messageText(Lng::Message::Info_Backup_Successfully));
    else
        Q_EMIT message(QStringLiteral("Error"),
                       Textos_Biblioteca::messageText(Lng::Message::Error_Occurred_Backup));
}

void LibraryPage::followCatalogue()
{
    using library::FilmCatalogue;
    connect(&catalogue_, &FilmCatalogue::saveFailed, this, &LibraryPage::showSaveFailure);
    connect(&catalogue_, &FilmCatalogue::windows1252Kept, this, [this] {
        Q_EMIT message(QStringLiteral("Information"),
                       Textos_Biblioteca::Mensagem(Textos_Biblioteca::Windows1252Kept));
    });
    connect(&catalogue_, &FilmCatalogue::backupDone, this, &LibraryPage::showBackupOutcome);
    connect(&catalogue_, &FilmCatalogue::filmsChanged, this,
            [this] { Preenche_Lista_Categorias(); });
    // The views empty themselves before the empty catalogue is saved.
    connect(&catalogue_, &FilmCatalogue::cleared, this, [this] {
        Barra_Lateral->Formatar_Lista_Categorias();
        Limpar_Campos();
    });
    catalogue_.setReplaceQuestion([this] {
        return ask(twoLines(Lng::Message::Question_Backup_1, Lng::Message::Question_Backup_2));
    });
}

void LibraryPage::deleteSelectedFilm()
{
    Q_EMIT activated();
    Q_EMIT hovered();
    const platform::FlexGrid &lista = Frame_Centro->cells();
    if (lista.Rows() < 2)
        return;
    // The film is taken now: the answer cannot redirect the delete.
    platform::FlexGrid &master = catalogue_.master();
    const auto id = idOfRow(lista, lista.Row());
    const int linha = masterRowOf(master, lista, lista.Row());
    if (!id || linha < 1)
        return;
    master.setRow(linha);
    if (!ask(Textos_Biblioteca::messageText(Lng::Message::Question_Delete_Record) +
             QStringLiteral("\r\n") + lista.TextMatrix(lista.Row(), ColName)))
        return;
    catalogue_.remove(*id);
    Limpar_Campos();
    Preenche_Lista_Icons();
    Preenche_Lista_Galeria();
    Lista_Filmes_EnterCell();
}

void LibraryPage::clearAll()
{
    if (!ask(twoLines(Lng::Message::Question_Delete_All_Records_1,
                      Lng::Message::Question_Delete_All_Records_2)))
        return;
    const SaveResult gravacao = [this] {
        BusyCursor ampulheta;
        return catalogue_.clear();
    }();
    // A refused save has told its own message: the file still holds the
    // films, so the catalogue was not cleared.
    if (!saved(gravacao))
        return;
    Q_EMIT message(QStringLiteral("Information"),
                   Textos_Biblioteca::messageText(Lng::Message::Info_Process_Completed));
}

void LibraryPage::Criar_Copia_Seguranca()
{
    catalogue_.backup(QDate::currentDate());
}
