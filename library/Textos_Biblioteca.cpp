/*
 * Gives the library's texts in the language file named by Module_Geral::Caminho_Idioma. Interface
 * and message strings come straight from languageText, and the category names are cached until
 * that file changes. Fixed catalogue messages pair a language key with an English text used when
 * the file has nothing for it. damagedMessage builds the report on a damaged catalogue sentence by
 * sentence from a catalogue::LoadReport, and columnWidth reads a film-grid column width from the
 * preferences file, keeping the config default in reserve.
 */
#include "library/Textos_Biblioteca.h"

#include "foundation/Config.h"
#include "foundation/LanguageText.h"
#include "foundation/MessageText.h"
#include "foundation/Module_Geral.h"
#include "library/Catalogue.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <climits>

namespace Textos_Biblioteca {

// Main and messageText give the same result for the same key: both read the current language file.
QString Main(const LanguageKey &chave)
{
    return languageText(chave, Module_Geral::Caminho_Idioma);
}

QString messageText(const LanguageKey &chave)
{
    return languageText(chave, Module_Geral::Caminho_Idioma);
}

// The names are read again on the first call, and later whenever the language path, the file's
// modification time or its size has changed. The returned reference stays valid, but a later read
// replaces what it holds.
const CategoryTexts &Categorias()
{
    struct Cache
    {
        QString caminho;
        QDateTime alterado;
        qint64 tamanho = -1;
        bool lido = false;
        CategoryTexts textos;
    };
    // One cache for the whole program, kept across calls and language changes.
    static Cache cache;
    const QString caminho = Module_Geral::Caminho_Idioma;
    const QFileInfo ficheiro(caminho);
    const QDateTime alterado = ficheiro.lastModified();
    // A missing file gets size -1, so creating it later, even empty, counts as a change.
    const qint64 tamanho = ficheiro.exists() ? ficheiro.size() : -1;
    if (!cache.lido || cache.caminho != caminho || cache.alterado != alterado ||
        cache.tamanho != tamanho) {
        cache.textos.todas = Main(Lng::Main::Grid_Categories_All);
        for (int i = 0; i < catalogue::kCategoryCount; ++i)
            cache.textos.categorias[i] = Main(catalogue::kCategoryKeys[i]);
        // textos is filled in place first and then copied into the new value, so the names read
        // survive the assignment.
        cache = {caminho, alterado, tamanho, true, cache.textos};
    }
    return cache.textos;
}

namespace {

// Ties each own message to its language key and to the English text used when the key yields
// nothing.
struct FixedMessage
{
    OwnMessage qual;
    LanguageKey chave;
    const char *ingles; // for a language file without the key
};

// Searched one entry at a time: a message missing from the table gives an empty text, and a
// repeated one uses its first entry. The callers fill %1, %2 and %3.
const FixedMessage kMensagens[] = {
    {CatalogueUnreadable, Lng::Message::Error_Load_Library,
     "The catalogue file Data/Library.ini could not be read. It is left as "
     "it is, and it is kept in Data/Backups before the catalogue is next "
     "saved."},
    {ChangeNotSaved, Lng::Message::Error_Library_Not_Saved,
     "This change was not saved: Data/Library.ini is not a file (a folder "
     "or a device stands in its place), and nothing is written there."},
    {SaveFailed, Lng::Message::Error_Save_Library,
     "The catalogue could not be saved (the disk may be full or the folder "
     "read-only). The file on disk still holds the catalogue as it was "
     "before this change."},
    {CatalogueFull, Lng::Message::Error_Library_Full,
     "The catalogue is full: it holds %1 films, and it can hold at most "
     "32767. Delete a film to make room for another."},
    {DamagedRows, Lng::Message::Error_Library_Damaged,
     "The catalogue file Data/Library.ini is damaged: %1 films could not be "
     "read. The films that could be read are shown."},
    {DamagedOneRow, Lng::Message::Error_Library_Damaged_One,
     "The catalogue file Data/Library.ini is damaged: 1 film could not be "
     "read. The films that could be read are shown."},
    {DamagedAllRead, Lng::Message::Error_Library_Damaged_All_Read,
     "The catalogue file Data/Library.ini is damaged, but every film in it was "
     "read."},
    {DamagedIds, Lng::Message::Error_Library_Ids_Renumbered,
     "%1 films had an Id that was missing, repeated or not in plain digits: "
     "each now has an Id of its own."},
    {DamagedIdsOne, Lng::Message::Error_Library_Ids_Renumbered_One,
     "1 film had an Id that was missing, repeated or not in plain digits: it "
     "now has an Id of its own."},
    {DamagedRepeated, Lng::Message::Error_Library_Films_Repeated,
     "%1 films stood twice in the file, line for line: each is shown once."},
    {DamagedRepeatedOne, Lng::Message::Error_Library_Films_Repeated_One,
     "1 film stood twice in the file, line for line: it is shown once."},
    {DamagedLineEnds, Lng::Message::Error_Library_Line_Ends,
     "The lines of %1 films held stray CR characters, which were read as line "
     "ends."},
    {DamagedLineEndsOne, Lng::Message::Error_Library_Line_Ends_One,
     "The line of 1 film held stray CR characters, which were read as line "
     "ends."},
    {DamagedBlankRows, Lng::Message::Error_Library_Blank_Rows,
     "%1 rows held no text at all and were left out: the films after them "
     "are saved under other row numbers."},
    {DamagedBlankRowsOne, Lng::Message::Error_Library_Blank_Rows_One,
     "1 row held no text at all and was left out: the films after it are "
     "saved under other row numbers."},
    {DamagedSpaceRows, Lng::Message::Error_Library_Space_Rows,
     "%1 rows held only spaces or TABs and were left out."},
    {DamagedSpaceRowsOne, Lng::Message::Error_Library_Space_Rows_One,
     "1 row held only spaces or TABs and was left out."},
    {DamagedRowsMoved, Lng::Message::Error_Library_Rows_Moved,
     "The films after the rows left out are saved under other row numbers."},
    {DamagedMaybe, Lng::Message::Error_Library_Damaged_Maybe,
     "The catalogue file Data/Library.ini is damaged: it announces more films than it holds, "
     "so some may not have been read. The films that could be read are shown."},
    {FilmCounts, Lng::Message::Error_Library_Film_Counts,
     "Films the file announces: %1. Films read: %2."},
    {FilmCountsFound, Lng::Message::Error_Library_Film_Counts_Found,
     "Films the file announces: %1. Films found in it: %2. Films read: %3."},
    {LastFilmCut, Lng::Message::Error_Library_Last_Line_Cut,
     "The file ends before the end of its last line: the cover path of the film in that line "
     "may be cut short."},
    {TwoCounts, Lng::Message::Error_Library_Two_Counts, "%1 in one place, %2 in another"},
    {NoCount, Lng::Message::Error_Library_No_Count, "no count"},
    {DamagedKept, Lng::Message::Error_Library_Damaged_Kept,
     "Before the catalogue is next saved, the damaged file is kept as it is in "
     "Data/Backups."},
    {DamagedNotUtf8, Lng::Message::Error_Library_Not_Utf8,
     "Some bytes of the file are not valid UTF-8 text: each is shown as its "
     "Windows-1252 character, and every other character as it was written."},
    {NotACatalogueFile, Lng::Message::Error_Library_Not_A_File,
     "Data/Library.ini is not a file: a folder or a device stands in its "
     "place. The catalogue starts empty, and nothing is written there."},
    {DamagedNotKept, Lng::Message::Error_Library_Original_Not_Kept,
     "This change was not saved: the damaged catalogue file could not first "
     "be kept in Data/Backups (the disk may be full), so it is left as it "
     "was."},
    {Windows1252Kept, Lng::Message::Info_Library_Windows1252_Kept,
     "Data/Library.ini was in the older program's Windows-1252 letters, which "
     "cannot hold a letter of this change: it was kept as it was in "
     "Data/Backups, and the catalogue is saved in UTF-8 from now on."},
    {Windows1252NotKept, Lng::Message::Error_Library_Windows1252_Not_Kept,
     "This change was not saved: it holds a letter that the catalogue file's "
     "Windows-1252 letters cannot hold, and the file could not first be kept in "
     "Data/Backups (the disk may be full), so it is left as it was."},
    {PathNotStorable, Lng::Message::Error_Path_Not_Storable,
     "The file %1 cannot be kept in the catalogue: its name holds a TAB or a line break, which "
     "the catalogue file cannot store. Rename the file and try again."},
    {PathsNotStorable, Lng::Message::Error_Paths_Not_Storable,
     "%1 files cannot be kept in the catalogue, among them %2: their names hold a TAB or a line "
     "break, which the catalogue file cannot store. Rename them and try again."},
};

const FixedMessage *Procurar(OwnMessage qual)
{
    for (const FixedMessage &m : kMensagens)
        if (m.qual == qual)
            return &m;
    return nullptr;
}

} // namespace

QString Mensagem(OwnMessage qual)
{
    const FixedMessage *m = Procurar(qual);
    if (!m)
        return QString();
    // An empty translation, whether the key is absent or set to nothing, falls back to the English
    // text.
    const QString texto = messageText(m->chave);
    return texto.isEmpty() ? QString::fromUtf8(m->ingles) : texto;
}

QString Mensagem(OwnMessage qual, qint64 numero)
{
    // Each %1 becomes the number: CatalogueFull with 40 reads "it holds 40 films". Markers such as
    // %2 are left as they are.
    return Mensagem(qual).replace(QStringLiteral("%1"), QString::number(numero));
}

// Builds one paragraph in a fixed order: whether films were lost, the file's counts when they
// matter, whether the last line was cut, one sentence for each kind of repair with a nonzero
// count, the backup sentence, and the UTF-8 note.
QString damagedMessage(const catalogue::LoadReport &report)
{
    // A count's sentence: none when nothing was counted.
    const auto counted = [](int count, OwnMessage one, OwnMessage many) {
        // Each sentence begins with a space so that it can be appended, and a count of 1 picks the
        // singular text: 3 repeated films give " 3 films stood twice…".
        return count == 0 ? QString()
                          : QLatin1Char(' ') + (count == 1 ? Mensagem(one) : Mensagem(many, count));
    };
    // The lead sentence has no space before it, so mid(1) drops the one counted adds. Films surely
    // lost win over films perhaps lost, which win over the all-read sentence.
    QString text = report.filmsNotRead > 0
                       ? counted(report.filmsNotRead, DamagedOneRow, DamagedRows).mid(1)
                   : report.filmsNotReadAtMost > 0 ? Mensagem(DamagedMaybe)
                                                   : Mensagem(DamagedAllRead);
    // The file's own counts, when they are not as it holds them (or films
    // were lost): what it announces beside what was read, so that a count
    // that was not believed is still told.
    if (report.countsDisagree || report.filmsNotRead > 0) {
        // An absent count is shown as the "no count" text.
        const auto number = [](const std::optional<int> &films) {
            return films ? QString::number(*films) : Mensagem(NoCount);
        };
        // Equal counts, both absent included, show one number; otherwise TwoCounts shows both,
        // with "no count" for an absent one.
        const bool one = report.filmsAnnounced == report.filmsAnnouncedAgain;
        // Both markers at once: a text put in for one is never read for the other.
        const QString announced = one ? number(report.filmsAnnounced)
                                      : Mensagem(TwoCounts).arg(number(report.filmsAnnounced),
                                                                number(report.filmsAnnouncedAgain));
        // Films lost beyond what the smaller count announces are film lines
        // found past it: the films found are told too, so that the films
        // lost are the found less the read, as the first sentence says.
        const int least = std::min(report.filmsAnnounced.value_or(INT_MAX),
                                   report.filmsAnnouncedAgain.value_or(INT_MAX));
        // With neither count present least stays INT_MAX and is taken as 0. Example: counts 10 and
        // 12, 15 found, 13 read: least is 10, and since 15 > 10 the sentence tells the counts, 15
        // found and 13 read.
        const int announcedLeast = least == INT_MAX ? 0 : least;
        if (report.filmsNotRead > 0 && report.filmsFound > announcedLeast)
            text += QLatin1Char(' ') + Mensagem(FilmCountsFound)
                                           .arg(announced, QString::number(report.filmsFound),
                                                QString::number(report.filmsRead));
        else
            text += QLatin1Char(' ') +
                    Mensagem(FilmCounts).arg(announced, QString::number(report.filmsRead));
    }
    // Told whenever the file ended inside its last line.
    if (report.lastFilmCut)
        text += QLatin1Char(' ') + Mensagem(LastFilmCut);
    // The repair sentences come in this order: Ids, repeated films, line ends, rows of spaces,
    // then moved rows.
    text += counted(report.idsRenumbered, DamagedIdsOne, DamagedIds);
    text += counted(report.filmsRepeated, DamagedRepeatedOne, DamagedRepeated);
    text += counted(report.lineEndsMended, DamagedLineEndsOne, DamagedLineEnds);
    text += counted(report.spaceRows, DamagedSpaceRowsOne, DamagedSpaceRows);
    // Moved rows are told once: through the blank-rows sentence, which already says later films
    // changed row numbers, or, with no blank rows, by DamagedRowsMoved alone.
    if (report.filmsMoved) {
        if (report.emptyRows > 0)
            text += counted(report.emptyRows, DamagedBlankRowsOne, DamagedBlankRows);
        else
            text += QLatin1Char(' ') + Mensagem(DamagedRowsMoved);
    }
    // The backup sentence is added to every report.
    text += QLatin1Char(' ') + Mensagem(DamagedKept);
    // The UTF-8 note closes the report when any byte had to be read as Windows-1252.
    if (report.textDamaged)
        text += QLatin1Char(' ') + Mensagem(DamagedNotUtf8);
    return text;
}

QString unstorablePathsMessage(const QStringList &paths)
{
    // One path gives the singular text naming it; more give the count and name only the first
    // path.
    if (paths.size() == 1)
        return message_text::fill(Mensagem(PathNotStorable), {message_text::bounded(paths[0])});
    return message_text::fill(Mensagem(PathsNotStorable),
                              {QString::number(paths.size()), message_text::bounded(paths[0])});
}

int columnWidth(int coluna)
{
    bool numero = false;
    // The stored text, trimmed, must be a whole number of at least 0: " 1200 " gives 1200, while
    // "-5", letters or empty text give the config default for that column.
    const int largura =
        config::text(config::gridFilmColumn(coluna), Module_Geral::Caminho_Preferencias)
            .trimmed()
            .toInt(&numero);
    return numero && largura >= 0 ? largura
                                  : config::defaultText(config::gridFilmColumn(coluna)).toInt();
}

} // namespace Textos_Biblioteca
