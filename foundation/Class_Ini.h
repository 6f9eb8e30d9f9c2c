#pragma once

#include "foundation/Class_Section.h"
#include "platform/Text/TextEncoding.h"
#include "platform/Text/TextPieces.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

// An INI document in memory: ordered sections of ordered keys, turned into
// the program's INI text (a comment banner with the date and time of
// writing, CR LF line ends) and back. It keeps the catalogue file through
// Class_Save_Grid. Sections are shared: a section handed to AddSection or
// returned by Section is the document's own object.
class Class_Ini
{
public:
    using SectionPtr = std::shared_ptr<Class_Section>;

    // Shows the document's own error box (title and text). The program points
    // it at its message box window at start; until then the text is logged.
    using MessageHook = std::function<void(const QString &title, const QString &text)>;
    static void setMessageHook(MessageHook hook);

    // The text of the box shown when a text cannot be parsed.
    static QString parseErrorText();

    // Writing INI text in the document's format straight into a file, and
    // items encoded for it on other threads (foundation/Class_Ini_Writer.h).
    class ItemEncoder;
    class FileWriter;

    // Error numbers of Load and Save.
    static constexpr int kFileNotFound = 53;
    static constexpr int kDiskFull = 61;
    static constexpr int kPermissionDenied = 70;
    static constexpr int kPathAccessError = 75;
    static constexpr int kDeviceIoError = 57;
    // A writer in Windows-1252 was given text that it cannot hold.
    static constexpr int kNotWindows1252 = 1252;

    // False, adding nothing, when a section of that name exists.
    bool AddSection(const QString &SectionKey, SectionPtr cSection);
    // Position 1..Count; any other position gives no section.
    SectionPtr Section(int position);
    // By name; a missing section is created empty and appended.
    SectionPtr Section(const QString &name);
    bool SectionExists(const QString &sKey) const;
    QStringList SectionKeys() const;
    QString Value(const QString &sSection, const QString &sItem) const;
    void setValue(const QString &sSection, const QString &sItem, const QString &sValue);
    int Count() const { return int(sections_.size()); }
    QString FileName() const { return fileName_; }
    void setFileName(const QString &sValue) { fileName_ = sValue; }
    void Remove(int position);
    void Remove(const QString &name);

    // Range-for over the sections in order.
    auto begin() const { return sections_.begin(); }
    auto end() const { return sections_.end(); }

    // Parses INI text. Lines end in CR LF or LF (in a text without any LF, in
    // CR). Returns the problem text of the last section named twice, or "". A
    // line that cannot be parsed stops the parse, shows the parse-error box
    // and sets ParseFailed().
    QString FromString(const QString &TheData, bool bAppend);
    // True when the last FromString (or Load) stopped at a faulty line.
    bool ParseFailed() const { return parseFailed_; }
    // 0 when the file was read (even with a problem shown), 53 when there is
    // no such file, otherwise the error number of the failed open or read.
    int Load(const QString &sName, bool bAppend);
    QString ToString() const;
    // Writes the banner and ToString to a temporary file in the same folder
    // and renames it over the file, so the old file stays whole when writing
    // fails. 0 when done (also when there is no section and nothing is
    // written), 53 without a file name, otherwise an error number.
    int Save(const QString &sName, const QString &sApplication);
    void Clone(const Class_Ini &cINI);

    // How the bytes of the file that the last Load read are encoded (UTF-8
    // after FromString).
    platform::text_encoding::Encoding encoding() const { return encoding_; }

    // For reading a file whose every line counts (the catalogue): a faulty
    // line is skipped rather than ending the parse, no box is shown (the
    // caller reports), and the value of a key that a later line sets again
    // is kept in Replaced(). ParseFailed() still tells of faulty lines.
    void setSalvage(bool salvage) { salvage_ = salvage; }
    struct ReplacedItem
    {
        QString section;
        QString key;
        QString value;
        int line = -1; // the number of its line in the text, from 0
    };
    // In salvage mode: values that later lines of the same key replaced, in
    // the order of the file.
    const std::vector<ReplacedItem> &Replaced() const { return replaced_; }
    // In salvage mode: the lines of the named section that gave nothing (a
    // line without a key, a comment), blank lines aside.
    int unreadLines(const QString &section) const;
    // In salvage mode: of those lines, the ones holding at least `tabs` TABs
    // (as many as a row of the catalogue has: such a line is a film whose
    // key was lost, while a comment or a broken-off piece of a line is none).
    void setRowTabs(int tabs) { rowTabs_ = tabs; }
    int unreadRowLines(const QString &section) const;
    // In salvage mode: each of those lines of any named section, in the
    // order of the text, with its line number (from 0, as forEachLine of a
    // section gives its keys' lines) and its TABs, for a reader that tells
    // the pieces of a line cut by line breaks from lines of their own.
    struct UnreadLine
    {
        QString section;
        int line;
        int tabs;
    };
    const std::vector<UnreadLine> &unreadLineList() const { return unreadList_; }
    // In salvage mode a CR is never part of a value (the writer never writes
    // one), so in a text with LF line ends a run of CRs before an LF, and a
    // CR before the start of a line of the format ("[", or a key and "="),
    // end a line. Lines whose end was so mended, or that hold a CR that ends
    // nothing (read as a character of the value): in the order of the file,
    // with the key each gave ("" for a line that gave none).
    struct MendedLine
    {
        QString section;
        QString key;
    };
    const std::vector<MendedLine> &Mended() const { return mended_; }
    // The text's last line when nothing ends it (no CR or LF after it: the
    // writer ends every line, so a file so ended was cut short there): its
    // number (as forEachLine gives its keys' lines) and its characters in
    // text() (as read when the line gave no key: a key line's "=" is the
    // null that ends its key); -1 and empty when the text ends in a line
    // break.
    int cutLine() const { return cutLine_; }
    QStringView cutLineText() const { return QStringView(text_).mid(cutFrom_, cutSize_); }

    // The keys and values read by the last FromString or Load are pieces of
    // one buffer holding the whole text (platform/Text/TextPieces.h: no
    // allocation per line; each piece still ends in a null, as every QString
    // does). For a value that is such a piece, its characters: its reader
    // may change them in place, as the catalogue load does with its rows,
    // once the document is no longer read. nullptr for any other string.
    char16_t *charsInPlace(const QString &value) const
    {
        return platform::text_pieces::inPlace(value, text_);
    }
    // The buffer those pieces share.
    const QString &text() const { return text_; }

private:
    SectionPtr CreateSection(const QString &name);
    QString parse(QString text, qsizetype from, bool bAppend);
    // Hands the pieces of ToString's text to `put`, in order.
    template <typename Put> void walk(Put put) const;
    static void showMessage(const QString &text);
    void reindex();

    std::vector<SectionPtr> sections_;
    QHash<QString, qsizetype> index_; // lower-case name -> position
    QString fileName_;
    bool parseFailed_ = false;
    bool salvage_ = false;
    std::vector<ReplacedItem> replaced_;
    std::vector<MendedLine> mended_;
    int cutLine_ = -1;
    qsizetype cutFrom_ = 0;
    qsizetype cutSize_ = 0;
    QHash<QString, int> unread_;     // lower-case section name -> lines
    QHash<QString, int> unreadRows_; // the same, lines of rowTabs_ TABs or more
    std::vector<UnreadLine> unreadList_;
    int rowTabs_ = 0;
    platform::text_encoding::Encoding encoding_ = platform::text_encoding::Encoding::Utf8;
    QString text_; // the buffer of the last text parsed
};
