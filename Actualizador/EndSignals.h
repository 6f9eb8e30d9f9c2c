#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace Actualizador {

// Turns SIGTERM and SIGINT into a Qt signal, so that a request to end the
// updater from outside (a log-out, kill, Ctrl+C) runs the same cleanup as
// Cancel. The handler only writes a byte to a pipe (the one thing safe to do
// there); the byte wakes the event loop, which raises `received`. One object
// at a time; the previous handlers come back when it goes.
class EndSignals : public QObject
{
    Q_OBJECT
public:
    explicit EndSignals(QObject *parent = nullptr);
    ~EndSignals() override;

Q_SIGNALS:
    void received(int signalNumber);

private:
    void drain();

    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace Actualizador
