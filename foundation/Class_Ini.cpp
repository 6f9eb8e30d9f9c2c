#include "foundation/Class_Ini.h"

#include "platform/System/LargePages.h"
#include "platform/Text/TextEncoding.h"
#include "platform/Text/TextPieces.h"
#include "platform/Text/TextScan.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

Class_Ini::MessageHook &messageHook()
{
    static Class_Ini::MessageHook hook;
    return hook;
}

const QString kCrLf = QStringLiteral("\r\n");

// A header line too short to hold its two brackets stops the parse.
struct ParseStop
{
};

bool hasLineBreak(QStringView text)
{
    return platform::text_scan::scanBreaks(text).lineBreak;
}

// A key or value holding a line break would split its line on the next read;
// U+2028 (line separator) keeps the break visible and the line whole.
QString oneLine(const QString &text)
{
    if (!hasLineBreak(text))
        return text;
    QString out = text;
    out.replace(kCrLf, QString(QChar(0x2028)));
    out.replace(QLatin1Char('\r'), QChar(0x2028));
    out.replace(QLatin1Char('\n'), QChar(0x2028));
    return out;
}

// How much of a file is read at a time: the decoded text is then the only
// copy of the whole file in memory, and memory that a fresh process touches
// for the first time is costly.
constexpr qsizetype kReadChunk = 256 * 1024;

// A section with this many lines is likely a large one (the catalogue's
// rows): it makes room for the lines still to come at once, rather than
// growing step by step, each step a fresh block of memory to fill.
constexpr qsizetype kManyLines = 256;
// At most this many lines are made room for ahead: twice the largest
// catalogue, a bound for a hint from a file of any size.
constexpr qsizetype kMostLinesAhead = 65536;

// The lines in `chars` more characters of the text, by the lines so far
// (`perLine` characters each), a little over rather than under.
int linesLeft(qsizetype chars, qsizetype perLine)
{
    const qsizetype lines = chars / std::max<qsizetype>(perLine, 1);
    return int(std::min(lines + lines / 8 + 16, kMostLinesAhead));
}

// The end of the UTF-8 sequences of a chunk that cannot go on in the next
// one: a sequence whose lead byte is among the last three bytes is left for
// the next chunk, so that every chunk decodes whole.
qsizetype wholeSequences(const char *bytes, qsizetype size)
{
    for (qsizetype i = size - 1; i >= 0 && i >= size - 3; --i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80)
            return size;
        if (byte >= 0xC0)
            return i;
    }
    return size;
}

// A file's text as platform::text_encoding::decode gives it (each valid UTF-8
// sequence as UTF-8, each other byte as Windows-1252), read and decoded a chunk at
// a time, from `from` of `text` (a byte-order mark may lead), and how its
// bytes are encoded. False when reading failed.
bool readText(QFile &file, QString &text, qsizetype &from,
              platform::text_encoding::Encoding &encoding)
{
    encoding = platform::text_encoding::Encoding::Utf8;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    // Valid UTF-8 never gives more UTF-16 units than it has bytes. A large
    // text starts on a large page, with room to end on one: the slack
    // around it is never touched.
    const qint64 size = std::max<qint64>(file.size(), 0);
    const bool large = std::size_t(size) * sizeof(QChar) >= platform::kLargePageWorthy;
    const qsizetype slack = large ? qsizetype(2 * platform::kLargePage / sizeof(QChar)) : 0;
    text.resize(qsizetype(size) + 4 + slack);
    from = 0;
    if (large) {
        const auto at = reinterpret_cast<std::uintptr_t>(text.data());
        from = qsizetype((platform::largePageAbove(at) - at) / sizeof(QChar));
        // The text's own pages only: the slack after it is never written.
        platform::adviseLargePages(text.data() + from, std::size_t(size) * sizeof(QChar));
    }
    QByteArray chunk(kReadChunk, Qt::Uninitialized);
    qsizetype used = from;
    qsizetype held = 0; // bytes of a sequence that goes on in the next chunk
    for (;;) {
        const qint64 got = file.read(chunk.data() + held, chunk.size() - held);
        if (got < 0)
            return false;
        const qsizetype have = held + qsizetype(got);
        const qsizetype whole = got == 0 ? have : wholeSequences(chunk.constData(), have);
        if (text.size() - used < whole + 4)
            text.resize(used + whole + kReadChunk); // the file grew while read
        QChar *const out = text.data() + used;
        used = decoder.appendToBuffer(out, QByteArrayView(chunk.constData(), whole)) -
               text.constData();
        held = have - whole;
        std::memmove(chunk.data(), chunk.constData() + whole, std::size_t(held));
        if (got == 0)
            break;
    }
    text.resize(used);
    if (!decoder.hasError())
        return true;
    // Not all UTF-8: a file of the older program, or a damaged one, read
    // again as a whole.
    text = QString();
    if (!file.seek(0))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    text = platform::text_encoding::decode(bytes, &encoding);
    from = 0;
    return true;
}

