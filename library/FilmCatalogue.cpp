#include "library/FilmCatalogue.h"

#include "library/Backup.h"
#include "library/Textos_Biblioteca.h"
#include "platform/AtomicFile.h"

using namespace catalogue;

namespace library {

FilmCatalogue::FilmCatalogue(CatalogueHost host) : host_(std::move(host))
{
    master_.setObjectName(QStringLiteral("MSFlexGrid1"));
    master_.setCols(ColumnCount);
    master_.setRows(1);
    master_.setFixedRows(1);
    master_.setFixedCols(1);
}

void FilmCatalogue::tell(const QString &kind, const QString &text) const
{
    if (host_.message)
        host_.message(kind, text);
}

platform::FlexGrid &FilmCatalogue::view()
{
    return view_ ? *view_ : noView_;
}

// ---- load

LoadReport FilmCatalogue::load(const platform::ProgramFolder &folder)
{
    folder_ = folder;
    // Only this instance may save into the folder (it holds its lock), so a
    // temporary file found there is what a killed save left behind.
    for (const QString &f : {folder.file(QStringLiteral("Data")), folder.backupsFolder(),
                             folder.file(QStringLiteral("Options"))})
        platform::AtomicFile::removeStaleTemporaries(f);

    const LoadReport report = catalogue::load(master_, folder.libraryFile());
    guard_ = guardAfter(report.result);
    loaded_ = report.result == LoadResult::Empty || report.result == LoadResult::Loaded;
    master_.setTextMatrix(0, ColId, QStringLiteral("Id"));
    for (int c = 1; c < ColumnCount; ++c)
        master_.setTextMatrix(0, c, Textos_Biblioteca::Main(kHeaderKeys[c - 1]));
    return report;
}

QString loadProblemText(const LoadReport &report)
{
    switch (report.result) {
    case LoadResult::Empty:
    case LoadResult::Loaded:
        return {};
    case LoadResult::Damaged:
        return Textos_Biblioteca::Mensagem(Textos_Biblioteca::Catalogo_Danificado,
                                           report.rowsNotRead);
    case LoadResult::NotAFile:
        return Textos_Biblioteca::Mensagem(Textos_Biblioteca::Catalogo_Nao_Ficheiro);
    case LoadResult::Unreadable:
        break;
    }
    return Textos_Biblioteca::Mensagem(Textos_Biblioteca::Erro_Ler_Catalogo);
}

// ---- save

SaveResult FilmCatalogue::save()
{
    const SaveResult result =
        catalogue::save(master_, folder_.libraryFile(), guard_, folder_.backupsFolder());
    const QString error = QStringLiteral("Error");
    if (result == SaveResult::NotLoaded)
        tell(error, Textos_Biblioteca::Mensagem(Textos_Biblioteca::Erro_Nao_Carregado));
    else if (result == SaveResult::OriginalNotKept)
        tell(error, Textos_Biblioteca::Mensagem(Textos_Biblioteca::Erro_Guardar_Original));
    else if (result == SaveResult::Failed)
        tell(error, Textos_Biblioteca::Mensagem(Textos_Biblioteca::Erro_Gravar_Catalogo));
    return result;
}

void FilmCatalogue::commit()
{
    save();
    if (host_.filmsChanged)
        host_.filmsChanged();
}

// ---- changes

std::optional<qint64> FilmCatalogue::add(const Registo_Filme &film)
{
    return catalogue::append(master_, view(), film);
}

bool FilmCatalogue::rewrite(qint64 id, const Registo_Filme &film)
{
    return catalogue::rewrite(master_, view(), id, film);
}

bool FilmCatalogue::remove(qint64 id)
{
    return catalogue::remove(master_, view(), id);
}

bool FilmCatalogue::rate(qint64 id, int rating)
{
    if (!setCell(master_, view(), id, ColRating, QString::number(rating)))
        return false;
    save();
    return true;
}

void FilmCatalogue::clear()
{
    clearAll(master_, view());
    if (host_.cleared)
        host_.cleared();
    // After a damaged load the file is still kept in the backups before the
    // (empty) catalogue replaces it.
    commit();
}

// ---- backup

qint64 FilmCatalogue::backup(const QDate &day)
{
    return copyFile(folder_.libraryFile(), backup::backupPath(folder_.path(), day));
}

qint64 FilmCatalogue::copyFile(const QString &from, const QString &to)
{
    const backup::Result copy = backup::copyFile(from, to, [this] {
        return host_.ask && host_.ask(Textos_Biblioteca::Mensagem_Texto("Question_Backup_1") +
                                      QStringLiteral("\r\n") +
                                      Textos_Biblioteca::Mensagem_Texto("Question_Backup_2"));
    });
    switch (copy.outcome) {
    case backup::Outcome::Copied:
        tell(QStringLiteral("Information"),
             Textos_Biblioteca::Mensagem_Texto("Info_Backup_Successfully"));
        break;
    case backup::Outcome::Declined:
        break;
    case backup::Outcome::SourceMissing:
    case backup::Outcome::Failed:
        tell(QStringLiteral("Error"), Textos_Biblioteca::Mensagem_Texto("Error_Occurred_Backup"));
        break;
    }
    return copy.bytes;
}

} // namespace library
