#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A GStreamer that sees only some of the system's plug-ins, for the tests of
// the player on a system that lacks some. GStreamer reads its plug-in folders
// once per process, so each such case runs one of this program's tests in a
// child process; its registry is a file of its own, so the cut-down plug-in
// list never reaches the registry that other tests use.
class LimitedGStreamer
{
public:
    // `plugins` named as their files are without "libgst" and ".so"
    // ("coreelements"); none for a GStreamer without any.
    explicit LimitedGStreamer(const QStringList &plugins);

    // The base elements Qt's player is made of, with a sound sink.
    static QStringList basePlugins();

    struct Run
    {
        bool crashed = false;
        int exitCode = -1;
        QString output;   // stdout and stderr together
        QStringList said; // the child's "MESSAGE:" lines, without the prefix
    };
    // Runs this program's test `test` (one that skips itself unless it is
    // such a child), telling it the film to play in QUORLEN_TEST_FILM.
    Run runTest(const QString &test, const QString &film) const;

private:
    QTemporaryDir dir_;
};

// In a child: the film the parent test named, "" when this is no child.
QString FilmOfTheParentTest();

// In a child: tells the parent a message the program showed.
void TellParent(const QString &message);
