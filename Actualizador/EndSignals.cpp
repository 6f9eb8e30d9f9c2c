/*
 * Turns SIGTERM and SIGINT into the Qt signal `received` through a pipe. The handler writes the
 * signal number as one byte to the write end. A QSocketNotifier on the read end calls drain from
 * the event loop, and drain emits `received`. The pipe ends and the earlier handlers live in
 * file-scope statics, so only one EndSignals may exist at a time, and its destructor puts the
 * earlier handlers back before closing the pipe.
 */
#include "Actualizador/EndSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace Actualizador {

namespace {

constexpr int handled[] = {SIGTERM, SIGINT};

int pipeEnds[2] = {-1, -1};
struct sigaction previous[std::size(handled)];

extern "C" void onEndSignal(int signalNumber)
{
    // write may change errno, and the interrupted code may be about to read it, so the handler
    // restores it.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a wake-up: losing this byte loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

} // namespace

EndSignals::EndSignals(QObject *parent) : QObject(parent)
{
    Q_ASSERT(pipeEnds[0] < 0);
    // Non-blocking, so a full pipe makes the handler's write fail instead of hang, and drain's
    // read loop stops when the pipe is empty instead of waiting.
    if (::pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &EndSignals::drain);
    for (std::size_t i = 0; i < std::size(handled); ++i) {
        struct sigaction action = {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(handled[i], &action, &previous[i]);
    }
}

EndSignals::~EndSignals()
{
    if (pipeEnds[0] < 0)
        return;
    for (std::size_t i = 0; i < std::size(handled); ++i)
        ::sigaction(handled[i], &previous[i], nullptr);
    // The notifier goes before its descriptor is closed.
    notifier_.reset();
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void EndSignals::drain()
{
    unsigned char bytes[16];
    ssize_t got = 0;
    int last = 0;
    // Reads until the pipe is empty and keeps only the last byte, so several signals give one
    // `received` with the latest number.
    while ((got = ::read(pipeEnds[0], bytes, sizeof bytes)) > 0)
        last = bytes[got - 1];
    if (last != 0)
        Q_EMIT received(last);
}

} // namespace Actualizador
