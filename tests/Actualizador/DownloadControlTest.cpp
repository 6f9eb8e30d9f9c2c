#include "Actualizador/dl/DownloadControl.h"

#include "FolderSnapshot.h"
#include "HostileAnswers.h"
#include "PacedRelease.h"
#include "QtPrinters.h"
#include "TestHttpServer.h"
#include "TestSigner.h"
#include "platform/System/ProgramClock.h"
#include "tests/support/Hang.h"
#include "tests/support/HangWatchdog.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

using Actualizador::DownloadControl;
namespace Texts = Actualizador::DownloadTexts;

namespace {

QByteArray standInProgram()
{
    QFile file(QStringLiteral(UPDATER_STANDIN));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What one DownloadFile call raised, in order.
struct Outcome
{
    bool result = false;
    QStringList events;
    QStringList errors;
    QStringList progress;
    int completions = 0;
    // How deep in event loops the call raised its first event and its errors:
    // an error raised from inside the wait for a reply would run the handler's
    // message box inside the network stack's own delivery.
    int startLoopLevel = -1;
    QList<int> errorLoopLevels;
};

class DownloadControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        program = standInProgram();
        ASSERT_GT(program.size(), 4096);
        writeFile(target(), "the old program, longer than nothing at all");
        QFile(target()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeFile(folder.filePath(QStringLiteral("Options/Properties.ini")), "[Settings]\n");
        control.setPublicKey(signer.publicKeyBase64());
        control.setRunningVersion({1, 0, 0});
        before = FolderSnapshot::of(folder.path());
    }

    QString target() const { return folder.filePath(QStringLiteral("Quorlen")); }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Serves `answer` at /release/Quorlen with a release statement for
    // `signedBytes` of that program and version.
    void publish(const TestHttpServer::Reply &answer, const QByteArray &signedBytes,
                 const QString &program = QStringLiteral("Quorlen"),
                 const QString &version = QStringLiteral("1.0.1"))
    {
        server.setAnswer(QStringLiteral("/release/Quorlen"), answer);
        TestHttpServer::Reply signature;
        signature.body = signer.signatureFile(signedBytes, program, version);
        server.setAnswer(QStringLiteral("/release/Quorlen.sig"), signature);
    }
    void publish(const TestHttpServer::Reply &answer) { publish(answer, answer.body); }

    TestHttpServer::Reply programAnswer() const
    {
        TestHttpServer::Reply answer;
        answer.body = program;
        return answer;
    }

    Outcome run(const QString &url, const QString &destination,
                std::function<void(const QString &)> onProgress = {})
    {
        Outcome outcome;
        auto events =
            QObject::connect(&control, &DownloadControl::DownloadEvents, [&](const QString &t) {
                outcome.events << t;
                outcome.startLoopLevel = QThread::currentThread()->loopLevel();
            });
        auto errors =
            QObject::connect(&control, &DownloadControl::DownloadErrors, [&](const QString &t) {
                outcome.errors << t;
                outcome.errorLoopLevels << QThread::currentThread()->loopLevel();
            });
        auto complete = QObject::connect(&control, &DownloadControl::DowloadComplete,
                                         [&] { ++outcome.completions; });
        auto progress =
            QObject::connect(&control, &DownloadControl::DownloadProgress, [&](const QString &t) {
                outcome.progress << t;
                if (onProgress)
                    onProgress(t);
            });
        {
            const test_support::HangWatchdog watchdog("the download of " + url.toStdString() +
                                                      " to end");
            outcome.result = control.DownloadFile(url, destination);
        }
        for (const auto &connection : {events, errors, complete, progress})
            QObject::disconnect(connection);
        return outcome;
    }
    Outcome run() { return run(server.url(QStringLiteral("/release/Quorlen")), target()); }

    void expectUntouched(const Outcome &outcome)
    {
        const FolderSnapshot after = FolderSnapshot::of(folder.path());
        EXPECT_TRUE(after == before) << "before:\n"
                                     << before.describe().toStdString() << "after:\n"
                                     << after.describe().toStdString();
        EXPECT_FALSE(outcome.result);
        EXPECT_EQ(outcome.completions, 0);
    }

    // No time-out of the download passes unless the test moves the clock.
    platform::ManualClock clock;
    QTemporaryDir folder;
    QByteArray program;
    TestSigner signer;
    TestHttpServer server;
    DownloadControl control;
    FolderSnapshot before;
};

TEST_F(DownloadControlTest, SignedProgramReplacesTheOldOneWhetherTheServerAnswers200Or206)
{
    for (const bool ranged : {false, true}) {
        SCOPED_TRACE(ranged ? "206" : "200");
        TestHttpServer::Reply answer = programAnswer();
        answer.honourRange = ranged;
        publish(answer);

        const Outcome outcome = run();

        EXPECT_TRUE(outcome.result);
        EXPECT_EQ(outcome.errors, QStringList());
        EXPECT_EQ(outcome.events, QStringList{Texts::gettingInformation()});
        EXPECT_EQ(outcome.completions, 1);
        QFile installed(target());
        ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
        EXPECT_TRUE(installed.readAll() == program); // the longer old file is gone whole
        EXPECT_TRUE(installed.permissions() & QFile::ExeOwner);
        EXPECT_TRUE(installed.permissions() & QFile::ExeUser);
        // Only the program and the preferences: no work file is left behind.
        EXPECT_EQ(
            QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size(),
            1);
    }
    // The whole file was asked for, uncompressed (after its statement).
    ASSERT_GE(server.requestHeads().size(), 2);
    const QByteArray request = server.requestHeads().at(1).toLower();
    EXPECT_TRUE(request.contains("\r\nrange: bytes=0-\r\n") || request.endsWith("bytes=0-"));
    EXPECT_TRUE(request.contains("accept-encoding: identity"));
}

TEST_F(DownloadControlTest, RedirectToAnotherAcceptedAddressIsFollowed)
{
    publish(programAnswer());
    // A redirect with a page of its own (its length is not the file's), then
    // a relative one; the signature is moved as well.
    TestHttpServer::Reply moved = TestHttpServer::status(302, "Found");
    moved.headers = {{"Location", server.url(QStringLiteral("/stable/Quorlen")).toLatin1()}};
    moved.body = "<html><body>Moved</body></html>";
    server.setAnswer(QStringLiteral("/latest/Quorlen"), moved);
    TestHttpServer::Reply relative = TestHttpServer::status(307, "Temporary Redirect");
    relative.headers = {{"Location", "../release/Quorlen"}};
    server.setAnswer(QStringLiteral("/stable/Quorlen"), relative);
    TestHttpServer::Reply signatureMoved = TestHttpServer::status(301, "Moved Permanently");
    signatureMoved.headers = {{"Location", "/release/Quorlen.sig"}};
    server.setAnswer(QStringLiteral("/latest/Quorlen.sig"), signatureMoved);

    const Outcome outcome = run(server.url(QStringLiteral("/latest/Quorlen")), target());

    EXPECT_TRUE(outcome.result);
    EXPECT_EQ(outcome.errors, QStringList());
    QFile installed(target());
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(installed.readAll() == program);
    // Every hop asked for the whole file again.
    for (const QByteArray &request : server.requestHeads()) {
        if (request.contains(".sig"))
            continue;
        EXPECT_TRUE(request.toLower().contains("range: bytes=0-")) << request.constData();
    }
}

TEST_F(DownloadControlTest, SignatureAddressAddsSigToThePathAndKeepsTheQuery)
{
    // The query stays a query: ".sig" goes on the path, not after the query.
    const QString address = QStringLiteral("/release/Quorlen?channel=stable");
    server.setAnswer(address, programAnswer());
    TestHttpServer::Reply signature;
    signature.body = signer.signatureFile(program);
    server.setAnswer(QStringLiteral("/release/Quorlen.sig?channel=stable"), signature);

    const Outcome outcome = run(server.url(address), target());

    EXPECT_TRUE(outcome.result);
    EXPECT_EQ(outcome.errors, QStringList());
    EXPECT_TRUE(
        server.requestHeads().first().startsWith("GET /release/Quorlen.sig?channel=stable "))
        << server.requestHeads().first().constData();
}

TEST_F(DownloadControlTest, ProgressComesOncePerFullPieceAndOnceMoreAtTheEnd)
{
    TestHttpServer::Reply answer = programAnswer();
    answer.stream = TestHttpServer::Stream::Trickle;
    answer.trickleBytes = 7000; // deliveries that do not fall on piece boundaries
    publish(answer);

    const Outcome outcome = run();

    ASSERT_TRUE(outcome.result);
    const qsizetype pieces = (program.size() + 1023) / 1024;
    ASSERT_EQ(outcome.progress.size(), pieces + 1);
    EXPECT_EQ(outcome.progress.last(), QStringLiteral("100"));
    EXPECT_EQ(outcome.progress.at(pieces - 1), QStringLiteral("100"));
    EXPECT_EQ(outcome.progress.first(), Actualizador::progressText(1024, program.size()));
}

TEST(DownloadProgressText, RoundsHalfToEven)
{
    struct Case
    {
        qint64 received, announced;
        const char *text;
    };
    const Case cases[] = {{0, 100, "0"},     {1, 40, "2"},
                          {7, 200, "4"}, // 2.5 % and 3.5 %
                          {1, 3, "33"},      {2, 3, "67"},
                          {1, 200, "0"}, // 0.5 % goes down
                          {3, 200, "2"},     {100, 100, "100"},
                          {150, 100, "150"}, {5'000'000'000LL, 10'000'000'000LL, "50"}};
    for (const Case &c : cases)
        EXPECT_EQ(Actualizador::progressText(c.received, c.announced), QLatin1String(c.text))
            << c.received << "/" << c.announced;
}

// Every refused download: one error with its text, no completion, and the
// folder byte for byte as it was.
TEST_F(DownloadControlTest, EveryBadDownloadIsRefusedAndLeavesTheFolderAsItWas)
{
    using Answer = TestHttpServer::Reply;
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        std::function<QString()> expected;
        QString url; // empty: the release address on the test server
        // The cause the window tells, where a row shows it (None: any).
        DownloadControl::Failure failure = DownloadControl::Failure::None;
    };
    const auto withStatus = [this](int status, const char *reason) {
        Answer answer = programAnswer();
        answer.status = status;
        answer.reason = reason;
        publish(answer);
    };
    const QByteArray page = "<html><body>Maintenance</body></html>";
    const RefusingPort refusing;
    const QList<Case> cases = {
        {"204", [&] { withStatus(204, "No Content"); }, [] { return Texts::nothingToDownload(); }},
        {"401", [&] { withStatus(401, "Unauthorized"); },
         [] { return Texts::authorizationFailed(); }},
        {"404", [&] { withStatus(404, "Not Found"); },
         [&] { return Texts::notFound(server.url(QStringLiteral("/release/Quorlen"))); }},
        {"500", [&] { withStatus(500, "Internal Server Error"); },
         [] {
             return Texts::serverResponse(QStringLiteral("HTTP/1.1 500 Internal Server Error\r"));
         }},
        {"short body",
         [&] {
             Answer answer = programAnswer();
             answer.contentLength = program.size() + 100;
             publish(answer, program);
         },
         [] { return Texts::connectionReset(); }},
        {"body longer than announced",
         [&] {
             Answer answer = programAnswer();
             answer.body = program + QByteArray(5000, 'x');
             answer.contentLength = program.size() + 10;
             publish(answer);
         },
         [] { return Texts::signatureInvalid(); }},
        {"no length",
         [&] {
             Answer answer = programAnswer();
             answer.contentLength = -1;
             publish(answer);
         },
         [] { return Texts::noLength(); }},
        {"zero length",
         [&] {
             Answer answer;
             answer.contentLength = 0;
             publish(answer);
         },
         [] { return Texts::noLength(); }},
        {"html page with 200, even signed",
         [&] {
             Answer answer;
             answer.body = page;
             answer.headers = {{"Content-Type", "text/html"}};
             publish(answer);
         },
         [] { return Texts::notAProgram(); }},
        {"signature by another key",
         [&] {
             publish(programAnswer());
             Answer forged;
             forged.body = TestSigner().signatureFile(program);
             server.setAnswer(QStringLiteral("/release/Quorlen.sig"), forged);
         },
         [] { return Texts::signatureInvalid(); }},
        {"signature of other bytes", [&] { publish(programAnswer(), program + "x"); },
         [] { return Texts::signatureInvalid(); }},
        {"a release of another program",
         [&] { publish(programAnswer(), program, QStringLiteral("Update")); },
         [] { return Texts::otherProgram(QStringLiteral("Quorlen")); }},
        {"the running version again",
         [&] { publish(programAnswer(), program, QStringLiteral("Quorlen"), "1.0.0"); },
         [] { return Texts::notNewer(QStringLiteral("1.0.0"), QStringLiteral("1.0.0")); }},
        {"an older version",
         [&] { publish(programAnswer(), program, QStringLiteral("Quorlen"), "0.9.12"); },
         [] { return Texts::notNewer(QStringLiteral("0.9.12"), QStringLiteral("1.0.0")); }},
        {"a statement whose version was changed after signing",
         [&] {
             publish(programAnswer());
             Answer altered;
             altered.body = signer.signatureFile(program, QStringLiteral("Quorlen"), "1.0.0")
                                .replace("Version: 1.0.0", "Version: 2.0.0");
             server.setAnswer(QStringLiteral("/release/Quorlen.sig"), altered);
         },
         [] { return Texts::signatureInvalid(); }},
        {"signature file not base64",
         [&] {
             publish(programAnswer());
             Answer garbage;
             garbage.body = "not a signature at all\n";
             server.setAnswer(QStringLiteral("/release/Quorlen.sig"), garbage);
         },
         [] { return Texts::statementUnreadable(); }},
        {"missing signature",
         [&] {
             publish(programAnswer());
             server.setAnswer(QStringLiteral("/release/Quorlen.sig"),
                              TestHttpServer::status(404, "Not Found"));
         },
         [] { return Texts::signatureMissing(); }},
        {"compressed body",
         [&] {
             Answer answer = programAnswer();
             answer.headers = {{"Content-Encoding", "gzip"}};
             publish(answer);
         },
         [] { return Texts::otherError(QStringLiteral("the file arrived compressed")); }},
        // The server answered: headers past the bound, or one line past
        // libcurl's own bound for a line.
        {"endless headers",
         [&] {
             publish(programAnswer());
             server.setAnswer(QStringLiteral("/release/Quorlen"),
                              hostile::endless(TestHttpServer::Stream::EndlessHeaders));
         },
         [] { return Texts::otherError(QStringLiteral("the answer's headers pass 64 KB")); },
         {},
         DownloadControl::Failure::ServerAnswer},
        {"one endless header line",
         [&] {
             publish(programAnswer());
             server.setAnswer(QStringLiteral("/release/Quorlen"),
                              hostile::endless(TestHttpServer::Stream::EndlessHeaderLine));
         },
         [] { return Texts::otherError(QStringLiteral("the answer's headers pass 64 KB")); },
         {},
         DownloadControl::Failure::ServerAnswer},
        {"a statement with endless headers",
         [&] {
             publish(programAnswer());
             server.setAnswer(QStringLiteral("/release/Quorlen.sig"),
                              hostile::endless(TestHttpServer::Stream::EndlessHeaders));
         },
         [] { return Texts::otherError(QStringLiteral("the answer's headers pass 64 KB")); },
         {},
         DownloadControl::Failure::ServerAnswer},
        {"refused connection", [] {}, [] { return Texts::cannotConnect(); },
         QStringLiteral("http://127.0.0.1:%1/release/Quorlen").arg(refusing.port())},
        {"plain http to another machine", [] {}, [] { return Texts::addressNotAllowed(); },
         QStringLiteral("http://192.0.2.1/release/Quorlen")},
        {"redirect to plain http on another machine",
         [&] {
             publish(programAnswer());
             Answer moved = TestHttpServer::status(302, "Found");
             moved.headers = {{"Location", "http://192.0.2.1/release/Quorlen"}};
             server.setAnswer(QStringLiteral("/moved/Quorlen"), moved);
             server.setAnswer(
                 QStringLiteral("/moved/Quorlen.sig"),
                 TestHttpServer::Reply{200, signer.signatureFile(program, "Quorlen", "1.0.1")});
         },
         [] { return Texts::redirectNotAllowed(); }, server.url(QStringLiteral("/moved/Quorlen"))},
        {"statement redirected to plain http on another machine",
         [&] {
             publish(programAnswer());
             Answer moved = TestHttpServer::status(302, "Found");
             moved.headers = {{"Location", "http://192.0.2.1/release/Quorlen.sig"}};
             server.setAnswer(QStringLiteral("/release/Quorlen.sig"), moved);
         },
         [] { return Texts::redirectNotAllowed(); }},
        {"redirects without end",
         [&] {
             publish(programAnswer());
             Answer loop = TestHttpServer::status(302, "Found");
             loop.headers = {{"Location", "/loop/Quorlen"}};
             server.setAnswer(QStringLiteral("/loop/Quorlen"), loop);
             server.setAnswer(
                 QStringLiteral("/loop/Quorlen.sig"),
                 TestHttpServer::Reply{200, signer.signatureFile(program, "Quorlen", "1.0.1")});
         },
         [] { return Texts::otherError(QStringLiteral("too many redirects")); },
         server.url(QStringLiteral("/loop/Quorlen"))},
        {"an address that is not http", [] {}, [] { return Texts::addressNotAllowed(); },
         QStringLiteral("file:///bin/true")},
        {"full disk",
         [&] {
             publish(programAnswer());
             control.setFreeSpaceQuery([](const QString &) { return qint64(1000); });
         },
         [] { return Texts::notEnoughSpace(); }},
        {"free space unknown",
         [&] {
             publish(programAnswer());
             control.setFreeSpaceQuery([](const QString &) { return qint64(-1); });
         },
         [] { return Texts::notEnoughSpace(); }},
        {"no public key",
         [&] {
             publish(programAnswer());
             control.setPublicKey(QString());
         },
         [] { return Texts::noPublicKey(); }},
        {"a public key of the wrong size",
         [&] {
             publish(programAnswer());
             control.setPublicKey(QStringLiteral("AAAA"));
         },
         [] { return Texts::badPublicKey(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const QString url =
            c.url.isEmpty() ? server.url(QStringLiteral("/release/Quorlen")) : c.url;
        const qsizetype requestsBefore = server.requestHeads().size();

        const Outcome outcome = run(url, target());

        EXPECT_EQ(outcome.errors, QStringList{c.expected()});
        EXPECT_EQ(outcome.events, QStringList{Texts::gettingInformation()});
        EXPECT_EQ(outcome.errorLoopLevels, QList<int>{outcome.startLoopLevel});
        if (c.failure != DownloadControl::Failure::None) {
            EXPECT_EQ(control.failure(), c.failure);
        }
        expectUntouched(outcome);
        // A release refused for what it is, is not fetched at all.
        if (control.failure() == DownloadControl::Failure::OtherProgram ||
            control.failure() == DownloadControl::Failure::NotNewer) {
            EXPECT_EQ(server.requestHeads().size(), requestsBefore + 1);
        }
        control.setPublicKey(signer.publicKeyBase64());
        control.setFreeSpaceQuery([](const QString &) { return qint64(1) << 40; });
    }
}

TEST_F(DownloadControlTest, CancelDuringAStalledBodyStopsQuietlyAndRemovesTheWorkFile)
{
    TestHttpServer::Reply answer = programAnswer();
    answer.stallAfter = 3000;
    publish(answer);
    // The user gives up while the transfer hangs, after some bytes arrived.
    QString workFileSeen;
    const Outcome outcome =
        run(server.url(QStringLiteral("/release/Quorlen")), target(), [&](const QString &) {
            if (!workFileSeen.isEmpty())
                return;
            const QStringList hidden =
                QDir(folder.path())
                    .entryList({QStringLiteral(".Quorlen.update-*")}, QDir::Files | QDir::Hidden);
            workFileSeen = hidden.value(0, QStringLiteral("none"));
            QTimer::singleShot(0, &control, &DownloadControl::cancel);
        });

    EXPECT_NE(workFileSeen, QStringLiteral("none")); // the body went to a work file
    EXPECT_EQ(outcome.errors, QStringList());
    EXPECT_EQ(outcome.progress.size(), 2); // 3000 bytes: two full pieces, then the stall
    expectUntouched(outcome);
}

TEST_F(DownloadControlTest, AServerThatStopsSendingIsALostConnection)
{
    // The connection stays open and nothing more comes (the release's body
    // after some bytes, its statement, or the answer's head), or a byte a
    // second comes, which would take hours.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    const QString silentUrl =
        QStringLiteral("http://127.0.0.1:%1/release/Quorlen").arg(silent.serverPort());
    bool someArrived = false;
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QString url;
        // True once the server has sent what it sends at once.
        std::function<bool()> sentAll;
        // The server trickles: each piece the download takes (the body's),
        // or each byte the server sends (the statement's), brings the clock
        // 20 s on, less than the time a transfer may go without a byte but
        // far too little in it.
        bool trickles = false;
    };
    const QList<Case> cases = {
        {"body",
         [&] {
             TestHttpServer::Reply answer = programAnswer();
             answer.stallAfter = 3000;
             publish(answer, program);
         },
         {},
         [&] { return someArrived; }},
        {"statement",
         [&] {
             publish(programAnswer());
             TestHttpServer::Reply statement;
             statement.body = signer.signatureFile(program, "Quorlen", "1.0.1");
             statement.stallAfter = 20;
             server.setAnswer(QStringLiteral("/release/Quorlen.sig"), statement);
         },
         {},
         [&] { return server.requests().contains("/release/Quorlen.sig"); }},
        {"head", [] {}, silentUrl, [&] { return silent.hasPendingConnections(); }},
        {"body a piece at a time",
         [&] {
             TestHttpServer::Reply answer = hostile::slowBody(program, 1024, 100);
             publish(answer, program);
         },
         {},
         {},
         true},
        {"statement at a byte a second",
         [&] {
             publish(programAnswer());
             server.setAnswer(
                 QStringLiteral("/release/Quorlen.sig"),
                 hostile::slowBody(signer.signatureFile(program, "Quorlen", "1.0.1"), 1, 1000));
         },
         {},
         {},
         true},
    };
    const auto pieceByPiece = [](const Case &c) {
        return c.trickles && QByteArray(c.name).startsWith("body");
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        someArrived = false;
        // Once the server has sent what it will, the clock passes the time a
        // transfer may go without a byte; nothing else does.
        QTimer stall;
        qint64 streamed = server.streamedBytes();
        QObject::connect(&stall, &QTimer::timeout, [&] {
            if (c.trickles && !pieceByPiece(c) && server.streamedBytes() > streamed) {
                streamed = server.streamedBytes();
                clock.advance(20000);
            } else if (!c.trickles && c.sentAll()) {
                clock.advance(DownloadControl::kStallTimeoutMs);
            }
        });
        stall.start(10);

        const Outcome outcome =
            run(c.url.isEmpty() ? server.url(QStringLiteral("/release/Quorlen")) : c.url, target(),
                [&](const QString &) {
                    someArrived = true;
                    if (pieceByPiece(c))
                        clock.advance(20000);
                });

        EXPECT_EQ(outcome.errors, QStringList{Texts::stalled()});
        EXPECT_EQ(control.failure(), DownloadControl::Failure::Connection);
        expectUntouched(outcome);
    }
}

TEST_F(DownloadControlTest, CancelBeforeTheServerAnswersRaisesNothing)
{
    TestHttpServer::Reply answer = programAnswer();
    publish(answer);
    // A server that accepts the connection and never answers.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&silent, &QTcpServer::newConnection, &control, &DownloadControl::cancel);

    const Outcome outcome = run(
        QStringLiteral("http://127.0.0.1:%1/release/Quorlen").arg(silent.serverPort()), target());

    EXPECT_EQ(outcome.errors, QStringList());
    EXPECT_EQ(outcome.progress, QStringList());
    expectUntouched(outcome);
}

TEST_F(DownloadControlTest, MissingFolderIsMadeButAMissingParentIsAWriteFailure)
{
    publish(programAnswer());
    const QString fresh = folder.filePath(QStringLiteral("new/Quorlen"));
    const Outcome made = run(server.url(QStringLiteral("/release/Quorlen")), fresh);
    EXPECT_TRUE(made.result);
    QFile installed(fresh);
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(installed.readAll() == program);

    before = FolderSnapshot::of(folder.path());
    const Outcome failed =
        run(server.url(QStringLiteral("/release/Quorlen")), folder.filePath("a/b/Quorlen"));
    ASSERT_EQ(failed.errors.size(), 1);
    EXPECT_TRUE(
        failed.errors.first().startsWith(QStringLiteral("Cannot write file to disk.\r\rError ")))
        << failed.errors.first().toStdString();
    expectUntouched(failed);
}

TEST_F(DownloadControlTest, WorkFilesOfEndedRunsGoButThoseOfARunningDownloadStay)
{
    const QString leftover = folder.filePath(QStringLiteral(".Quorlen.update-AbC123"));
    writeFile(leftover, "half a program");
    // Another download still running holds a lock on its work file.
    const QString inUse = folder.filePath(QStringLiteral(".Quorlen.update-XyZ789"));
    writeFile(inUse, "a third of a program");
    const int held = ::open(QFile::encodeName(inUse).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    publish(programAnswer());

    EXPECT_TRUE(run().result);
    EXPECT_FALSE(QFile::exists(leftover));
    EXPECT_TRUE(QFile::exists(inUse));
    ::close(held);
}

// A program file larger than any release is refused as the server's answer
// before a byte of it is written: announced at its head (its body is not
// read), or sent on past the length it announced.
TEST_F(DownloadControlTest, AFileOverTheBoundIsRefusedBeforeItIsWritten)
{
    using Stream = TestHttpServer::Stream;
    TestHttpServer::Reply gigabyte = hostile::endless(Stream::EndlessBody);
    gigabyte.headers = {{"Content-Length", QByteArray::number(TestHttpServer::kEndlessLimit)}};
    TestHttpServer::Reply overTheBound = programAnswer();
    overTheBound.contentLength = DownloadControl::kLargestProgramBytes + 1;
    // Chunks without end beside a length the server also announced: the
    // length the free space was checked for.
    TestHttpServer::Reply chunksPastTheLength = hostile::endless(Stream::EndlessChunked);
    chunksPastTheLength.headers = {{"Content-Length", QByteArray::number(program.size())}};
    const struct
    {
        const char *name;
        TestHttpServer::Reply answer;
        QString expected;
        qsizetype mostProgress; // pieces that may be taken before the refusal
    } cases[] = {
        {"a gigabyte announced", gigabyte, Texts::tooLarge(), 0},
        {"one byte over the bound announced", overTheBound, Texts::tooLarge(), 0},
        {"chunks past the announced length", chunksPastTheLength, Texts::longerThanAnnounced(),
         program.size() / 1024},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        publish(c.answer, program);

        const Outcome outcome = run();

        EXPECT_EQ(outcome.errors, QStringList{c.expected});
        EXPECT_EQ(control.failure(), DownloadControl::Failure::ServerAnswer);
        EXPECT_LE(outcome.progress.size(), c.mostProgress);
        EXPECT_FALSE(outcome.progress.contains(QStringLiteral("101")));
        expectUntouched(outcome);
    }
}

// The file is read back for its hash a piece at a time: checking a large
// release holds no more of it in the updater's memory than a small one.
TEST_F(DownloadControlTest, TheFileIsCheckedAPieceAtATime)
{
    // Still a program for this machine: its header stands at its start.
    QByteArray large = program;
    large.append(QByteArray((64 << 20) - large.size(), '\0'));
    TestHttpServer::Reply answer;
    answer.body = large;
    publish(answer);
    // The last progress comes once the whole body is in; the check follows.
    const qsizetype progressEvents = large.size() / 1024 + 1;
    qsizetype seen = 0;
    std::optional<hostile::PeakMemory> checking;

    const Outcome outcome =
        run(server.url(QStringLiteral("/release/Quorlen")), target(), [&](const QString &) {
            if (++seen == progressEvents)
                checking.emplace();
        });

    ASSERT_TRUE(outcome.result);
    ASSERT_TRUE(checking.has_value());
    EXPECT_LT(checking->growthMiB(), 16.0) << "the 64 MB file was held whole";
    QFile installed(target());
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(installed.size(), large.size());
}

// A body must keep up its average from its first 30 s on. The server sends
// each piece only once the download has taken the one before, and the
// clock moves as each is taken, so the pace is the clock's on any machine.
// A trickle that meets the stall rule (4 KB in every 30 s) is given up as
// too slow, as is a body whose average falls under the floor after a fast
// start; a body a little above the floor completes.
TEST_F(DownloadControlTest, ABodyUnderTheAverageFloorIsGivenUpAsTooSlow)
{
    QByteArray file = program; // 1024 pieces, a program still
    file.append(QByteArray((1 << 20) - file.size(), '\0'));
    const QByteArray statement = signer.signatureFile(file, QStringLiteral("Quorlen"), "1.0.1");
    const struct
    {
        const char *name;
        int fastPieces;  // taken at the start with the clock standing
        qint64 msAPiece; // then each 1 KB piece moves the clock this far
        bool completes;
        double givenUpAfterS; // the clock's seconds from the head, when given up
    } cases[] = {
        {"200 bytes a second", 0, 5000, false, 60},
        {"a fast start, then 200 bytes a second", 512, 5000, false, 120},
        {"8.5 KB a second", 0, 120, true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PacedRelease release(file, statement);
        int taken = 0;
        const qint64 start = clock.nowMs();

        const Outcome outcome = run(release.url(), target(), [&](const QString &) {
            ++taken;
            clock.advance(taken <= c.fastPieces ? 0 : c.msAPiece);
            release.sendPiece();
        });

        if (c.completes) {
            EXPECT_TRUE(outcome.result);
            EXPECT_EQ(outcome.errors, QStringList());
            continue;
        }
        EXPECT_EQ(outcome.errors, QStringList{Texts::tooSlow()});
        EXPECT_EQ(control.failure(), DownloadControl::Failure::TooSlow);
        // Given up at the first look after its average fell under the
        // floor: the clock went at most a piece's step past it.
        EXPECT_NEAR(double(clock.nowMs() - start) / 1000, c.givenUpAfterS, 5.0);
        expectUntouched(outcome);
        before = FolderSnapshot::of(folder.path());
    }
}

} // namespace
