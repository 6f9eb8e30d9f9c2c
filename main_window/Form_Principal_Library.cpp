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
    host.filmsChanged = [this] { libraryPage_->Preenche_Lista_Categorias(); };
    host.cleared = [this] {
        libraryPage_->categoryBar()->Formatar_Lista_Categorias();
        libraryPage_->Limpar_Campos();
    };
    return host;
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
