#include "TestFilm.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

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
