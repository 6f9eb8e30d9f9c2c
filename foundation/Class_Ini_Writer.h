#pragma once

#include "foundation/Class_Ini.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>

namespace platform {
class AtomicFile;
}

// The writing side of Class_Ini: its file format streamed into a file.

// Items in the file writer's encoding, built in memory: a writer can
// encode parts of a large section on other threads and hand the bytes
// to FileWriter::appendEncoded in order.
class Class_Ini::ItemEncoder
{
public:
    // An item whose value is given in pieces by the calls that follow;
    // they mend as the FileWriter calls of the same names do.
    void beginItem(QStringView key);
    void appendField(QStringView text);
    void appendTab();
    QByteArray take();
    // The bytes encoded so far.
    qsizetype size() const { return used_; }
    // Room for `bytes` in all, so a block sized ahead never grows.
    void reserve(qsizetype bytes);

private:
    // The cursor, with room for `bytes` more after it; done() moves it
    // past what was written there. Encoding straight into the block, a
    // cell costs no call that resizes it.
    char *room(qsizetype bytes);
    void done(char *end) { used_ = end - bytes_.data(); }
    QByteArray bytes_;
    qsizetype used_ = 0;
};

// Writes INI text in the document's format straight into a file, for
// writers with more text than is worth building as sections first (the
// catalogue's tens of thousands of rows). The text is encoded as UTF-8
// into a small buffer that is written out whenever it fills, to a
// temporary file beside the target; commit renames it over the target.
// Line breaks in names, keys and values are written as U+2028, as Save
// does. After the first error nothing more is written, and a writer that
// is never committed leaves the old file as it was.
class Class_Ini::FileWriter
{
public:
    // Opens the temporary file and writes the banner.
    FileWriter(const QString &sName, const QString &sApplication);
    ~FileWriter();
    FileWriter(const FileWriter &) = delete;
    FileWriter &operator=(const FileWriter &) = delete;

    void beginSection(QStringView name);
    void item(QStringView key, QStringView value);
    // An item whose value is written in pieces by the calls that follow.
    void beginItem(QStringView key);
    // A field of a TAB-separated value, kept in its field and on its
    // line: a TAB becomes a space, a line break U+2028.
    void appendField(QStringView text);
    void appendTab();
    // Items an ItemEncoder has built, after those written so far.
    void appendEncoded(QByteArrayView bytes);
    // Writes what follows in Windows-1252, the older program's letters,
    // rather than UTF-8. Text that would not read back as it is written
    // (a character outside that code page, a line break, or letters whose
    // bytes also form a UTF-8 sequence, which would make the file read as
    // UTF-8) is written nowhere: it fails the writer with kNotWindows1252.
    void setWindows1252(bool windows1252) { windows1252_ = windows1252; }
    // 0 while all is well, otherwise the error number of the failure.
    int error() const { return error_; }
    // Ends the text, flushes it to the disk and renames the file over the
    // target. 0 when done, otherwise an error number and the old file
    // stays as it was.
    int commit();

private:
    enum class Mend { LineBreaks, TabsAndLineBreaks };
    void put(QStringView text, Mend mend);
    void putWindows1252(QStringView text, Mend mend);
    void putBytes(const char *bytes, qsizetype size);
    void putAscii(const char *text);
    void room(qsizetype bytes);
    void flush();
    void write(const char *bytes, qsizetype size);
    void startWriteback();
    void fail();

    std::unique_ptr<platform::AtomicFile> file_;
    QByteArray buffer_;
    char *out_ = nullptr;
    char *end_ = nullptr;
    int error_ = 0;
    qint64 written_ = 0;
    qint64 writebackFrom_ = 0;
    bool firstSection_ = true;
    bool windows1252_ = false;
};
