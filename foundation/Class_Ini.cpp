#include "foundation/Class_Ini.h"

#include "platform/TextEncoding.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringConverter>

#include <cerrno>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <fcntl.h>
#include <unistd.h>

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
    return Class_Ini::scanBreaks(text).lineBreak;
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

// UTF-8 where the bytes are valid UTF-8, else Windows-1252 (files of the
// older program). Decodes once on the common path.
QString decodeFile(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return platform::TextEncoding::fromWindows1252(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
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

// After the rename, the folder entry itself must reach the disk for the new
// file to survive a power cut.
void syncFolder(const QString &file)
{
    const QByteArray dir = QFile::encodeName(QFileInfo(file).absolutePath());
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

Class_Ini::Breaks Class_Ini::scanBreaks(QStringView text)
{
    // Catalogue rows are hundreds of characters and there are tens of
    // thousands of them: eight characters at a time where the CPU allows.
    Breaks found;
    const auto *p = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i tab = _mm_set1_epi16(u'\t');
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    __m128i breaks = _mm_setzero_si128();
    while (i + 8 <= n) {
        // Each lane counts its TABs (a match is -1, subtracted); lanes are
        // summed before they could overflow.
        __m128i tabs = _mm_setzero_si128();
        for (int block = 0; block < 4096 && i + 8 <= n; ++block, i += 8) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            tabs = _mm_sub_epi16(tabs, _mm_cmpeq_epi16(chunk, tab));
            breaks = _mm_or_si128(
                breaks, _mm_or_si128(_mm_cmpeq_epi16(chunk, cr), _mm_cmpeq_epi16(chunk, lf)));
        }
        alignas(16) quint16 lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i *>(lanes), tabs);
        for (const quint16 lane : lanes)
            found.tabs += lane;
    }
    found.lineBreak = _mm_movemask_epi8(breaks) != 0;
#endif
    for (; i < n; ++i) {
        found.tabs += p[i] == u'\t';
        found.lineBreak = found.lineBreak || p[i] == u'\r' || p[i] == u'\n';
    }
    return found;
}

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
    if (!bAppend) {
        sections_.clear();
        index_.clear();
    }
    parseFailed_ = false;
    QString problem;
    SectionPtr filling = std::make_shared<Class_Section>(); // nameless until a header

    // Adds the section being filled; a section that is already in the
    // document received its keys by merging and is reported instead.
    const auto close = [&](const QString &problemHead) {
        const QString name = filling->Key();
        if (name.isEmpty())
            return;
        if (!AddSection(name, filling))
            problem = problemHead + kCrLf + filling->Key() + kCrLf;
    };

    const qsizetype size = TheData.size();
    qsizetype start = 0;
    try {
        while (start < size) {
            qsizetype end = TheData.indexOf(QLatin1Char('\n'), start);
            if (end < 0)
                end = size;
            qsizetype lineEnd = end;
            if (lineEnd > start && TheData.at(lineEnd - 1) == QLatin1Char('\r'))
                --lineEnd; // CR LF; a lone CR elsewhere is an ordinary character
            const QStringView line(TheData.constData() + start, lineEnd - start);
            start = end + 1;

            if (line.isEmpty() || line.front() == QLatin1Char(';'))
                continue;
            if (line.front() == QLatin1Char('[')) {
                if (line.size() < 2)
                    throw ParseStop{};
                close(QStringLiteral("Section already exists!"));
                const QString name = line.mid(1, line.size() - 2).toString();
                const auto it = index_.constFind(name.toLower());
                if (it != index_.constEnd()) {
                    filling = sections_[it.value()];
                } else {
                    filling = std::make_shared<Class_Section>();
                    filling->setKey(name);
                }
                continue;
            }
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals < 1)
                continue;
            filling->setItem(line.left(equals).toString(), line.mid(equals + 1).toString());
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
    if (sName.isEmpty() || !QFileInfo(sName).isFile())
        return kFileNotFound;
    QFile file(sName);
    if (!file.open(QIODevice::ReadOnly)) {
        return errorNumber(file.error(), errno);
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return errorNumber(file.error(), errno);
    file.close();

    const QString problem = FromString(decodeFile(bytes), bAppend);
    if (!problem.isEmpty())
        showMessage(problem);
    return 0;
}

int Class_Ini::Save(const QString &sName, const QString &sApplication)
{
    if (!sName.isEmpty())
        fileName_ = sName;
    if (fileName_.isEmpty())
        return kFileNotFound;
    if (sections_.empty())
        return 0;

    // The banner, then the document encoded straight into one buffer: no
    // second copy of a large catalogue is built as text first.
    const QDateTime now = QDateTime::currentDateTime();
    QString banner =
        QStringLiteral("; This file is generated by software, do not modify it by hand");
    banner += kCrLf;
    if (!sApplication.isEmpty())
        banner += QStringLiteral("; application = ") + oneLine(sApplication) + kCrLf;
    banner += QStringLiteral("; date = ") + now.toString(QStringLiteral("yyyyMMdd")) + kCrLf;
    banner += QStringLiteral("; time = ") + now.toString(QStringLiteral("HHmmss")) + kCrLf;

    // Room from the raw sizes: replacing a line break never lengthens a text.
    QStringEncoder encoder(QStringEncoder::Utf8);
    qsizetype chars = banner.size() + 2;
    for (const auto &section : sections_) {
        chars += section->Key().size() + 6;
        section->forEach([&chars](const QString &key, const QString &value) {
            chars += key.size() + value.size() + 3;
        });
    }
    QByteArray bytes(encoder.requiredSpace(chars), Qt::Uninitialized);
    char *out = encoder.appendToBuffer(bytes.data(), banner);
    walk([&](QStringView piece) { out = encoder.appendToBuffer(out, piece); });
    out = encoder.appendToBuffer(out, kCrLf);
    bytes.truncate(out - bytes.constData());

    QSaveFile file(fileName_);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return errorNumber(file.error(), errno);
    if (file.write(bytes) != bytes.size()) {
        const int error = errorNumber(file.error(), errno);
        file.cancelWriting();
        return error;
    }
    errno = 0;
    if (!file.commit())
        return errorNumber(file.error(), errno);
    syncFolder(fileName_);
    return 0;
}

void Class_Ini::Clone(const Class_Ini &cINI)
{
    FromString(cINI.ToString(), false);
    fileName_ = cINI.fileName_;
}
