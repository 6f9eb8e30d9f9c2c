#include "foundation/Ler_INI.h"

#include "platform/System/AtomicFile.h"
#include "platform/Text/TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// Interface texts are one line of at most 254 characters.
constexpr qsizetype kMaxTextLength = 254;

QString foldedName(const QString &name)
{
    return name.toCaseFolded();
}

// The values of one file by section and key, names folded so that they match
// without regard to case; only the first section and the first key of a name
// are kept, as only those are ever found.
struct Document
{
    QHash<QString, QHash<QString, QString>> sections; // values trimmed, quotes kept
    bool utf16 = false;
};

// Whether the pairs of `bytes`, read in the order `bigEndian` says, are
// UTF-16 as a writer leaves it: no pair a half of a surrogate without its
// other half.
bool surrogatesPair(QByteArrayView bytes, bool bigEndian)
{
    bool awaitingLow = false;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        const char16_t unit =
            bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (low != awaitingLow)
            return false;
        awaitingLow = high;
    }
    return !awaitingLow;
}

// A UTF-16 file: one that starts with its byte-order mark, or, without one,
// whose bytes say so over the whole file. Every name, bracket, '=' and line
// end of an INI file is ASCII, which UTF-16 writes beside a zero byte, on
// the same side of every pair; UTF-8 and the older code page write no zero
// byte but a stray one (a NUL in a comment), which never makes the file
// UTF-16, wherever it stands.
std::optional<QStringDecoder::Encoding> utf16Encoding(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder::Utf16BE;
    if (bytes.isEmpty() || bytes.size() % 2 != 0)
        return std::nullopt;
    qsizetype zeroFirst = 0;  // zero bytes that open a pair
    qsizetype zeroSecond = 0; // zero bytes that end one
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == 0)
            ++(i % 2 == 0 ? zeroFirst : zeroSecond);
    // At least a quarter of the characters ASCII (the names and line ends of
    // a file of long values in another script), and zero bytes on the other
    // side rare (the characters U+xx00).
    const qsizetype pairs = bytes.size() / 2;
    const auto oneSided = [pairs](qsizetype side, qsizetype other) {
        return side * 4 >= pairs && other * 4 < side;
    };
    if (oneSided(zeroSecond, zeroFirst) && surrogatesPair(bytes, false))
        return QStringDecoder::Utf16LE;
    if (oneSided(zeroFirst, zeroSecond) && surrogatesPair(bytes, true))
        return QStringDecoder::Utf16BE;
    return std::nullopt;
}

// The file's text: UTF-16 by its own order (a byte-order mark dropped), else
// UTF-8 with the older program's Windows-1252 for bytes that are not.
QString fileText(QByteArrayView bytes, bool &utf16)
{
    const auto wide = utf16Encoding(bytes);
    utf16 = wide.has_value();
    if (!utf16)
        return platform::text_encoding::decode(bytes);
    QStringDecoder decoder(*wide);
    return decoder.decode(bytes);
}

QString sectionNameOf(const QString &trimmedLine)
{
    const qsizetype close = trimmedLine.indexOf(QLatin1Char(']'));
    const QString inner = close < 0 ? trimmedLine.mid(1) : trimmedLine.mid(1, close - 1);
    return inner.trimmed();
}

bool isSectionLine(const QString &trimmedLine)
{
    return trimmedLine.startsWith(QLatin1Char('['));
}

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

Document parse(const QString &text)
{
    Document document;
    QHash<QString, QString> *current = nullptr;
    // No name or value holds a CR or an LF (a write turns them into blanks),
    // so each is a line end: CR LF, LF, a lone CR and any mix of them read
    // alike, whatever converted the file's line ends.
    const QStringView all(text);
    for (qsizetype start = 0; start < all.size();) {
        qsizetype end = start;
        while (end < all.size() && !isLineEnd(all[end]))
            ++end;
        const QStringView line = all.mid(start, end - start);
        start = end + 1;
        const QString trimmed = line.trimmed().toString();
        if (isSectionLine(trimmed)) {
            const QString name = foldedName(sectionNameOf(trimmed));
            // A repeated section is never read: its keys go nowhere.
            current = document.sections.contains(name) ? nullptr : &document.sections[name];
            continue;
        }
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        if (!current || equals <= 0 || trimmed.startsWith(QLatin1Char(';')))
            continue;
        const QString key = foldedName(trimmed.left(equals).trimmed());
        if (!current->contains(key))
            current->insert(key, trimmed.mid(equals + 1).trimmed());
    }
    return document;
}

