/*
 * Decodes file bytes as strict UTF-8, or wholly as Windows-1252 when any byte breaks UTF-8, and
 * writes UTF-8. decode() first validates the entire array with isValidUtf8() and only then picks
 * one of the two conversions.
 */
#include "platform/TextEncoding.h"

#include <QStringDecoder>

#include <array>

namespace platform::TextEncoding {

namespace {

// 0x80..0x9F of Windows-1252; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

} // namespace

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

QString fromWindows1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Only 0x80..0x9F go through the table; other bytes equal their Latin-1 code unit.
        text.append(byte >= 0x80 && byte <= 0x9F ? QChar(kHighControls[byte - 0x80])
                                                 : QChar(char16_t(byte)));
    }
    return text;
}

QString decode(const QByteArray &bytes)
{
    if (!isValidUtf8(bytes))
        return fromWindows1252(bytes);
    // The mark is stripped only once the bytes are known to be valid UTF-8; a Windows-1252 array
    // keeps its first bytes.
    if (bytes.startsWith(kUtf8Bom))
        return QString::fromUtf8(bytes.constData() + kUtf8Bom.size(),
                                 bytes.size() - kUtf8Bom.size());
    return QString::fromUtf8(bytes);
}

QByteArray encode(const QString &text)
{
    return text.toUtf8();
}

} // namespace platform::TextEncoding
