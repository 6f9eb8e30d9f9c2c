/*
 * Links chosen system GStreamer plug-ins into a temporary folder. It then reruns this test program
 * on a single test in a child process. The child's environment points GStreamer's plug-in paths
 * and registry at that folder. The child reports back on stdout: TellParent prints one "MESSAGE:"
 * line per message. runTest collects those lines in Run::said, together with the exit status and
 * the merged output. FilmOfTheParentTest reads the film path that the parent placed in the child's
 * environment.
 */
#include "LimitedGStreamer.h"
#include "tests/support/Hang.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

LimitedGStreamer::LimitedGStreamer(const QStringList &plugins)
{
    const QDir system(QStringLiteral(QUORLEN_GST_PLUGIN_DIR));
    QDir(dir_.path()).mkpath(QStringLiteral("plugins"));
    for (const QString &plugin : plugins) {
        const QString file = QStringLiteral("libgst%1.so").arg(plugin);
        // A plug-in the system lacks yields a link to nothing; no error is reported.
        QFile::link(system.filePath(file), dir_.filePath(QStringLiteral("plugins/") + file));
    }
}

QStringList LimitedGStreamer::basePlugins()
{
    return {QStringLiteral("coreelements"),      QStringLiteral("playback"),
            QStringLiteral("typefindfunctions"), QStringLiteral("avi"),
            QStringLiteral("videoconvertscale"), QStringLiteral("audioconvert"),
            QStringLiteral("audioresample"),     QStringLiteral("volume"),
            QStringLiteral("autodetect"),        QStringLiteral("pulseaudio")};
}

LimitedGStreamer::Run LimitedGStreamer::runTest(const QString &test, const QString &film) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString plugins = dir_.filePath(QStringLiteral("plugins"));
    // Both variables name the folder, so the child's GStreamer searches no other plug-in folder.
    env.insert(QStringLiteral("GST_PLUGIN_SYSTEM_PATH_1_0"), plugins);
    env.insert(QStringLiteral("GST_PLUGIN_PATH_1_0"), plugins);
    env.insert(QStringLiteral("GST_REGISTRY"), dir_.filePath(QStringLiteral("registry.bin")));
    env.insert(QStringLiteral("QUORLEN_TEST_FILM"), film);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + test});
    Run run;
    const bool ended = test_support::waitForEnd(child);
    if (!ended) {
        // A hung child is killed and waited for again, so its exit status and output are read only
        // after it has stopped.
        child.kill();
        test_support::waitForEnd(child);
    }
    // A killed child counts as crashed.
    run.crashed = child.exitStatus() == QProcess::CrashExit;
    run.exitCode = child.exitCode();
    run.output = QString::fromUtf8(child.readAll());
    if (!ended)
        run.output += QStringLiteral("\nhung: the test in a process of its own never ended");
    for (const QString &line : run.output.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("MESSAGE:")))
            run.said << line.mid(8);
    return run;
}

QString FilmOfTheParentTest()
{
    return qEnvironmentVariable("QUORLEN_TEST_FILM");
}

void TellParent(const QString &message)
{
    // One line each: the message's own line breaks are kept as "\n" text.
    QString line = message;
    // Escaping the line breaks keeps each message on one line, so the parent's split on '\n' sees
    // it whole.
    line.replace(QLatin1String("\r"), QLatin1String("\\r"))
        .replace(QLatin1String("\n"), QLatin1String("\\n"));
    std::printf("MESSAGE:%s\n", line.toUtf8().constData());
    // Flushed at once, so the line reaches the parent even if the child is later killed.
    std::fflush(stdout);
}