// The identity of a file's current contents. Every write of ours goes through
// a rename, which gives the file a new inode, so a change is never missed.
struct Stamp
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const Stamp &o) const
    {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

constexpr off_t kMaxIniBytes = 4 * 1024 * 1024;

bool stampOf(const QString &path, Stamp &stamp)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    stamp = {info.st_dev, info.st_ino, info.st_size, info.st_mtim};
    return true;
}

// Texts are read one key at a time, thousands of times when the category bar
// is recounted, so the parsed file is kept for as long as it is unchanged on
// disk; the file stays the only state that counts.
class DocumentCache
{
public:
    std::shared_ptr<const Document> get(const QString &path)
    {
        Stamp stamp;
        if (!stampOf(path, stamp))
            return nullptr;
        {
            const std::lock_guard lock(mutex_);
            const auto found = cache_.find(path);
            if (found != cache_.end() && found->second.stamp == stamp)
                return found->second.document;
        }
        // Settings and language files are a few kilobytes; anything far
        // larger is not one of ours and is read as holding nothing.
        if (stamp.size > kMaxIniBytes)
            return nullptr;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        bool utf16 = false;
        Document parsed = parse(fileText(file.readAll(), utf16));
        parsed.utf16 = utf16;
        auto document = std::make_shared<const Document>(std::move(parsed));
        const std::lock_guard lock(mutex_);
        if (cache_.size() >= kMaxFiles)
            cache_.clear();
        cache_[path] = {stamp, document};
        return document;
    }

    void forget(const QString &path)
    {
        const std::lock_guard lock(mutex_);
        cache_.erase(path);
    }

private:
    static constexpr std::size_t kMaxFiles = 16;
    struct Cached
    {
        Stamp stamp;
        std::shared_ptr<const Document> document;
    };
    std::mutex mutex_;
    std::map<QString, Cached> cache_;
};

DocumentCache &cache()
{
    static DocumentCache instance;
    return instance;
}

QString unquoted(const QString &value)
{
    if (value.size() >= 2 &&
        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

bool sameName(const QString &a, const QString &b)
{
    return foldedName(a) == foldedName(b);
}

QString readValue(const QString &section, const QString &key, const QString &path)
{
    if (path.isEmpty())
        return {};
    const auto document = cache().get(path);
    if (!document)
        return {};
    const auto found = document->sections.constFind(foldedName(section));
    if (found == document->sections.constEnd())
        return {};
    return unquoted(found->value(foldedName(key)));
}

// ---- writing --------------------------------------------------------------

// A line as stored: its text bytes and its own line ending, kept apart so that
// every untouched line is written back byte for byte.
struct RawLine
{
    QByteArray text;
    QByteArray ending;
};

// A line ends at an LF with any CRs before it (a CR LF file converted once
// more gives CR CR LF), or at a CR alone: each file keeps its own ends.
std::vector<RawLine> splitLines(const QByteArray &bytes)
{
    std::vector<RawLine> lines;
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype textEnd = start;
        while (textEnd < size && bytes[textEnd] != '\n' && bytes[textEnd] != '\r')
            ++textEnd;
        qsizetype end = textEnd;
        while (end < size && bytes[end] == '\r')
            ++end;
        if (end < size && bytes[end] == '\n')
            ++end;
        else if (end > textEnd)
            end = textEnd + 1; // CRs without an LF: each ends a line of its own
        lines.push_back({bytes.mid(start, textEnd - start), bytes.mid(textEnd, end - textEnd)});
        start = end;
    }
    return lines;
}

// The line end a new line takes: the one the file's lines end with most
// (the first of equals), so that no file gets a second style; LF in a file
// that has none.
QByteArray commonEnding(const std::vector<RawLine> &lines)
{
    std::vector<std::pair<QByteArray, int>> counts;
    for (const RawLine &line : lines) {
        if (line.ending.isEmpty())
            continue;
        const auto found = std::find_if(counts.begin(), counts.end(),
                                        [&](const auto &c) { return c.first == line.ending; });
        if (found == counts.end())
            counts.emplace_back(line.ending, 1);
        else
            ++found->second;
    }
    const auto most =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto &a, const auto &b) { return a.second < b.second; });
    return most == counts.end() ? QByteArray("\n") : most->first;
}

// The line's text as the reader sees it (a byte-order mark is no part of it).
QString lineText(const RawLine &line)
{
    return platform::text_encoding::decode(line.text).trimmed();
}

// Line breaks in a name or value would split the line and forge other keys or
// sections; they are written as blanks.
QString oneLine(const QString &text)
{
    QString flat = text;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return flat;
}

