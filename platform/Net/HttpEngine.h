#pragma once

// The network thread behind platform::Http and platform::HttpExchange: one
// thread of the program runs every exchange with libcurl's multi interface,
// so that no thread that asks ever touches a socket, and an exchange that is
// dropped is taken off at once, its connection closed, whatever the server
// is sending. Private to platform/Net.

#include "platform/Net/Http.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <mutex>

namespace platform::http_engine {

using Head = HttpHead;
using Ending = HttpExchange::Ending;

struct Options
{
    QUrl url;
    QList<QByteArray> requestHeaders; // "Name: value"
    // Bounds of one answer: its status line and headers together, and its
    // body (-1: no bound).
    qint64 maxHeadBytes = 64 * 1024;
    qint64 maxBodyBytes = -1;
    // The body waits in the network thread's buffer up to this much; past
    // it the connection is not read until the asker has taken some.
    qint64 bufferBytes = 1024 * 1024;
};

// What one exchange shares between the thread that asked and the network
// thread. The asker's side reads it under the mutex, from the calls that
// `deliver` posts to its own thread.
struct Exchange
{
    std::mutex mutex;
    Options options;
    // Told on the asker's thread: queued to `receiver`, which the asker
    // clears (under the mutex) before it goes.
    QObject *receiver = nullptr;
    std::function<void(int what)> deliver;

    Head head;
    bool headDone = false;
    qint64 headBytes = 0;
    QByteArray buffer;
    qint64 bodyBytes = 0;
    bool bodyTold = false; // a call for the buffer is on its way
    bool paused = false;   // the network thread stopped reading
    Ending ending = Ending::Running;
    QString error;

    // Network thread only.
    void *easy = nullptr;
    void *requestList = nullptr;
    char errorText[256] = {};
};

enum Told { HeadArrived = 1, BodyArrived = 2, Ended = 3 };

// Runs `exchange` on the network thread (started with the first).
void start(const std::shared_ptr<Exchange> &exchange);
// Takes it off: its connection is closed, nothing more is told.
void stop(const std::shared_ptr<Exchange> &exchange);
// The asker took from a full buffer: reading goes on.
void resume(const std::shared_ptr<Exchange> &exchange);
// Exchanges under way on the network thread.
int running();

} // namespace platform::http_engine
