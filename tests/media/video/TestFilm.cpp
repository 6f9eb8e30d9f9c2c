#include "TestFilm.h"
#include "tests/support/Hang.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstdio>

namespace {

// Runs gst-launch-1.0 with `pipeline` (its words split at spaces); true
// when it wrote a film at `caminho`.
bool launch(const QString &pipeline, const QString &caminho)
{
    QStringList args = pipeline.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    args.prepend(QStringLiteral("-q"));
    // The path may hold spaces: it is one word of its own.
    args.replaceInStrings(QStringLiteral("location=FILE"), QStringLiteral("location=") + caminho);
    QProcess gst;
    gst.start(QStringLiteral("gst-launch-1.0"), args);
    const bool ended = test_support::waitForEnd(gst);
    if (!ended)
        std::fputs("hung: gst-launch-1.0 never ended\n", stderr);
    return ended && gst.exitStatus() == QProcess::NormalExit && gst.exitCode() == 0 &&
           QFileInfo(caminho).size() > 0;
}

} // namespace

QString writeFilm(const QString &pasta, const QString &nome, double segundos)
{
    const QString caminho = QDir(pasta).filePath(nome);
    // A picture and a tenth of a second of sound per tenth of a second.
    const QString tenths = QString::number(qRound(segundos * 10));
    const QString pipeline =
        QStringLiteral("videotestsrc num-buffers=%1 ! video/x-raw,width=160,height=120,"
                       "framerate=10/1 ! jpegenc ! avimux name=mux ! filesink location=FILE "
                       "audiotestsrc num-buffers=%1 samplesperbuffer=800 ! "
                       "audio/x-raw,format=S16LE,rate=8000,channels=1 ! mux.")
            .arg(tenths);
    return launch(pipeline, caminho) ? caminho : QString();
}

QString writeMp4Film(const QString &pasta, const QString &nome, double segundos)
{
    const QString caminho = QDir(pasta).filePath(nome);
    // 25 pictures and 43 blocks of 1024 sound samples at 44.1 kHz a second.
    const QString pictures = QString::number(qRound(segundos * 25));
    const QString sounds = QString::number(qRound(segundos * 44100 / 1024));
    // The muxer takes VP9 only with the fields its parser would add.
    const QString pipeline =
        QStringLiteral(
            "videotestsrc num-buffers=%1 ! video/x-raw,format=I420,width=160,height=120,"
            "framerate=25/1 ! vp9enc deadline=1 ! video/x-vp9,profile=(string)0,"
            "chroma-format=(string)4:2:0,bit-depth-luma=(uint)8,bit-depth-chroma=(uint)8 ! "
            "mp4mux name=mux faststart=true ! filesink location=FILE "
            "audiotestsrc num-buffers=%2 ! audio/x-raw,rate=44100,channels=2 ! avenc_aac ! mux.")
            .arg(pictures, sounds);
    return launch(pipeline, caminho) ? caminho : QString();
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
    if (!avi.startsWith("RIFF"))
        return pictures;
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

// Where the film's stream begins: after the AVI's "movi" list or the MP4's
// "mdat" box header; -1 when it has neither.
qsizetype streamStart(const QByteArray &film)
{
    if (film.startsWith("RIFF")) {
        const qsizetype movi = film.indexOf("movi");
        return movi < 0 ? -1 : movi + 4;
    }
    // An MP4 is a list of boxes, each its size (32 bits, big-endian) and type.
    qsizetype at = 0;
    while (at + 8 <= film.size()) {
        quint32 size = 0;
        for (int i = 0; i < 4; ++i)
            size = size << 8 | quint8(film[at + i]);
        if (film.mid(at + 4, 4) == "mdat")
            return at + 8;
        if (size < 8)
            return -1;
        at += size;
    }
    return -1;
}

} // namespace

QString writeDamagedFilm(const QString &film, const QString &path, FilmDamage damage)
{
    QFile in(film);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = in.readAll();
    const qsizetype start = streamStart(bytes);
    if (start < 0)
        return {};
    quint32 noise = 0x2545F491; // a fixed sequence: the same damage on every run
    auto makeNoise = [&noise](char *from, char *to) {
        for (char *at = from; at != to; ++at) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            *at = char(noise);
        }
    };
    int damaged = 1;
    switch (damage) {
    case FilmDamage::GarbagePictures:
        damaged = forEachPicture(bytes, [&](qsizetype at, qsizetype size) {
            makeNoise(bytes.data() + at, bytes.data() + at + size);
        });
        break;
    case FilmDamage::ZeroPictures:
        damaged = forEachPicture(bytes, [&](qsizetype at, qsizetype size) {
            std::fill(bytes.begin() + at, bytes.begin() + at + size, '\0');
        });
        break;
    case FilmDamage::NoiseAfterHeader:
        makeNoise(bytes.data() + start, bytes.data() + bytes.size());
        break;
    case FilmDamage::CutAfterHeader:
        bytes.truncate(start);
        break;
    case FilmDamage::CutInFirstPicture: {
        qsizetype cut = -1;
        forEachPicture(bytes, [&cut](qsizetype at, qsizetype size) {
            if (cut < 0)
                cut = at + size / 2;
        });
        damaged = cut < 0 ? 0 : 1;
        bytes.truncate(std::max<qsizetype>(cut, 0));
        break;
    }
    case FilmDamage::CutHalfway:
        bytes.truncate(start + (bytes.size() - start) / 2);
        break;
    case FilmDamage::WrongCodec:
        damaged = bytes.count("MJPG");
        bytes.replace("MJPG", "XVID");
        break;
    }
    if (damaged == 0)
        return {};
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
        return {};
    return path;
}