// A line we write, in the file's own encoding: a file of the older program
// stays in its code page wherever the text fits it, so that no other line
// needs to change.
QByteArray encodeLine(const QString &text, platform::text_encoding::Encoding file)
{
    if (file == platform::text_encoding::Encoding::Windows1252)
        if (const auto bytes = platform::text_encoding::toWindows1252(text))
            return *bytes;
    return platform::text_encoding::encode(text);
}

void insertKey(std::vector<RawLine> &lines, const QString &section, const QString &key,
               const QByteArray &keyLine, const QByteArray &sectionLine, const QByteArray &ending)
{
    std::size_t i = 0;
    for (; i < lines.size(); ++i) {
        const QString text = lineText(lines[i]);
        if (isSectionLine(text) && sameName(sectionNameOf(text), section))
            break;
    }
    if (i == lines.size()) {
        if (!lines.empty() && lines.back().ending.isEmpty())
            lines.back().ending = ending;
        lines.push_back({sectionLine, ending});
        lines.push_back({keyLine, ending});
        return;
    }
    std::size_t lastContent = i;
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
        const QString text = lineText(lines[j]);
        if (isSectionLine(text))
            break;
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals > 0 && !text.startsWith(QLatin1Char(';')) &&
            sameName(text.left(equals).trimmed(), key)) {
            const qsizetype rawEquals = lines[j].text.indexOf('=');
            lines[j].text =
                lines[j].text.left(rawEquals + 1) + keyLine.mid(keyLine.indexOf('=') + 1);
            return;
        }
        if (!text.isEmpty())
            lastContent = j;
    }
    if (lines[lastContent].ending.isEmpty())
        lines[lastContent].ending = ending;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastContent) + 1, {keyLine, ending});
}

// A file marked read-only stays as it is, even for a user (root) whom the
// system would let write it.
bool isReadOnly(const QFileInfo &info)
{
    constexpr auto anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !info.isWritable() || !(info.permissions() & anyWrite);
}

} // namespace

QString Ler_INI(const QString &Seccao, const QString &Chave, const QString &Ficheiro)
{
    QString value = readValue(Seccao, Chave, Ficheiro);
    if (value.size() > kMaxTextLength) {
        qsizetype cut = kMaxTextLength;
        if (value.at(cut - 1).isHighSurrogate())
            --cut;
        value.truncate(cut);
    }
    return value;
}

QString readIniInteger(const QString &Seccao, const QString &Chave, const QString &Ficheiro)
{
    return readValue(Seccao, Chave, Ficheiro);
}

bool isUtf16Ini(const QString &file)
{
    if (file.isEmpty())
        return false;
    const auto document = cache().get(file);
    return document && document->utf16;
}

bool Escrever_INI(const QString &Seccao, const QString &Chave, const QString &Valor,
                  const QString &Ficheiro)
{
    if (Ficheiro.isEmpty())
        return false;
    const QFileInfo info(Ficheiro);
    if (!info.dir().exists() || info.isDir() || (info.exists() && isReadOnly(info)))
        return false;

    QByteArray bytes;
    if (info.exists()) {
        // Every line not written now is kept, so the whole file must be in
        // hand: a short read would shorten the file.
        if (!info.isFile() || info.size() > kMaxIniBytes)
            return false;
        QFile file(Ficheiro);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError || bytes.size() != info.size())
            return false;
    }
    // A UTF-16 file is read but left as it is: a line added in its encoding
    // would be one no other program of ours writes, and in ours a mixed file.
    if (utf16Encoding(bytes))
        return false;
    // Every other line keeps its bytes, whatever their encoding: the file is
    // read a character sequence at a time (Ler_INI), so a line in another
    // encoding, or a stray byte, changes no other line's text.
    platform::text_encoding::Encoding encoding{};
    platform::text_encoding::decode(bytes, &encoding);

    std::vector<RawLine> lines = splitLines(bytes);
    const QByteArray ending = commonEnding(lines);
    insertKey(lines, Seccao, Chave, encodeLine(oneLine(Chave) + '=' + oneLine(Valor), encoding),
              encodeLine('[' + oneLine(Seccao) + ']', encoding), ending);

    QByteArray text;
    text.reserve(bytes.size() + Chave.size() + Valor.size() + 16);
    for (const RawLine &line : lines) {
        text += line.text;
        text += line.ending;
    }
    platform::AtomicFile out(Ficheiro);
    const bool written = out.open() && out.write(text) && out.commit();
    cache().forget(Ficheiro);
    return written;
}
