#include "TestFilm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

QString writeFilm(const QString &pasta, const QString &nome, int segundos)
{
    const QString caminho = QDir(pasta).filePath(nome);
    const QString quadros = QString::number(segundos * 10);
    const QStringList args = {
        QStringLiteral("-q"),
        QStringLiteral("videotestsrc"),
        QStringLiteral("num-buffers=") + quadros,
        QStringLiteral("!"),
        QStringLiteral("video/x-raw,width=160,height=120,framerate=10/1"),
        QStringLiteral("!"),
        QStringLiteral("jpegenc"),
        QStringLiteral("!"),
        QStringLiteral("avimux"),
        QStringLiteral("name=mux"),
        QStringLiteral("!"),
        QStringLiteral("filesink"),
        QStringLiteral("location=") + caminho,
        QStringLiteral("audiotestsrc"),
        QStringLiteral("num-buffers=") + quadros,
        QStringLiteral("samplesperbuffer=800"),
        QStringLiteral("!"),
        QStringLiteral("audio/x-raw,format=S16LE,rate=8000,channels=1"),
        QStringLiteral("!"),
        QStringLiteral("mux."),
    };
    QProcess gst;
    gst.start(QStringLiteral("gst-launch-1.0"), args);
    if (!gst.waitForFinished(60000) || gst.exitCode() != 0)
        return {};
    return QFileInfo(caminho).size() > 0 ? caminho : QString();
}

namespace {

quint32 littleEndian32(const QByteArray &bytes, qsizetype at)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

// Calls `picture(offset, size)` for each picture chunk ("00dc", "00db") of
// the AVI's stream list; returns how many there were.
template <typename Picture> int forEachPicture(const QByteArray &avi, Picture picture)
{
    int pictures = 0;
    qsizetype at = avi.indexOf("movi") + 4;
    while (at + 8 <= avi.size()) {
        const QByteArray id = avi.mid(at, 4);
        const qsizetype size = littleEndian32(avi, at + 4);
        if (id == "idx1" || at + 8 + size > avi.size())
            break;
        if (id == "LIST") {
            at += 12;
            continue;
        }
        if (id.startsWith("00d")) {
            picture(at + 8, size);
            ++pictures;
        }
        at += 8 + size + (size & 1);
    }
    return pictures;
}

} // namespace

QString writeDamagedFilm(const QString &film, const QString &path, FilmDamage damage)
{
    QFile in(film);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QByteArray avi = in.readAll();
    const qsizetype movi = avi.indexOf("movi");
    if (movi < 0)
        return {};
    quint32 noise = 0x2545F491; // a fixed sequence: the same damage on every run
    int damaged = 1;
    switch (damage) {
    case FilmDamage::GarbagePictures:
        damaged = forEachPicture(avi, [&](qsizetype at, qsizetype size) {
            for (qsizetype i = at; i < at + size; ++i) {
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                avi[i] = char(noise);
            }
        });
        break;
    case FilmDamage::ZeroPictures:
        damaged = forEachPicture(avi, [&](qsizetype at, qsizetype size) {
            std::fill(avi.begin() + at, avi.begin() + at + size, '\0');
        });
        break;
    case FilmDamage::CutAfterHeader:
        avi.truncate(movi + 4);
        break;
    case FilmDamage::WrongCodec:
        damaged = avi.count("MJPG");
        avi.replace("MJPG", "XVID");
        break;
    }
    if (damaged == 0)
        return {};
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(avi) != avi.size() || !out.flush())
        return {};
    return path;
}