int errorNumber(QFileDevice::FileError error, int posixErrno)
{
    if (posixErrno == ENOSPC || posixErrno == EDQUOT)
        return Class_Ini::kDiskFull;
    switch (error) {
    case QFileDevice::PermissionsError:
        return Class_Ini::kPermissionDenied;
    case QFileDevice::OpenError:
        return posixErrno == EACCES || posixErrno == EROFS ? Class_Ini::kPermissionDenied
                                                           : Class_Ini::kPathAccessError;
    case QFileDevice::ReadError:
    case QFileDevice::WriteError:
        return Class_Ini::kDeviceIoError;
    default:
        return Class_Ini::kPathAccessError;
    }
}

// The first CR or LF in [from, size) of `chars`, or `size`: one look finds
// a line's end and any CR before it, eight characters at a time where the
// processor allows.
qsizetype findBreak(const QChar *chars, qsizetype from, qsizetype size)
{
    const auto *p = reinterpret_cast<const char16_t *>(chars);
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(short(u'\r'));
    const __m128i lf = _mm_set1_epi16(short(u'\n'));
    for (; i + 8 <= size; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const unsigned found = unsigned(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi16(chunk, cr), _mm_cmpeq_epi16(chunk, lf))));
        if (found != 0)
            return i + std::countr_zero(found) / 2;
    }
#endif
    for (; i < size; ++i)
        if (p[i] == u'\r' || p[i] == u'\n')
            return i;
    return size;
}

// Whether `chars` (n of them) start a line of the format: a section header,
// or a key of letters, digits, '.', ':' or '_' and its "=" (every key the
// catalogue file holds, "row:12" among them).
bool startsLine(const QChar *chars, qsizetype n)
{
    if (n > 0 && chars[0] == QLatin1Char('['))
        return true;
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t ch = chars[i].unicode();
        const bool keyChar = (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') ||
                             (ch >= u'0' && ch <= u'9') || ch == u'.' || ch == u':' || ch == u'_';
        if (!keyChar)
            break;
    }
    return i > 0 && i < n && chars[i] == QLatin1Char('=');
}

// The end of the line that starts before `end` (an LF, or the end of the
// text), whose first CR stands at `cr`, for a text in which no value holds
// a CR: a run of CRs before the LF ends the line; a run before the start of
// a line of the format ends the line there, and the next starts after it
// (`next`); any other CR stays a character of the line. True when the line
// was mended: more than one CR before its LF, a line ended early, or a CR
// kept in its text. A single CR at the very end of the text is the CR LF of
// a file cut short, no mending.
bool mendLine(const QChar *chars, qsizetype end, qsizetype cr, qsizetype &lineEnd, qsizetype &next)
{
    bool kept = false;
    while (cr < end) {
        qsizetype run = cr;
        while (run < end && chars[run] == QLatin1Char('\r'))
            ++run;
        if (run == end) {
            lineEnd = cr;
            return kept || end - cr > 1;
        }
        if (startsLine(chars + run, end - run)) {
            lineEnd = cr;
            next = run;
            return true;
        }
        kept = true;
        const qsizetype more = QStringView(chars + run, end - run).indexOf(QLatin1Char('\r'));
        cr = more < 0 ? end : run + more;
    }
    return kept;
}

} // namespace

