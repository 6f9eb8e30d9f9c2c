// The film library on the main window: the catalogue's load and the
// library's messages (the list, the selection, rating, the filter and the
// search, Delete, clear-all and the backup copy are the library page's,
// main_window/Pages/LibraryPage*.cpp). The data work is done by the catalogue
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

// ---- messages

void Form_Principal::libraryMessage(const QString &tipo, const QString &texto)
{
    showMainMessage(tipo, texto);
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
