/*
 * Decodes file bytes as UTF-8 and falls back, sequence by sequence, to Windows-1252 for any byte
 * that starts no valid UTF-8 sequence, reporting which of the three encodings the bytes turned out
 * to be. decode() runs Qt's strict decoder first and only on an error walks the bytes itself with
 * sequenceLength(), codePoint() and windows1252(). The same table converts whole arrays both ways,
 * and encode() always writes UTF-8.
 */
#include "platform/Text/TextEncoding.h"

#include <QStringDecoder>

#include <array>

namespace platform::text_encoding {

namespace {

// 0x80..0x9F of Windows-1252; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

char16_t windows1252(unsigned char byte)
{
    // Only 0x80..0x9F differ from Latin-1, so every other byte is its own code unit.
    return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : char16_t(byte);
}

// The length of the valid UTF-8 sequence that starts at `p` with a byte of
// 0x80 or above, or 0 when none does: no overlong form, no surrogate and
// nothing past U+10FFFF, the sequences Qt's decoder accepts.
int sequenceLength(const unsigned char *p, const unsigned char *end)
{
    const unsigned char lead = *p;
    const auto trail = [p, end](int i, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return end - p > i && p[i] >= low && p[i] <= high;
    };
    if (lead >= 0xC2 && lead <= 0xDF)
        return trail(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // After 0xE0 the second byte starts at 0xA0, so there is no overlong form, and after 0xED
        // it ends at 0x9F, so there is no surrogate; the four-byte case narrows 0xF0 and 0xF4 the
        // same way.
        const bool second = trail(1, lead == 0xE0 ? 0xA0 : 0x80, lead == 0xED ? 0x9F : 0xBF);
        return second && trail(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const bool second = trail(1, lead == 0xF0 ? 0x90 : 0x80, lead == 0xF4 ? 0x8F : 0xBF);
        return second && trail(2) && trail(3) ? 4 : 0;
    }
    return 0;
}

char32_t codePoint(const unsigned char *p, int length)
{
    // For lengths 2, 3 and 4 the lead keeps 5, 4 or 3 bits, and each trail byte adds 6. For
    // example, C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    constexpr unsigned char kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t c = p[0] & kLeadBits[length];
    for (int i = 1; i < length; ++i)
        c = (c << 6) | (p[i] & 0x3F);
    return c;
}

// Bytes that are not all valid UTF-8, sequence by sequence. Never more
// UTF-16 units than bytes: a pair of units takes four bytes.
QString decodeMixed(QByteArrayView bytes, Encoding &found)
{
    QString text(bytes.size(), Qt::Uninitialized);
    auto *out = reinterpret_cast<char16_t *>(text.data());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = p + bytes.size();
    bool multiByte = false;
    while (p < end) {
        if (*p < 0x80) {
            *out++ = *p++;
            continue;
        }
        const int length = sequenceLength(p, end);
        // A lone trail byte or a cut-off lead is read as Windows-1252 and the walk moves on by one
        // byte, so the next byte can still start a sequence.
        if (length == 0) {
            *out++ = windows1252(*p++);
            continue;
        }
        multiByte = true;
        const char32_t c = codePoint(p, length);
        if (QChar::requiresSurrogates(c)) {
            *out++ = QChar::highSurrogate(c);
            *out++ = QChar::lowSurrogate(c);
        } else {
            *out++ = char16_t(c);
        }
        p += length;
    }
    // Shrinks the buffer to the units written; a three-byte sequence, for one, leaves two unused.
    text.truncate(out - reinterpret_cast<const char16_t *>(text.constData()));
    // One decoded multi-byte sequence is enough to call the bytes damaged UTF-8.
    found = multiByte ? Encoding::DamagedUtf8 : Encoding::Windows1252;
    return text;
}

} // namespace

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

QString fromWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes)
        *out++ = QChar(windows1252(static_cast<unsigned char>(c)));
    return text;
}

std::optional<QByteArray> toWindows1252(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // ASCII and U+00A0..U+00FF are the same byte in both encodings; U+0080..U+009F are looked
        // up instead, so only controls the table holds come back.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            *out++ = char(u);
            continue;
        }
        qsizetype at = 0;
        while (at < qsizetype(kHighControls.size()) && kHighControls[at] != u)
            ++at;
        if (at == qsizetype(kHighControls.size()))
            return std::nullopt;
        *out++ = char(0x80 + at);
    }
    return bytes;
}

QString decode(QByteArrayView bytes, Encoding *found)
{
    Encoding encoding = Encoding::Utf8;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        text = decodeMixed(bytes, encoding);
    if (found)
        *found = encoding;
    // With ConvertInitialBom the decoder keeps a leading mark as U+FEFF, and decodeMixed also
    // turns those three bytes into one U+FEFF, so removing one unit drops it on either path.
    if (bytes.startsWith(kUtf8Bom))
        text.remove(0, 1);
    return text;
}

QByteArray encode(const QString &text)
{
    return text.toUtf8();
}

} // namespace platform::text_encoding
