#pragma once

#include "foundation/LanguageKeys.h"
#include "library/Catalogue.h"

#include <QString>

#include <array>

// The texts and settings the film library reads: interface texts from the
// current language file, column widths from the preferences file.
namespace Textos_Biblioteca {

// [Main] and [Message] of the current language file ("" when missing).
QString Main(const LanguageKey &chave);
QString messageText(const LanguageKey &chave);

// The texts of the category bar: the line of all films, then the 18
// categories in their fixed order. Read from the current language file
// once, and again only when that file or its path changes, so the counts
// that follow every save cost no file reads.
struct CategoryTexts
{
    QString todas;
    std::array<QString, 18> categorias;
};
const CategoryTexts &Categorias();

// Messages of the library's own safety checks. Each is read from [Message]
// under its key (the table in Textos_Biblioteca.cpp); a language file without
// the key gets the English text, so the user is never left with an empty box.
enum OwnMessage {
    CatalogueUnreadable, // the catalogue file could not be read
    ChangeNotSaved,      // a change not saved, no file in its place
    SaveFailed,          // a save failed
    CatalogueFull,       // no room for another film (%1: films held)
    DamagedRows,         // films could not be read (%1: how many)
    NotACatalogueFile,   // a folder or device in the file's place
    DamagedNotKept,      // the damaged file not kept first
    DamagedOneRow,       // one film could not be read
    DamagedAllRead,      // damaged, but every film was read
    // Added to one of the four above (DamagedMaybe below), in this order:
    DamagedIds,          // films given Ids anew (%1: how many)
    DamagedIdsOne,       // one film given an Id anew
    DamagedRepeated,     // films that stood twice, read once (%1)
    DamagedRepeatedOne,  // one film that stood twice
    DamagedLineEnds,     // films whose lines held stray CRs (%1)
    DamagedLineEndsOne,  // one film whose line held stray CRs
    DamagedBlankRows,    // rows with no text left out (%1)
    DamagedBlankRowsOne, // one row with no text left out
    DamagedSpaceRows,    // rows of only spaces left out (%1)
    DamagedSpaceRowsOne, // one row of only spaces left out
    DamagedRowsMoved,    // the films after rows left out are renumbered
    DamagedMaybe,        // damaged, and a count tells of more films than found
    FilmCounts,          // films announced (%1), films read (%2)
    FilmCountsFound,     // films announced (%1), found (%2) and read (%3)
    LastFilmCut,         // the file ends inside the last film's line
    TwoCounts,           // the file's two counts (%1, %2) when they differ
    NoCount,             // in place of a count the file does not give
    DamagedKept,         // the damaged file is kept before the next save
    DamagedNotUtf8,      // bytes that are not UTF-8
    Windows1252Kept,     // the Windows-1252 file kept, UTF-8 from now on
    Windows1252NotKept,  // a change not saved: the Windows-1252 file not kept first
    PathNotStorable,     // a file whose name the catalogue cannot hold (%1: its path)
    PathsNotStorable,    // files whose names it cannot hold (%1: how many, %2: the first)
};
QString Mensagem(OwnMessage qual);
// The message with its %1 replaced by `numero`.
QString Mensagem(OwnMessage qual, qint64 numero);
// What a load that was not clean found, film by film: how many could not be
// read (none, one or more, or perhaps some when a count tells of more than
// were found); when the file's counts disagree or films were lost, how many
// films it announces and how many were read (and how many were found, when
// lines of films stand beyond what the counts announce, so that the films
// lost are what the sentence's own numbers say); whether the last film's
// line was cut short; how many were given Ids anew, stood twice or had
// stray CRs in their lines; rows left out; that the file is kept; whether
// bytes of it are not UTF-8.
QString damagedMessage(const catalogue::LoadReport &report);
// The message refusing files whose paths the catalogue cannot store
// (catalogue::storablePath): the file named, or how many and the first.
QString unstorablePathsMessage(const QStringList &paths);

// Width in twips of film-list column `coluna` (1 to 8) from [Settings]
// Grid_Film_Col_<coluna>; a missing or damaged value gives 1500.
int columnWidth(int coluna);

} // namespace Textos_Biblioteca
