// The program's requests against the plainest client that asks the same
// server the same thing: a blocking socket on the same thread, which writes
// the request and reads until the server closes. Both run in turn, one
// request at a time, against a server on this thread.
//
//   request (small answer)   one request of a 2 KB answer, from start to
//                            the caller's function
//   request (1 MB answer)    the same with a 1 MB answer
//   quit with 20 hostile requests under way
//                            from main's return to the process's end, in a
//                            program whose 20 requests are fed by hostile
//                            answers (endless headers and body, a byte a
//                            second, no answer), half of them cut off just
//                            before, against the same program with none
#include "platform/Net/Http.h"
#include "BenchSupport.h"
#include "TestHttpServer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTcpSocket>

namespace {

QByteArray plainGet(quint16 port, const QByteArray &path)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    socket.waitForConnected();
    socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray answer;
    while (socket.state() == QAbstractSocket::ConnectedState || socket.bytesAvailable() > 0) {
        QCoreApplication::processEvents();
        socket.waitForReadyRead(1);
        answer += socket.readAll();
    }
    return answer;
}

QByteArray programGet(const QUrl &url)
{
    QByteArray body;
    QEventLoop loop;
    const platform::HttpRequest request =
        platform::Http::start(url, [&](const platform::HttpResponse &answer) {
            body = answer.body;
            loop.quit();
        });
    loop.exec();
    return body;
}

// The time from the probe's "ending" (main returns) to the end of its
// process.
double probeEndMs(int requests)
{
    QProcess probe;
    probe.start(QStringLiteral(QUORLEN_HTTP_EXIT_PROBE), {QString::number(requests)});
    QByteArray said;
    while (!said.contains("ending") && probe.waitForReadyRead(-1))
        said += probe.readAllStandardOutput();
    return bench::elapsedMs([&] { probe.waitForFinished(-1); });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    TestHttpServer server([](const QByteArray &target) {
        return TestHttpServer::Reply{200, QByteArray(target == "/large" ? 1 << 20 : 2048, 'x'),
                                     "text/plain"};
    });
    for (const char *path : {"/small", "/large"}) {
        const QUrl url(server.root() + QLatin1String(path));
        const bench::Medians m = bench::alternateMedians(
            [&](int) { programGet(url); }, [&](int) { plainGet(server.port(), path); }, 200);
        bench::report(path == QByteArrayView("/small") ? "request (small answer)"
                                                       : "request (1 MB answer)",
                      m.figure, m.baseline);
    }
    std::vector<double> hostile, none;
    for (int run = 0; run < 15; ++run) {
        none.push_back(probeEndMs(0));
        hostile.push_back(probeEndMs(20));
    }
    bench::report("quit with 20 hostile requests under way", bench::median(hostile),
                  bench::median(none));
    return 0;
}
