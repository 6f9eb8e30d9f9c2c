// A program that ends while its requests are under way or were just cut
// off, fed by hostile answers (endless headers, an endless body, a byte a
// second, no answer at all): its end must wait for none of them and leave
// nothing behind for the leak checker. Prints "asked" once
// every server has its request, "ending" as main returns.
#include "Hang.h"
#include "HostileAnswers.h"
#include "TestHttpServer.h"
#include "platform/Net/Http.h"

#include <QCoreApplication>
#include <QtTest/QTest>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    using Stream = TestHttpServer::Stream;
    TestHttpServer::Reply never{200, "late"};
    never.delayMs = 600000;
    const std::vector<TestHttpServer::Reply> hostiles = {
        hostile::endless(Stream::EndlessHeaders), hostile::endless(Stream::EndlessBody),
        hostile::endless(Stream::EndlessChunked), hostile::slowBody(QByteArray(4096, 'x'), 1, 1000),
        never};
    TestHttpServer server([&](const QByteArray &target) {
        return hostiles[std::size_t(target.mid(1).toInt()) % hostiles.size()];
    });
    // As many requests as the first argument says (20 unless given).
    const int count = argc > 1 ? std::atoi(argv[1]) : 20;
    std::vector<platform::HttpRequest> requests;
    for (int i = 0; i < count; ++i)
        requests.push_back(platform::Http::start(QUrl(server.root() + '/' + QString::number(i)),
                                                 [](const platform::HttpResponse &) {}));
    if (!test_support::waitUntil([&] { return server.requests().size() == count; })) {
        std::fputs("hung: the servers never had every request\n", stderr);
        return 2;
    }
    std::puts("asked");
    // Half are cut off just before the end; the rest are still running.
    for (std::size_t i = 0; i < requests.size(); i += 2)
        requests[i].cancel();
    std::puts("ending");
    std::fflush(stdout);
    return 0;
}
