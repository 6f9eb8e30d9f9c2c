#pragma once

// A private X display for a benchmark: an Xvfb server of its own, which
// picks a free display number and says it, ended with the object.

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace bench {

class PrivateDisplay
{
public:
    PrivateDisplay()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        server_.setStandardErrorFile(QProcess::nullDevice());
        server_.start(xvfb,
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1600x1000x24"),
                       QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QElapsedTimer clock;
        clock.start();
        while (name_.isEmpty() && clock.elapsed() < 10000 && server_.waitForReadyRead(10000))
            if (server_.canReadLine())
                name_ = ":" + server_.readLine().trimmed();
    }
    ~PrivateDisplay()
    {
        server_.terminate();
        if (!server_.waitForFinished(5000))
            server_.kill();
    }
    const QByteArray &name() const { return name_; }

private:
    QProcess server_;
    QByteArray name_;
};

} // namespace bench
