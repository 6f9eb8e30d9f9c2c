#pragma once

// Texts that the file format's own UTF-8 encoder finds hard, and what Qt's
// encoder makes of them once mended by plain string replacement: characters
// of every width, line breaks, TABs and broken surrogate pairs, at every
// position within the encoder's eight-character steps and across the
// writer's buffer.

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QStringEncoder>
#include <QStringList>

namespace test_support {

// Stateless, so a first half at the very end is written, not held back.
inline QByteArray qtUtf8(const QString &text)
{
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    return encoder.encode(text);
}

// A value kept on its line: every line break becomes U+2028.
inline QString oneLine(QString text)
{
    const QString separator(QChar(0x2028));
    return text.replace("\r\n", separator).replace('\r', separator).replace('\n', separator);
}

// A cell kept in its field too: a TAB becomes a space.
inline QString oneField(const QString &text)
{
    return oneLine(text).replace('\t', ' ');
}

// Single characters of each kind the encoder tells apart.
inline QStringList encoderPieces()
{
    return {"a",
            QString(QChar(0x7F)),
            QString(QChar(0)),
            QString::fromUtf8("é"),
            QString(QChar(0x7FF)),
            QString(QChar(0x800)),
            QString::fromUtf8("日"),
            QString(QChar(0xFFFF)),
            QString(QChar(0x2028)),
            QString::fromUtf8("🎬"),                 // a surrogate pair
            QString(QChar(0xD83C)),                 // a first half alone
            QString(QChar(0xDFAC)),                 // a second half alone
            QString(QChar(0xDFAC)) + QChar(0xD83C), // halves the wrong way round
            "\t",
            "\r",
            "\n",
            "\r\n",
            "\r\r\n",
            "\n\r"};
}

// Each piece at every offset of an eight-character step, between ASCII of
// varied lengths, runs of two-byte letters that fill whole steps, then
// random mixes of pieces.
inline QStringList awkwardTexts()
{
    QStringList texts;
    const QStringList all = encoderPieces();
    for (const QString &piece : all)
        for (int before = 0; before < 18; ++before)
            texts << QString(before, 'x') + piece + QString(before % 7, 'y');
    const QString twoByteRun = QString::fromUtf8("Война и мир, Ελληνικά, Ação ÉÊÍÓÚ ÂÕÇ àèìòù");
    for (int before = 0; before < 18; ++before)
        texts << QString(before, 'x') + twoByteRun + QString(before % 7, 'y') + twoByteRun;
    QRandomGenerator random(20261214);
    for (int i = 0; i < 400; ++i) {
        QString text;
        const int count = int(random.bounded(40));
        for (int k = 0; k < count; ++k)
            text += random.bounded(3) ? QString(int(random.bounded(1, 12)), 'z')
                                      : all[int(random.bounded(int(all.size())))];
        texts << text;
    }
    return texts;
}

// Texts longer than the writer's buffer, with pairs and line breaks on and
// around the powers of two where it could cut them.
inline QStringList longTexts()
{
    QStringList texts;
    for (const QString &piece :
         {QString::fromUtf8("🎬"), QString("\r\n"), QString("\t"), QString::fromUtf8("é日")}) {
        QString text(300000, 'L');
        for (const int at : {65534, 65535, 65536, 131071, 131072, 196607, 262143, 262144})
            text.replace(at, piece.size(), piece);
        texts << text;
    }
    return texts;
}

} // namespace test_support