void Class_Ini::setMessageHook(MessageHook hook)
{
    messageHook() = std::move(hook);
}

QString Class_Ini::parseErrorText()
{
    return QStringLiteral("Ocorreu um erro ao ler os dados da biblioteca.");
}

void Class_Ini::showMessage(const QString &text)
{
    const QString title = QStringLiteral("Erro");
    if (messageHook())
        messageHook()(title, text);
    else
        qWarning().noquote() << title << text;
}

// --- Sections ----------------------------------------------------------------

bool Class_Ini::AddSection(const QString &SectionKey, SectionPtr cSection)
{
    if (!cSection || SectionExists(SectionKey))
        return false;
    sections_.push_back(std::move(cSection));
    index_.insert(SectionKey.toLower(), qsizetype(sections_.size()) - 1);
    return true;
}

Class_Ini::SectionPtr Class_Ini::Section(int position)
{
    if (position < 1 || position > Count())
        return nullptr;
    return sections_[position - 1];
}

Class_Ini::SectionPtr Class_Ini::Section(const QString &name)
{
    const auto it = index_.constFind(name.toLower());
    if (it != index_.constEnd())
        return sections_[it.value()];
    return CreateSection(name);
}

Class_Ini::SectionPtr Class_Ini::CreateSection(const QString &name)
{
    auto section = std::make_shared<Class_Section>();
    section->setKey(name);
    AddSection(name, section);
    return section;
}

bool Class_Ini::SectionExists(const QString &sKey) const
{
    return index_.contains(sKey.toLower());
}

QStringList Class_Ini::SectionKeys() const
{
    QStringList names;
    names.reserve(Count());
    for (const auto &section : sections_)
        names.append(section->Key());
    return names;
}

QString Class_Ini::Value(const QString &sSection, const QString &sItem) const
{
    const auto it = index_.constFind(sSection.toLower());
    return it == index_.constEnd() ? QString() : sections_[it.value()]->Item(sItem);
}

void Class_Ini::setValue(const QString &sSection, const QString &sItem, const QString &sValue)
{
    Section(sSection)->setItem(sItem, sValue);
}

void Class_Ini::reindex()
{
    index_.clear();
    for (qsizetype i = 0; i < qsizetype(sections_.size()); ++i)
        index_.insert(sections_[i]->Key().toLower(), i);
}

void Class_Ini::Remove(int position)
{
    if (position < 1 || position > Count())
        return;
    sections_.erase(sections_.begin() + (position - 1));
    reindex();
}

void Class_Ini::Remove(const QString &name)
{
    const auto it = index_.constFind(name.toLower());
    if (it == index_.constEnd())
        return;
    sections_.erase(sections_.begin() + it.value());
    reindex();
}

// --- Text ------------------------------------------------------------------------

QString Class_Ini::FromString(const QString &TheData, bool bAppend)
{
    encoding_ = platform::text_encoding::Encoding::Utf8;
    return parse(TheData, 0, bAppend);
}

int Class_Ini::unreadLines(const QString &section) const
{
    return unread_.value(section.toLower());
}

int Class_Ini::unreadRowLines(const QString &section) const
{
    return unreadRows_.value(section.toLower());
}

