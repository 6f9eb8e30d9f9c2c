// A leak planted in a slot, for the sanitizer build: the leak checker must
// report it whatever the unwinder, though the slot runs below the GLib
// event loop, whose library the suppressions name, and, for an answer of a
// request, below the network thread's hand-over
// (tests/support/sanitizers/expect_leak.sh runs it).
//   quorlen_planted_leak event-loop | network-reply
#include "TestHttpServer.h"

#include "platform/Net/Http.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdlib>
#include <cstring>

namespace {

// Where the block's address goes before it is dropped, so that the compiler
// keeps the allocation and no live register or stack slot holds it at exit.
void *volatile lastBlock = nullptr;

[[gnu::noinline]] void plantedLeakFromASlot()
{
    void *block = std::malloc(4096);
    std::memset(block, 0x5A, 4096);
    lastBlock = block;
    lastBlock = nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "event-loop") {
        QTimer::singleShot(0, [] {
            plantedLeakFromASlot();
            QCoreApplication::quit();
        });
        return QCoreApplication::exec();
    }
    if (mode != "network-reply")
        return 2;
    TestHttpServer server;
    TestHttpServer::Reply answer;
    answer.body = "<list/>";
    server.setAnswer(QStringLiteral("/list.xml"), answer);
    const platform::HttpRequest request =
        platform::Http::start(QUrl(server.url("/list.xml")), [](const platform::HttpResponse &) {
            plantedLeakFromASlot();
            QCoreApplication::quit();
        });
    return QCoreApplication::exec();
}
