// Serves the sample club on 127.0.0.1 for trying the video club by hand:
//   quorlen_club_server [port [featured films]]
// then set [Information] Server in Options/Properties.ini to the address it
// prints.
#include "SampleClub.h"
#include "TestHttpServer.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const quint16 port = argc > 1 ? static_cast<quint16>(QByteArray(argv[1]).toUShort()) : 0;
    SampleClub club;
    // A shorter or longer carousel than the usual five.
    if (argc > 2)
        club.setFeatured(QByteArray(argv[2]).toInt());
    TestHttpServer server([&club](const QByteArray &target) { return club.reply(target); }, port);
    if (!server.listening()) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    club.setRoot(server.root());
    QTextStream(stdout) << server.root() << Qt::endl;
    return app.exec();
}