// Keys and values are pieces of the text's own buffer rather than copies
// (platform/Text/TextPieces.h): a catalogue has tens of thousands of lines, and an
// allocation for each would cost more than the whole parse. The character
// after each piece (its '=', CR or LF) is overwritten with a null, so each
// piece ends as a QString should.
QString Class_Ini::parse(QString text, qsizetype from, bool bAppend)
{
    if (!bAppend) {
        sections_.clear();
        index_.clear();
    }
    parseFailed_ = false;
    replaced_.clear();
    unread_.clear();
    unreadRows_.clear();
    unreadList_.clear();
    mended_.clear();
    cutLine_ = -1;
    cutFrom_ = 0;
    cutSize_ = 0;
    QString problem;
    SectionPtr filling = std::make_shared<Class_Section>(); // nameless until a header

    // Adds the section being filled; a section that is already in the
    // document received its keys by merging and is reported instead.
    const auto close = [&](const QString &problemHead) {
        const QString name = filling->Key();
        // Keys above every header belong to no section; a salvage keeps
        // them, for a damaged header may be what left them there.
        if (name.isEmpty() && (!salvage_ || filling->Count() == 0))
            return;
        if (!AddSection(name, filling))
            problem = problemHead + kCrLf + filling->Key() + kCrLf;
    };

    // Ours alone (data() copies a shared text) before any piece shares it.
    char16_t *const ends = text.isEmpty() ? nullptr : reinterpret_cast<char16_t *>(text.data());
    text_ = text;
    const QChar *const chars = text.constData();
    const qsizetype size = text.size();
    qsizetype start = from;
    QString oldValue;
    // Where the section being filled began, and its lines since.
    qsizetype sectionFrom = start;
    qsizetype sectionLines = 0;
    // Lines end in CR LF or LF, and a lone CR is an ordinary character; only
    // a text without any LF has lines that end in CR alone.
    const bool crOnly = QStringView(text).indexOf(QLatin1Char('\n'), start) < 0;
    const QLatin1Char breaker(crOnly ? '\r' : '\n');
    // A salvage reads CRs as its values never hold one (mendLine): each
    // line's end is found with any CR before it in one look.
    const bool mendCrs = salvage_ && !crOnly;
    // A line that gives nothing (no key, a comment) in a named section; the
    // catalogue counts every line of its rows.
    int lineNumber = -1;
    const auto unread = [&](QStringView line) {
        if (!salvage_ || filling->Key().isEmpty() || line.trimmed().isEmpty())
            return;
        const int tabs = int(std::min<qsizetype>(line.count(QLatin1Char('\t')), INT_MAX));
        ++unread_[filling->Key().toLower()];
        if (rowTabs_ > 0 && tabs >= rowTabs_)
            ++unreadRows_[filling->Key().toLower()];
        unreadList_.push_back({filling->Key(), lineNumber, tabs});
    };
    try {
        while (start < size) {
            qsizetype end = 0;
            qsizetype lineEnd = 0;
            qsizetype next = -1; // after `end` unless a CR ended the line early
            bool mended = false;
            if (mendCrs) {
                end = findBreak(chars, start, size);
                lineEnd = end;
                if (end < size && chars[end] == QLatin1Char('\r')) {
                    if (end + 1 < size && chars[end + 1] == QLatin1Char('\n')) {
                        ++end; // CR LF
                    } else {
                        const qsizetype cr = end;
                        end = QStringView(text).indexOf(QLatin1Char('\n'), cr);
                        if (end < 0)
                            end = size;
                        mended = mendLine(chars, end, cr, lineEnd, next);
                    }
                }
                if (next < 0)
                    next = end + 1;
            } else {
                end = QStringView(text).indexOf(breaker, start);
                if (end < 0)
                    end = size;
                lineEnd = end;
                next = end + 1;
                if (!crOnly && lineEnd > start && chars[lineEnd - 1] == QLatin1Char('\r'))
                    --lineEnd; // CR LF
            }
            const QStringView line(chars + start, lineEnd - start);
            const qsizetype lineStart = start;
            start = next;
            if (lineNumber < INT_MAX)
                ++lineNumber;
            if (lineEnd == size && !line.isEmpty()) {
                cutLine_ = lineNumber;
                cutFrom_ = lineStart;
                cutSize_ = line.size();
            }
            if (mended)
                mended_.push_back({filling->Key(), QString()});

            if (line.isEmpty())
                continue;
            if (line.front() == QLatin1Char(';')) {
                unread(line);
                continue;
            }
            if (line.front() == QLatin1Char('[')) {
                if (line.size() < 2) {
                    if (!salvage_)
                        throw ParseStop{};
                    parseFailed_ = true;
                    continue;
                }
                close(QStringLiteral("Section already exists!"));
                const QString name = line.mid(1, line.size() - 2).toString();
                const auto it = index_.constFind(name.toLower());
                if (it != index_.constEnd()) {
                    filling = sections_[it.value()];
                } else {
                    filling = std::make_shared<Class_Section>();
                    filling->setKey(name);
                }
                sectionFrom = start;
                sectionLines = 0;
                continue;
            }
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals < 1) {
                unread(line);
                continue;
            }
            const QString key = platform::text_pieces::cut(text, lineStart, equals);
            const QString value =
                platform::text_pieces::cut(text, lineStart + equals + 1, line.size() - equals - 1);
            ends[lineStart + equals] = u'\0';
            if (lineEnd < size)
                ends[lineEnd] = u'\0';
            if (mended)
                mended_.back().key = key;
            if (!salvage_) {
                filling->setItem(key, value);
            } else if (int oldLine = -1;
                       filling->replaceItem(key, value, oldValue, lineNumber, oldLine)) {
                replaced_.push_back({filling->Key(), key, std::move(oldValue), oldLine});
                oldValue = QString();
            }
            if (++sectionLines == kManyLines)
                filling->reserve(filling->Count() +
                                 linesLeft(size - start, (start - sectionFrom) / kManyLines));
        }
        close(QStringLiteral("Secção já existe!"));
    } catch (const ParseStop &) {
        parseFailed_ = true;
        showMessage(parseErrorText());
    }
    return problem;
}

