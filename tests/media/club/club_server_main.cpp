// Serves the sample club on 127.0.0.1 for trying the video club by hand:
//   quorlen_club_server [port [featured films [page=kind ...]]]
// then set [Information] Server in Options/Properties.ini to the address it
// prints. Each page=kind makes one page key ("accao", "destaque", ...) a
// hostile answer: nested (100,000 nested elements), films (150,000 films),
// cell (a 7 MB title), markup (titles that look like HTML), chunked (an
// endless chunked body), headers (endless headers) or slow (a body that
// trickles); covers=slow answers every picture after 12 seconds,
// covers=WIDTHxHEIGHT serves every picture at that size (a PNG of one
// colour, small however large), covers=gigabyte moves every picture to a
// body that announces a gigabyte and covers=endless to one that announces
// nothing and never ends.
#include "HostileAnswers.h"
#include "SampleClub.h"
#include "TestHttpServer.h"

#include <QGuiApplication>
#include <QTextStream>

namespace {

TestHttpServer::Reply hostileReply(const QByteArray &kind)
{
    using Stream = TestHttpServer::Stream;
    if (kind == "nested")
        return {200, hostile::nestedXml(100000)};
    if (kind == "films")
        return {200, hostile::manyFilms(150000)};
    if (kind == "cell")
        return {200, hostile::hugeCell(7 * 1024 * 1024)};
    if (kind == "markup")
        return {200, hostile::markupTitles()};
    if (kind == "chunked")
        return hostile::endless(Stream::EndlessChunked);
    if (kind == "headers")
        return hostile::endless(Stream::EndlessHeaders);
    return hostile::slowBody(hostile::manyFilms(5000), 64, 50);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const quint16 port = argc > 1 ? static_cast<quint16>(QByteArray(argv[1]).toUShort()) : 0;
    SampleClub club;
    // A shorter or longer carousel than the usual five.
    if (argc > 2)
        club.setFeatured(QByteArray(argv[2]).toInt());
    bool slowCovers = false;
    QByteArray movedCovers;
    for (int i = 3; i < argc; ++i) {
        const QList<QByteArray> choice = QByteArray(argv[i]).split('=');
        if (choice.size() != 2)
            continue;
        if (choice[0] == "covers") {
            slowCovers = choice[1] == "slow";
            if (choice[1] == "gigabyte" || choice[1] == "endless")
                movedCovers = "/" + choice[1];
            const QList<QByteArray> sides = choice[1].split('x');
            if (sides.size() == 2)
                club.setPictureSize({sides[0].toInt(), sides[1].toInt()});
        } else {
            club.setPageReply(QString::fromLatin1(choice[0]), hostileReply(choice[1]));
        }
    }
    TestHttpServer server(
        [&club, slowCovers](const QByteArray &target) {
            if (target == "/gigabyte" || target == "/endless") {
                TestHttpServer::Reply body = hostile::endless(TestHttpServer::Stream::EndlessBody);
                body.contentType = "image/png";
                if (target == "/gigabyte")
                    body.headers = {
                        {"Content-Length", QByteArray::number(TestHttpServer::kEndlessLimit)}};
                return body;
            }
            TestHttpServer::Reply reply = club.reply(target);
            if (slowCovers && target.contains("/capas/"))
                reply.delayMs = 12000;
            return reply;
        },
        port);
    if (!movedCovers.isEmpty())
        club.setPictureReply(hostile::movedTo(movedCovers));
    if (!server.listening()) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    club.setRoot(server.root());
    QTextStream(stdout) << server.root() << Qt::endl;
    return app.exec();
}