template <typename Put> void Class_Ini::walk(Put put) const
{
    const auto safe = [&put](const QString &text) {
        if (hasLineBreak(text))
            put(QStringView(oneLine(text)));
        else
            put(QStringView(text));
    };
    bool first = true;
    for (const auto &section : sections_) {
        put(first ? QStringView(kCrLf) : QStringView(u"\r\n\r\n"));
        first = false;
        put(QStringView(u"["));
        safe(section->Key());
        put(QStringView(u"]"));
        section->forEach([&](const QString &key, const QString &value) {
            put(QStringView(kCrLf));
            safe(key);
            put(QStringView(u"="));
            safe(value);
        });
    }
}

QString Class_Ini::ToString() const
{
    qsizetype size = 0;
    walk([&size](QStringView piece) { size += piece.size(); });
    QString text;
    text.reserve(size);
    walk([&text](QStringView piece) { text += piece; });
    return text;
}

// --- Files ------------------------------------------------------------------------

int Class_Ini::Load(const QString &sName, bool bAppend)
{
    fileName_ = sName;
    parseFailed_ = false;
    encoding_ = platform::text_encoding::Encoding::Utf8;
    if (sName.isEmpty() || !QFileInfo(sName).isFile())
        return kFileNotFound;
    QFile file(sName);
    // Our own chunks are the only buffer: the file's would copy every byte.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return errorNumber(file.error(), errno);
    QString text;
    qsizetype from = 0;
    platform::text_encoding::Encoding encoding{};
    if (!readText(file, text, from, encoding))
        return errorNumber(file.error(), errno);
    encoding_ = encoding;
    file.close();

    // A byte-order mark is left out of the text by starting after it.
    if (from < text.size() && text.at(from) == QChar(0xFEFF))
        ++from;
    const QString problem = parse(std::move(text), from, bAppend);
    if (!problem.isEmpty() && !salvage_)
        showMessage(problem);
    return 0;
}

void Class_Ini::Clone(const Class_Ini &cINI)
{
    FromString(cINI.ToString(), false);
    fileName_ = cINI.fileName_;
}
