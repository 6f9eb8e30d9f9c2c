#include "Actualizador/Form_Download/Form_Download.h"
#include "Actualizador/Form_Skin/Form_Skin.h"
#include "Actualizador/Module_Geral.h"
#include "Actualizador/dl/DownloadControl.h"
#include "controls/Q_Image/q_image.h"
#include "controls/Q_ProgressBar/q_progressbar.h"
#include "controls/isButton/isbutton.h"
#include "foundation/Class_Dialog_File/Dialog_Provider.h"
#include "foundation/Form_Mensagem/Form_Mensagem.h"
#include "foundation/LanguageText.h"
#include "platform/System/ProgramClock.h"
#include "tests/support/FolderAnswer.h"
#include "tests/support/Hang.h"
#include "tests/support/HangWatchdog.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempProgramFolder.h"

#include "FolderSnapshot.h"
#include "HostileAnswers.h"
#include "PacedRelease.h"
#include "QtPrinters.h"
#include "TestHttpServer.h"
#include "TestSigner.h"

#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWindow>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

using Actualizador::Form_Download;

namespace {

QByteArray standInProgram()
{
    QFile file(QStringLiteral(UPDATER_STANDIN));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the message box the updater opens: notes its caption, its text and
// what the program folder held at that moment, then presses OK. Given
// something to do while a box is open, it does that at each of its looks
// for `looksOpen` looks first (the event loop turns between them).
class MessageWatcher : public QObject
{
public:
    // The 10 ms repeating timer fires only while an event loop turns, which includes the time
    // spent inside clickOk, so boxes opened during the download are answered there too.
    explicit MessageWatcher(QString folder, int looksOpen = 0, std::function<void()> whileOpen = {})
        : folder_(std::move(folder)), looksOpen_(looksOpen), whileOpen_(std::move(whileOpen))
    {
        connect(&timer_, &QTimer::timeout, this, &MessageWatcher::look);
        timer_.start(10);
    }
    // One entry per box, added the first time that box is seen, in order of sighting; captions run
    // parallel to texts.
    QStringList texts;
    QStringList captions;
    // Set only at the first box ever seen; later boxes leave it as it is.
    std::optional<FolderSnapshot> folderWhileShown;

private:
    // Keeps its per-box state in dynamic properties on the box itself ("seen", "looks",
    // "answered"), so a box is recorded once however many ticks find it. With looksOpen 5, the
    // first look records the box and raises "looks" from 0 to 1; looks two to five raise it to 5,
    // each running whileOpen; the sixth look presses OK. whileOpen therefore runs five times.
    void look()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<Form_Mensagem *>(widget);
            // Skips other widgets, hidden boxes and boxes already answered, so a box that is still
            // visible after its click is not pressed again.
            if (!box || !box->isVisible() || box->property("answered").toBool())
                continue;
            if (!box->property("seen").toBool()) {
                box->setProperty("seen", true);
                texts << box->Label_Mensagem->text();
                captions << box->windowTitle();
                if (!folderWhileShown)
                    folderWhileShown = FolderSnapshot::of(folder_);
            }
            // A missing "looks" property reads as 0, so a fresh box starts its count at zero.
            const int looks = box->property("looks").toInt();
            if (looks < looksOpen_) {
                box->setProperty("looks", looks + 1);
                if (whileOpen_)
                    whileOpen_();
                continue;
            }
            // Marked before the click, so a tick that comes while the click is still being handled
            // finds the box already answered.
            box->setProperty("answered", true);
            QTest::mouseClick(box->Botao_Ok, Qt::LeftButton);
        }
    }
    QString folder_;
    int looksOpen_ = 0;
    std::function<void()> whileOpen_;
    QTimer timer_;
};

// Every test gets a fresh temporary program folder, signer and server. The old program file holds
// plain text, so a replacement shows in its contents.
class FormDownloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program = standInProgram();
        ASSERT_GT(program.size(), 4096);
        prog.write(QStringLiteral("Quorlen"), "the old program");
        writePreferences();
        publishProgram();
    }

    // Rewrites the whole preferences file each time. A null key writes the signer's public key,
    // while an explicitly empty key "" writes an empty one. A missing address writes the server's
    // /Quorlen URL, while an empty QString writes an empty address. Location_Of_Program is always
    // the folder followed by "/".
    void writePreferences(const QString &skin = QStringLiteral("Blue"),
                          const QString &name = QStringLiteral("Quorlen"),
                          const QString &key = QString(),
                          const std::optional<QString> &address = std::nullopt)
    {
        prog.write(QStringLiteral("Options/Properties.ini"),
                   QStringLiteral("[Path]\nLocation_Of_Program=%1/\n"
                                  "[Preferences]\nLanguage=English\n"
                                  "[Settings]\nSkin=%2\n"
                                  "[Information]\nProgram=%3\n"
                                  "[Download]\nExecutable_Program=%4\nPublic_Key=%5\n")
                       .arg(prog.path(), skin, name,
                            address ? *address : server.url(QStringLiteral("/Quorlen")),
                            key.isNull() ? signer.publicKeyBase64() : key)
                       .toUtf8());
    }

    void publishProgram(const TestHttpServer::Reply &answer = {},
                        const QString &name = QStringLiteral("Quorlen"),
                        const QString &version = QStringLiteral("900.0.0"))
    {
        // Copied so the caller's reply is not changed when the body is filled in.
        TestHttpServer::Reply release = answer;
        if (release.body.isEmpty())
            release.body = program;
        server.setAnswer(QStringLiteral("/Quorlen"), release);
        TestHttpServer::Reply signature;
        signature.body = signer.signatureFile(release.body, name, version);
        server.setAnswer(QStringLiteral("/Quorlen.sig"), signature);
    }

    // Opens the window as the updater's start routine does.
    std::unique_ptr<Form_Download> open()
    {
        // Called on every open so that preferences written just before take effect.
        Actualizador::Module_Geral::Iniciar(prog.file(QStringLiteral("Options")));
        // The starter records the path and returns startSucceeds, so no program runs unless a test
        // sets iniciarPrograma back. endCode keeps the last code sent with endUpdater.
        auto window = std::make_unique<Form_Download>();
        QObject::connect(window.get(), &Form_Download::endUpdater,
                         [this](int code) { endCode = code; });
        window->setProgramStarter([this](const QString &path) {
            started << path;
            return startSucceeds;
        });
        window->show();
        return window;
    }

    // Presses OK, which runs the whole download inside the click; bounded
    // by the hang bound, since nothing in it is.
    static void clickOk(Form_Download &window)
    {
        // The watchdog lives exactly as long as the click, and so as long as the download it runs.
        const test_support::HangWatchdog watchdog("the updater's OK (its download) to end");
        QTest::mouseClick(window.Botao_Ok, Qt::LeftButton);
    }

    // Expected texts come from the program folder's English.lng file rather than literals, so the
    // tests follow whatever that file says.
    QString english(const LanguageKey &key) const
    {
        return languageText(key, prog.file(QStringLiteral("Languages/English.lng")));
    }

    // A download set up to be refused: the program published and the
    // preferences written afresh, then `arrange` and `onWindow` make the
    // refusal, and OK is pressed. The watcher holds the messages shown;
    // `before` is the program folder as it was before the window opened.
    struct Refusal
    {
        // Taken before open(), so anything that opening the window changes in the folder also
        // counts against the refusal.
        FolderSnapshot before;
        std::unique_ptr<Form_Download> window;
        std::unique_ptr<MessageWatcher> watcher;
    };
    // The order matters. The defaults are published and written first so that `arrange` can
    // override either. endCode is cleared so a previous case's code cannot pass. onWindow runs
    // before the watcher exists, and the watcher exists before the click.
    Refusal pressOkToBeRefused(const std::function<void()> &arrange,
                               const std::function<void(Form_Download &)> &onWindow)
    {
        publishProgram();
        writePreferences();
        arrange();
        endCode.reset();
        Refusal refusal;
        refusal.before = FolderSnapshot::of(prog.path());
        refusal.window = open();
        if (onWindow)
            onWindow(*refusal.window);
        refusal.watcher = std::make_unique<MessageWatcher>(prog.path());
        clickOk(*refusal.window);
        return refusal;
    }

    // No time-out of the download passes unless the test moves the clock.
    platform::ManualClock clock;
    // The program folder; Options/Properties.ini and the old program live inside it.
    TempProgramFolder prog;
    QByteArray program;
    TestSigner signer;
    TestHttpServer server;
    // Stays empty until endUpdater fires, so "never ended" is distinguishable from an end with
    // code 0.
    std::optional<int> endCode;
    QStringList started;
    // What the recording starter answers; false simulates a program that could not be started.
    bool startSucceeds = true;
};

TEST_F(FormDownloadTest, OpensWithTheLanguageTextsThePresetFolderAndTheTickedBox)
{
    const auto window = open();

    // Each caption, tooltip and the stored error text must match the language file.
    EXPECT_EQ(window->windowTitle(), english(Lng::Update::Title));
    EXPECT_EQ(window->Label_Titulo->text(), english(Lng::Update::Title));
    EXPECT_EQ(window->Label_Pasta->text(), english(Lng::Update::Location_Program));
    EXPECT_EQ(window->Check_Iniciar_Programa->text(), english(Lng::Update::Check_Start_Program));
    EXPECT_EQ(window->Botao_Ok->Caption(), english(Lng::Update::Button_Ok));
    EXPECT_EQ(window->Botao_Cancelar->Caption(), english(Lng::Update::Button_Cancel));
    EXPECT_EQ(window->Botao_Pesquisar->ToolTipText(), english(Lng::Update::Select_Folder));
    EXPECT_EQ(window->Botao_Fechar->ToolTipText(), english(Lng::Update::Button_Close));
    // The state label carries one space on each side of its text.
    EXPECT_EQ(window->Label_Estado_Transferencia->text(),
              QLatin1Char(' ') + english(Lng::Update::Label_State) + QLatin1Char(' '));
    EXPECT_EQ(window->Texto_Erro_Transferencia, english(Lng::Update::Error_Download_Program));
    // The destination box starts with the preferences' install folder, including its final "/".
    EXPECT_EQ(window->Text_Pasta_Destino->text(), prog.path() + QLatin1Char('/'));
    EXPECT_EQ(window->Text_Servidor->text(), server.url(QStringLiteral("/Quorlen")));
    EXPECT_EQ(window->Nome_Programa, QStringLiteral("Quorlen"));
    EXPECT_TRUE(window->Check_Iniciar_Programa->isChecked());
    // The progress bar and state label stay hidden until a download begins.
    EXPECT_FALSE(window->ProgressBar1->isVisible());
    EXPECT_FALSE(window->Label_Estado_Transferencia->isVisible());
    EXPECT_EQ(window->width(), 417); // 16 + 365 + 16 + 20
    // Everything of the centre panel fits inside it.
    for (QWidget *part : {static_cast<QWidget *>(window->ProgressBar1),
                          static_cast<QWidget *>(window->Check_Iniciar_Programa),
                          static_cast<QWidget *>(window->Barra_Text_Pasta_Destino)})
        EXPECT_TRUE(window->Frame_Centro->rect().contains(part->geometry()))
            << part->objectName().toStdString();
}

// Skin names are matched exactly and case-sensitively: an empty name gets the pink accent, while
// "pink" and "Purple" both fall to the same other colour.
TEST_F(FormDownloadTest, ProgressBarTakesTheAccentOfTheSkinByExactName)
{
    using Skin = Actualizador::Form_Skin;
    const std::pair<const char *, quint32> cases[] = {
        {"Pink", Skin::Pic_Rosa},   {"", Skin::Pic_Rosa},          {"Blue", Skin::Pic_Azul},
        {"Green", Skin::Pic_Verde}, {"Orange", Skin::Pic_Laranja}, {"pink", 0xCBB534},
        {"Purple", 0xCBB534},
    };
    for (const auto &[skin, colour] : cases) {
        writePreferences(QString::fromLatin1(skin));
        const auto window = open();
        // BackColor holds the colour as a decimal string; barColor holds the number itself.
        EXPECT_EQ(window->ProgressBar1->BackColor(), QString::number(colour)) << skin;
        EXPECT_EQ(window->ProgressBar1->barColor(), colour) << skin;
    }
}

// The body is sent 4096 bytes at a time, 5 ms apart, so several progress signals arrive before the
// end.
TEST_F(FormDownloadTest, SignedUpdateShowsProgressReplacesTheProgramAndStartsIt)
{
    TestHttpServer::Reply slow;
    slow.stream = TestHttpServer::Stream::Trickle;
    slow.trickleBytes = 4096;
    slow.trickleMs = 5;
    publishProgram(slow);
    const auto window = open();
    // Typed without a final "/": the file still goes inside this folder.
    window->Text_Pasta_Destino->setText(prog.path());
    window->setProgramStarter(Form_Download::iniciarPrograma);
    QList<int> values;
    bool okEnabledDuringDownload = true;
    // On each progress signal the handler records the bar's value and whether OK was enabled. A
    // single enabled sighting makes okEnabledDuringDownload false for good.
    QObject::connect(window->dl, &Actualizador::DownloadControl::DownloadProgress, [&] {
        values << window->ProgressBar1->Value();
        okEnabledDuringDownload = okEnabledDuringDownload && window->Botao_Ok->isEnabled();
        // A screenshot is saved only when UPDATER_SCREENSHOTS is set, at the twentieth progress
        // signal.
        if (values.size() == 20 && qEnvironmentVariableIsSet("UPDATER_SCREENSHOTS"))
            window->grab().save(QDir::temp().filePath(QStringLiteral("updater-progress.png")));
    });

    clickOk(*window);

    ASSERT_EQ(endCode, 0);
    EXPECT_FALSE(okEnabledDuringDownload);
    ASSERT_FALSE(values.isEmpty());
    EXPECT_TRUE(std::any_of(values.begin(), values.end(), [](int v) { return v > 0 && v < 100; }))
        << "the bar never stood between empty and full";
    // The bar never goes back, and it ends full.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(values.last(), 100);
    EXPECT_TRUE(prog.read(QStringLiteral("Quorlen")) == program);
    // The installed program must be executable by its owner.
    EXPECT_TRUE(QFile(prog.file(QStringLiteral("Quorlen"))).permissions() & QFile::ExeOwner);
    // Joining the folder and the name without a separator would give "/tmp/xQuorlen" for folder
    // "/tmp/x"; nothing may appear there.
    EXPECT_FALSE(QFile::exists(prog.path() + QStringLiteral("Quorlen"))); // not beside the folder
    // The stand-in leaves "started" beside itself when it runs.
    EXPECT_TRUE(test_support::waitUntil([&] { return QFile::exists(prog.file("started")); }))
        << "hung: the new program never left its mark";
}

// Opened by hand from inside Options/, with no install folder set yet (as
// the shipped preferences have it): the texts still come from the
// program's own Languages/, not from the working folder.
TEST_F(FormDownloadTest, StartedFromInsideOptionsWithNoInstallFolderItShowsItsTexts)
{
    // Replaces "<folder>/\n" with "\n", which leaves Location_Of_Program present but empty.
    QByteArray preferences = prog.read(QStringLiteral("Options/Properties.ini"));
    preferences.replace((prog.path() + QLatin1Char('/')).toUtf8() + '\n', "\n");
    prog.write(QStringLiteral("Options/Properties.ini"), preferences);
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(prog.file(QStringLiteral("Options"))));
    // The working folder is restored when the test ends, even after an ASSERT returns early.
    const auto back = qScopeGuard([&] { QDir::setCurrent(working); });

    const auto window = open();
    // Confirms that the install folder really was read as empty.
    EXPECT_EQ(Actualizador::Module_Geral::Localizacao_Programa, QString());
    // Guards against both sides being empty, which would make the checks below pass trivially.
    ASSERT_FALSE(english(Lng::Update::Title).isEmpty());
    EXPECT_EQ(window->windowTitle(), english(Lng::Update::Title));
    EXPECT_EQ(window->Label_Titulo->text(), english(Lng::Update::Title));
    EXPECT_EQ(window->Label_Pasta->text(), english(Lng::Update::Location_Program));
    EXPECT_EQ(window->Botao_Ok->Caption(), english(Lng::Update::Button_Ok));
    EXPECT_EQ(window->Botao_Cancelar->Caption(), english(Lng::Update::Button_Cancel));
}

TEST_F(FormDownloadTest, ALongInstallFolderIsReadWholeAndReceivesTheProgram)
{
    // Longer than a plain profile read gives back: a cut path would be
    // another folder.
    const QString folder = prog.file(QStringLiteral("install/") + QString(120, QLatin1Char('a')) +
                                     QLatin1Char('/') + QString(120, QLatin1Char('b')));
    // The path is "install/", 120 'a's, "/" and 120 'b's below the program folder, more than 254
    // characters.
    ASSERT_GT(folder.size(), 254);
    ASSERT_TRUE(QDir().mkpath(folder));
    QByteArray preferences = prog.read(QStringLiteral("Options/Properties.ini"));
    preferences.replace((prog.path() + QLatin1Char('/')).toUtf8() + '\n',
                        (folder + QLatin1Char('/')).toUtf8() + '\n');
    prog.write(QStringLiteral("Options/Properties.ini"), preferences);
    publishProgram();

    const auto window = open();
    // Both the module's value and the box must hold the whole path with its final "/".
    EXPECT_EQ(Actualizador::Module_Geral::Localizacao_Programa, folder + QLatin1Char('/'));
    EXPECT_EQ(window->Text_Pasta_Destino->text(), folder + QLatin1Char('/'));
    clickOk(*window);

    EXPECT_EQ(endCode, 0);
    // mid() strips the program folder and its "/", giving the path relative to prog, the form
    // prog.read takes.
    EXPECT_TRUE(prog.read(folder.mid(prog.path().size() + 1) + QStringLiteral("/Quorlen")) ==
                program);
}

// Sends an enter event and a press to each picture button; its surface must stay the normal
// picture throughout.
TEST_F(FormDownloadTest, PictureButtonsKeepTheirPictureWhileHoveredAndPressed)
{
    const auto window = open();
    for (controls::Q_Image *image : {window->Pic_Iniciar_Programa, window->Botao_Pesquisar}) {
        SCOPED_TRACE(image->objectName().toStdString());
        const QImage normal = image->surface();
        const QPoint inside(image->width() / 2, image->height() / 2);
        QEnterEvent enter(inside, inside, image->mapToGlobal(inside));
        QApplication::sendEvent(image, &enter);
        EXPECT_EQ(image->surface(), normal) << "hovered";
        QTest::mousePress(image, Qt::LeftButton, {}, inside);
        EXPECT_EQ(image->surface(), normal) << "pressed";
        // The release lands at (-50, -50), outside the widget, so it completes no click and the
        // box stays as it was.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-50, -50),
                            image->mapToGlobal(QPointF(-50, -50)), Qt::LeftButton, Qt::NoButton,
                            {});
        QApplication::sendEvent(image, &release); // released outside: no click
    }
    // A tick changes the picture of every state.
    window->Check_Iniciar_Programa->click();
    // The box starts ticked, so the click above unticks it. The hover and pressed pictures must
    // then both be the unticked one.
    const QImage unticked = Actualizador::Form_Skin::instance()
                                .picture("Check_Normal")
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(window->Pic_Iniciar_Programa->PictureHover().toImage().convertToFormat(
                  QImage::Format_RGB32),
              unticked);
    EXPECT_EQ(
        window->Pic_Iniciar_Programa->PictureDown().toImage().convertToFormat(QImage::Format_RGB32),
        unticked);
}

// Clicking the box's picture toggles the check box itself, and the picture follows.
TEST_F(FormDownloadTest, UntickingTheBoxInstallsWithoutStarting)
{
    const auto window = open();
    QTest::mouseClick(window->Pic_Iniciar_Programa, Qt::LeftButton);
    EXPECT_FALSE(window->Check_Iniciar_Programa->isChecked());
    EXPECT_EQ(window->Pic_Iniciar_Programa->Picture().toImage(),
              Actualizador::Form_Skin::instance().picture("Check_Normal").toImage());

    clickOk(*window);

    EXPECT_EQ(endCode, 0);
    EXPECT_TRUE(prog.read(QStringLiteral("Quorlen")) == program);
    // With the box unticked the starter is never called, yet the install still ends with code 0.
    EXPECT_EQ(started, QStringList());
}

TEST_F(FormDownloadTest, RefusedDownloadsShowTheMessageAndLeaveTheProgramFolderAsItWas)
{
    // A lost connection says so; every refusal says only its own reason.
    enum Message {
        // Each kind maps to one language text in `expected`. DownloadFailed has no case there and
        // takes the default.
        DownloadFailed,
        NotGenuine,
        NoKey,
        AddressRefused,
        NoAddress,
        OtherProgram,
        NotNewer,
        RedirectRefused,
        ServerAnswer,
        CannotWrite,
    };
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        Message message;
        std::function<void(Form_Download &)> onWindow = {};
    };
    // Shared with the stalled case. It is stopped and disconnected after every case so its handler
    // cannot act in the next one.
    QTimer stall;
    // The same URL with the host changed from the loopback address to example.invalid, a name
    // reserved never to resolve.
    const QString plainHttp =
        server.url(QStringLiteral("/Quorlen"))
            .replace(QStringLiteral("127.0.0.1"), QStringLiteral("example.invalid"));
    const QList<Case> cases = {
        {"404",
         [&] {
             server.setAnswer(QStringLiteral("/Quorlen"), TestHttpServer::status(404, "Not Found"));
         },
         ServerAnswer},
        {"a release of another program", [&] { publishProgram({}, QStringLiteral("Update")); },
         OtherProgram},
        {"an older release", [&] { publishProgram({}, QStringLiteral("Quorlen"), "0.0.1"); },
         NotNewer},
        {"a redirect to plain http on another machine",
         [&] {
             TestHttpServer::Reply moved = TestHttpServer::status(302, "Found");
             moved.headers = {{"Location", "http://192.0.2.1/Quorlen"}};
             server.setAnswer(QStringLiteral("/Quorlen"), moved);
         },
         RedirectRefused},
        {"a folder that cannot be made", [] {}, CannotWrite,
         [&](Form_Download &window) {
             // A folder that does not exist inside the program folder, so the program file cannot
             // be written there.
             window.Text_Pasta_Destino->setText(prog.file(QStringLiteral("missing/folder")));
         }},
        {"short body",
         [&] {
             TestHttpServer::Reply answer;
             // Only 5000 bytes are sent, while Content-Length announces the full program.
             answer.body = program.left(5000);
             answer.contentLength = program.size();
             publishProgram(answer);
         },
         DownloadFailed},
        {"bad signature",
         [&] {
             // A fresh TestSigner has its own key, so the signature does not verify against the
             // key in the preferences.
             server.setAnswer(QStringLiteral("/Quorlen.sig"),
                              TestHttpServer::Reply{200, TestSigner().signatureFile(program)});
         },
         NotGenuine},
        {"no key installed",
         [&] { writePreferences(QStringLiteral("Blue"), QStringLiteral("Quorlen"), ""); }, NoKey},
        {"plain http to another machine",
         [&] {
             // The null key keeps the signer's key; only the address changes.
             writePreferences(QStringLiteral("Blue"), QStringLiteral("Quorlen"), QString(),
                              plainHttp);
         },
         AddressRefused},
        {"no download address",
         [&] {
             // An empty QString rather than nullopt, so Executable_Program is written empty.
             writePreferences(QStringLiteral("Blue"), QStringLiteral("Quorlen"), QString(),
                              QString());
         },
         NoAddress},
        {"a stalled body",
         [&] {
             TestHttpServer::Reply stalled;
             // The server sends the first 6000 bytes of the body and then nothing more.
             stalled.stallAfter = 6000;
             publishProgram(stalled);
         },
         DownloadFailed,
         [&](Form_Download &) {
             // Once the server has sent what it will, the clock passes the
             // time a transfer may go without a byte.
             QObject::connect(&stall, &QTimer::timeout, [&] {
                 // The clock moves only once /Quorlen has been requested, so the time without a
                 // byte passes during the body.
                 if (server.requests().contains("/Quorlen"))
                     clock.advance(Actualizador::DownloadControl::kStallTimeoutMs);
             });
             stall.start(10);
         }},
    };
    // Gives the full English text each kind of refusal must show, with its placeholders filled in.
    const auto expected = [&](Message m) {
        const QString failed = english(Lng::Update::Error_Download_Program);
        switch (m) {
        case NotGenuine:
            return english(Lng::Update::Error_Verify_Program);
        case NoKey:
            return english(Lng::Update::Error_No_Release_Key);
        case AddressRefused:
            return english(Lng::Update::Error_Address_Not_Allowed);
        case NoAddress:
            return english(Lng::Update::Error_No_Download_Address);
        case OtherProgram:
            return english(Lng::Update::Error_Other_Program).replace("%1", "Quorlen");
        case NotNewer:
            // %1 becomes the published version and %2 the version this build was made with.
            return english(Lng::Update::Error_Not_Newer)
                .replace("%1", "0.0.1")
                .replace("%2", QStringLiteral("%1.%2.%3")
                                   .arg(QUORLEN_VERSION_MAJOR)
                                   .arg(QUORLEN_VERSION_MINOR)
                                   .arg(QUORLEN_VERSION_REVISION));
        case RedirectRefused:
            return english(Lng::Update::Error_Redirect_Not_Allowed);
        case ServerAnswer:
            return english(Lng::Update::Error_Server_Answer);
        case CannotWrite:
            return english(Lng::Update::Error_Write_Program);
        default:
            return failed;
        }
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Refusal refusal = pressOkToBeRefused(c.arrange, c.onWindow);
        // Stops the stall timer before the checks, so a failed ASSERT cannot leave it running into
        // the next case.
        stall.stop();
        stall.disconnect();
        const MessageWatcher &watcher = *refusal.watcher;
        const FolderSnapshot &before = refusal.before;

        // Exactly one box for each refusal: no silence and no second message.
        ASSERT_EQ(watcher.texts.size(), 1);
        EXPECT_EQ(watcher.captions.first(), QStringLiteral("Update"));
        // The message box breaks long lines: compare the words.
        EXPECT_EQ(watcher.texts.first().simplified(), expected(c.message).simplified());
        EXPECT_FALSE(expected(c.message).isEmpty());
        // The folder as seen while the box was open equals the folder before. Any partial file is
        // gone before the message shows, not after it is answered.
        EXPECT_TRUE(watcher.folderWhileShown == before); // undone before the message shows
        EXPECT_TRUE(FolderSnapshot::of(prog.path()) == before);
        // Every refusal ends the updater with code 1 and starts nothing.
        EXPECT_EQ(endCode, 1);
        EXPECT_EQ(started, QStringList());
    }
}

// However a download ends (completed, refused, failed, cancelled) the user
// reads at most one message, and it names the true cause; nothing of the
// download acts after its end. While the message is open the clock is moved
// a day at a time, the event loop turning in between, far past every
// time-out of the download; once the updater is done it is moved again. No
// second message comes, and the download raises nothing more.
TEST_F(FormDownloadTest, EveryEndShowsOneTrueMessageAndNothingOfTheDownloadActsAfterIt)
{
    // One day is 86,400,000 ms.
    constexpr qint64 kDayMs = 24LL * 3600 * 1000;
    constexpr int kDaysWhileOpen = 5;
    using Answer = TestHttpServer::Reply;
    // Built only by the slow case and reset at the end of every case.
    std::unique_ptr<PacedRelease> paced;
    QTimer stall;
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        // Empty means no box may appear at all.
        QString message; // empty: none
        int endCode;
        std::function<void(Form_Download &)> onWindow = {};
    };
    // One text shared by every case the server's answer itself makes fail.
    const QString serverAnswer = english(Lng::Update::Error_Server_Answer);
    const QList<Case> cases = {
        {"completed, the new program started", [] {}, {}, 0},
        {"completed, the new program not startable", [&] { startSucceeds = false; },
         english(Lng::Update::Error_Start_Program), 1},
        {"a compressed file",
         [&] {
             Answer compressed;
             // A body announced as gzip-encoded is refused.
             compressed.headers = {{"Content-Encoding", "gzip"}};
             publishProgram(compressed);
         },
         serverAnswer, 1},
        {"redirects without end",
         [&] { server.setAnswer(QStringLiteral("/Quorlen"), hostile::movedTo("/Quorlen")); },
         serverAnswer, 1},
        {"endless headers",
         [&] {
             server.setAnswer(QStringLiteral("/Quorlen"),
                              hostile::endless(TestHttpServer::Stream::EndlessHeaders));
         },
         serverAnswer, 1},
        {"a file over the bound announced",
         [&] {
             Answer huge;
             huge.body = program;
             // The announced length is one byte over the largest program the download accepts,
             // while the body is the normal program.
             huge.contentLength = Actualizador::DownloadControl::kLargestProgramBytes + 1;
             publishProgram(huge);
         },
         serverAnswer, 1},
        {"a file that is not the one signed for",
         [&] {
             // Signed with the right key, but over the program plus one byte, so the hash cannot
             // match the body served.
             server.setAnswer(QStringLiteral("/Quorlen.sig"),
                              Answer{200, signer.signatureFile(program + "x")});
         },
         english(Lng::Update::Error_Verify_Program), 1},
        {"a body that stalls",
         [&] {
             Answer stalled;
             stalled.stallAfter = 6000;
             publishProgram(stalled);
         },
         english(Lng::Update::Error_Download_Program), 1,
         [&](Form_Download &) {
             // Moves the clock by the stall time-out once the body request has been made, as in
             // the refusal test.
             QObject::connect(&stall, &QTimer::timeout, [&] {
                 if (server.requests().contains("/Quorlen"))
                     clock.advance(Actualizador::DownloadControl::kStallTimeoutMs);
             });
             stall.start(10);
         }},
        {"200 bytes a second",
         [&] {
             // PacedRelease serves the program and its signature, and sends the next piece only
             // when sendPiece is called.
             paced = std::make_unique<PacedRelease>(program, signer.signatureFile(program));
             writePreferences(QStringLiteral("Blue"), QStringLiteral("Quorlen"), QString(),
                              paced->url(QStringLiteral("/Quorlen")));
         },
         english(Lng::Update::Error_Download_Too_Slow)
             .replace("%1",
                      QString::number(Actualizador::DownloadControl::kSlowestAverageBytesPerSecond /
                                      1024)),
         1,
         [&](Form_Download &window) {
             // Each progress signal moves the clock five seconds and then releases one more piece,
             // so the average rate seen by the download stays low.
             QObject::connect(window.dl, &Actualizador::DownloadControl::DownloadProgress, [&] {
                 clock.advance(5000);
                 paced->sendPiece();
             });
         }},
        {"cancelled during the body",
         [&] {
             Answer stalled;
             stalled.stallAfter = 6000;
             publishProgram(stalled);
         },
         {},
         0,
         [&](Form_Download &window) {
             // Cancel is queued with a zero delay, so it is clicked from the event loop after the
             // progress handler has returned, not inside the signal.
             QObject::connect(window.dl, &Actualizador::DownloadControl::DownloadProgress, &window,
                              [&window] {
                                  QTimer::singleShot(0, &window, [&window] {
                                      QTest::mouseClick(window.Botao_Cancelar, Qt::LeftButton);
                                  });
                              });
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Everything a previous case changed is reset before `arrange` runs.
        startSucceeds = true;
        started.clear();
        publishProgram();
        writePreferences();
        c.arrange();
        endCode.reset();
        const auto window = open();
        if (c.onWindow)
            c.onWindow(*window);
        // While a box is open, each of the watcher's first five looks moves the clock a day.
        MessageWatcher watcher(prog.path(), kDaysWhileOpen, [&] { clock.advance(kDayMs); });
        int errorsRaised = 0;
        int raisedAfterTheEnd = 0;
        bool downloadEnded = false;
        // Counts a signal only once downloadEnded is set, that is, after the click has returned.
        const auto count = [&] { raisedAfterTheEnd += downloadEnded ? 1 : 0; };
        // Each download signal is counted through `count`; DownloadErrors is also counted on its
        // own.
        Actualizador::DownloadControl &dl = *window->dl;
        QObject::connect(&dl, &Actualizador::DownloadControl::DownloadErrors, [&] {
            ++errorsRaised;
            count();
        });
        QObject::connect(&dl, &Actualizador::DownloadControl::DownloadProgress, count);
        QObject::connect(&dl, &Actualizador::DownloadControl::DowloadComplete, count);
        QObject::connect(&dl, &Actualizador::DownloadControl::DownloadEvents, count);

        clickOk(*window);
        downloadEnded = true;
        stall.stop();
        stall.disconnect();
        // Five more days pass after the end, with the event loop turning between them. Any timer
        // of the download still alive would fire here and be counted.
        for (int day = 0; day < kDaysWhileOpen; ++day) {
            clock.advance(kDayMs);
            QCoreApplication::processEvents();
        }

        EXPECT_EQ(watcher.texts.size(), c.message.isEmpty() ? 0 : 1);
        if (!c.message.isEmpty()) {
            // The box breaks long lines: compare the words.
            EXPECT_EQ(watcher.texts.value(0).simplified(), c.message.simplified());
        }
        // At most one error signal for the whole download.
        EXPECT_LE(errorsRaised, 1);
        EXPECT_EQ(raisedAfterTheEnd, 0);
        EXPECT_EQ(endCode, c.endCode);
        // Only a completed download starts the program, once.
        EXPECT_EQ(started.size(), QByteArray(c.name).startsWith("completed") ? 1 : 0);
        // The paced server is dropped here so the next case starts without it.
        paced.reset();
    }
}

TEST_F(FormDownloadTest, AProgramNameThatLeavesTheFolderIsRefusedBeforeAnyDownload)
{
    // An empty name, a name that climbs out of the folder, a name in a subfolder, and "..".
    for (const char *name : {"", "../Quorlen", "bin/Quorlen", ".."}) {
        SCOPED_TRACE(name);
        writePreferences(QStringLiteral("Blue"), QString::fromLatin1(name));
        endCode.reset();
        const FolderSnapshot before = FolderSnapshot::of(prog.path());
        // The request count before opening; it must not grow, because the name is refused before
        // any request is made.
        const qsizetype requests = server.requestHeads().size();
        const auto window = open();
        MessageWatcher watcher(prog.path());

        clickOk(*window);

        // The message box breaks long lines: compare the words.
        ASSERT_EQ(watcher.texts.size(), 1);
        EXPECT_EQ(watcher.texts.first().simplified(),
                  english(Lng::Update::Error_Program_Name).simplified());
        EXPECT_EQ(server.requestHeads().size(), requests);
        EXPECT_TRUE(FolderSnapshot::of(prog.path()) == before);
        EXPECT_EQ(endCode, 1);
    }
}

// The ways a user can end the updater besides its own buttons behave as
// Cancel: the window system's close (WM_DELETE_WINDOW, Alt+F4) and Esc.
const std::pair<const char *, std::function<void(Form_Download &)>> kWaysToEnd[] = {
    {"Cancel", [](Form_Download &w) { QTest::mouseClick(w.Botao_Cancelar, Qt::LeftButton); }},
    {"close button", [](Form_Download &w) { QTest::mouseClick(w.Botao_Fechar, Qt::LeftButton); }},
    // As a window manager asks: through the platform window's close.
    {"window system close", [](Form_Download &w) { w.windowHandle()->close(); }},
    {"Esc", [](Form_Download &w) { QTest::keyClick(&w, Qt::Key_Escape); }},
};

// The server stalls after 6000 bytes, so every way of ending meets a download still in progress.
TEST_F(FormDownloadTest, EndingDuringAStalledDownloadIsQuietAndKeepsTheOldProgram)
{
    TestHttpServer::Reply stalled;
    stalled.body = program;
    stalled.stallAfter = 6000;
    publishProgram(stalled);
    const FolderSnapshot before = FolderSnapshot::of(prog.path());
    // Runs each way of ending in turn against the same stalled release.
    for (const auto &way : kWaysToEnd) {
        // A plain reference: clang 14 cannot capture a structured binding.
        const auto &end = way.second;
        SCOPED_TRACE(way.first);
        endCode.reset();
        const auto window = open();
        MessageWatcher watcher(prog.path());
        bool ended = false;
        bool workFileSeen = false;
        // Acts on the first progress signal only. It records whether a hidden ".Quorlen.update-*"
        // work file exists, then ends the window 30 ms later.
        QObject::connect(window->dl, &Actualizador::DownloadControl::DownloadProgress, [&] {
            if (ended)
                return;
            ended = true;
            workFileSeen =
                !QDir(prog.path())
                     .entryList({QStringLiteral(".Quorlen.update-*")}, QDir::Files | QDir::Hidden)
                     .isEmpty();
            // The timer's context is the window, so if the window were destroyed first the call
            // would be dropped rather than run.
            QTimer::singleShot(30, window.get(), [&] { end(*window); });
        });

        clickOk(*window);

        // The download really had begun writing when it was ended.
        EXPECT_TRUE(workFileSeen);
        EXPECT_EQ(endCode, 0);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(watcher.texts, QStringList());
        // The work file is gone and the old program stands, ending with code 0 and no message.
        EXPECT_TRUE(FolderSnapshot::of(prog.path()) == before);
        EXPECT_EQ(started, QStringList());
    }
}

// With no download yet, each way of ending gives code 0 and hides the window.
TEST_F(FormDownloadTest, EndingBeforeOkEndsAtOnce)
{
    for (const auto &[name, end] : kWaysToEnd) {
        SCOPED_TRACE(name);
        endCode.reset();
        const auto window = open();
        end(*window);
        EXPECT_EQ(endCode, 0);
        EXPECT_FALSE(window->isVisible());
    }
    // Checked once after all four ways: none of them made the server see a request.
    EXPECT_TRUE(server.requestHeads().isEmpty());
}

TEST_F(FormDownloadTest, OpeningRemovesWorkFilesOfEndedRunsOnly)
{
    // One left by a killed run; one that a running download holds locked.
    prog.write(QStringLiteral(".Quorlen.update-AbC123"), "half a program");
    // Locked with a non-blocking exclusive flock on a descriptor the test keeps open, as a running
    // download would hold it. O_CLOEXEC keeps the descriptor from passing to child processes.
    prog.write(QStringLiteral(".Quorlen.update-XyZ789"), "a third of a program");
    const int held = ::open(QFile::encodeName(prog.file(".Quorlen.update-XyZ789")).constData(),
                            O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    // A work file of another program name, which must be left alone.
    prog.write(QStringLiteral(".Other.update-AbC123"), "another program's");

    const auto window = open();

    // Opening removes the unlocked work file of this program, keeps the locked one and the other
    // program's, and leaves the program untouched.
    EXPECT_FALSE(QFile::exists(prog.file(QStringLiteral(".Quorlen.update-AbC123"))));
    EXPECT_TRUE(QFile::exists(prog.file(QStringLiteral(".Quorlen.update-XyZ789"))));
    EXPECT_TRUE(QFile::exists(prog.file(QStringLiteral(".Other.update-AbC123"))));
    EXPECT_TRUE(prog.read(QStringLiteral("Quorlen")) == "the old program");
    ::close(held);
}

// The updater itself, as a process: asked to end by SIGTERM or SIGINT in the
// middle of a download it ends as Cancel does.
TEST_F(FormDownloadTest, TheUpdaterEndedBySigtermOrSigintLeavesTheFolderAsItWas)
{
    TestHttpServer::Reply stalled;
    stalled.stallAfter = 6000;
    publishProgram(stalled);
    // A copy of the updater built to press OK on its own, placed where the updater lives.
    const QString updater = prog.file(QStringLiteral("Options/Update"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(UPDATER_PRESSING_OK), updater));
    const FolderSnapshot before = FolderSnapshot::of(prog.path());
    const auto workFiles = [&] {
        return QDir(prog.path())
            .entryList({QStringLiteral(".Quorlen.update-*")}, QDir::Files | QDir::Hidden);
    };
    // The same run for each signal; each must end the process normally with code 0.
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        QProcess process;
        // Runs in the child before exec: if the test process dies, the child is killed rather than
        // left behind.
        process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        process.start(updater, {});
        // Waits up to the hang bound for the process to start.
        ASSERT_TRUE(process.waitForStarted(test_support::kHangMs))
            << "hung: the updater never started: " << process.errorString().toStdString();
        // The event loop turns meanwhile, so the server serves the download.
        ASSERT_TRUE(test_support::waitUntil([&] { return !workFiles().isEmpty(); }))
            << "hung: the download never started: " << process.readAllStandardError().toStdString();

        ::kill(pid_t(process.processId()), signalNumber);

        // waitUntil turns the event loop while it waits, so the server keeps serving.
        ASSERT_TRUE(test_support::waitUntil([&] {
            return process.state() == QProcess::NotRunning;
        })) << "hung: the updater did not end after the signal";
        // A normal exit with code 0 and no work files left, as Cancel ends.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_EQ(workFiles(), QStringList());
        EXPECT_TRUE(FolderSnapshot::of(prog.path()) == before);
    }
}

TEST_F(FormDownloadTest, AProgramThatCannotBeStartedIsReported)
{
    // The download succeeds, but the starter reports that the program could not be run.
    startSucceeds = false;
    const auto window = open();
    MessageWatcher watcher(prog.path());

    clickOk(*window);

    EXPECT_TRUE(prog.read(QStringLiteral("Quorlen")) == program); // the update itself stands
    // The starter was given the newly installed program's path.
    EXPECT_EQ(started, QStringList{prog.file(QStringLiteral("Quorlen"))});
    EXPECT_EQ(watcher.texts, QStringList{english(Lng::Update::Error_Start_Program)});
    EXPECT_EQ(endCode, 1);
}

using test_support::FolderAnswer;

TEST_F(FormDownloadTest, FolderButtonPutsTheChosenFolderWithAFinalSeparator)
{
    const auto window = open();
    // FolderAnswer stands in for the folder dialog, answering "/opt/quorlen" and recording the
    // prompt it was given.
    auto chosen = std::make_shared<FolderAnswer>(QStringLiteral("/opt/quorlen"));
    DialogProvider::setCurrent(chosen);
    QTest::mouseClick(window->Botao_Pesquisar, Qt::LeftButton);
    EXPECT_EQ(window->Text_Pasta_Destino->text(), QStringLiteral("/opt/quorlen/"));
    EXPECT_EQ(chosen->prompts, QStringList{english(Lng::Update::Select_Folder)});
    // destino joins the folder and the program name with one separator.
    EXPECT_EQ(window->destino(), QStringLiteral("/opt/quorlen/Quorlen"));

    // nullopt answers as a cancelled dialog; the box keeps its text.
    DialogProvider::setCurrent(std::make_shared<FolderAnswer>(std::nullopt));
    QTest::mouseClick(window->Botao_Pesquisar, Qt::LeftButton);
    EXPECT_EQ(window->Text_Pasta_Destino->text(), QStringLiteral("/opt/quorlen/"));
    // Clears the provider so no later code meets this answer.
    DialogProvider::setCurrent(nullptr);

    // A folder typed without a final "/" gives the same destination.
    window->Text_Pasta_Destino->setText(QStringLiteral("/opt/quorlen"));
    EXPECT_EQ(window->destino(), QStringLiteral("/opt/quorlen/Quorlen"));
}

// Every refusal and failure the user can meet names its own cause, read
// from the real message box: a full disk is not a folder that cannot be
// written, a signed statement whose version cannot be read is not a forgery.
// A row may set its own install folder; the program folder stays as it was.
TEST_F(FormDownloadTest, EveryFailureNamesItsCause)
{
    QUORLEN_MOUNT_HERE_OR_IN_A_CHILD();
    // Room for the program at the free-space check; filled up once it arrives.
    SmallDisk disk(int(program.size() / 1024) + 512);
    ASSERT_TRUE(disk.mounted());
    // A folder holding a subfolder named Quorlen, so the program's destination path is a
    // directory.
    QTemporaryDir other;
    QDir(other.path()).mkpath(QStringLiteral("Quorlen"));
    // Listens on the loopback address and writes a plain HTTP reply to each connection.
    QTcpServer notHttps; // answers a TLS greeting with plain text
    ASSERT_TRUE(notHttps.listen(QHostAddress::LocalHost));
    // Every pending connection gets the same plain reply, with no TLS handshake.
    QObject::connect(&notHttps, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *socket = notHttps.nextPendingConnection())
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    });
    // A shell script padded with 8000 '#' bytes, served as a genuine signed release.
    const QByteArray script =
        "#!/bin/sh\necho not a program for any machine\n" + QByteArray(8000, '#');
    // Builds a signed statement of Program, Version and SHA-256 lines, signed with the fixture's
    // key, so only the field under test is wrong.
    const auto statementWith = [&](const QByteArray &version, const QByteArray &hash) {
        const QByteArray statement =
            "Program: Quorlen\nVersion: " + version + "\nSHA-256: " + hash + "\n";
        // The signature line follows the three signed lines.
        return TestHttpServer::Reply{200,
                                     statement + "Signature: " + signer.sign(statement) + "\n"};
    };
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QString message; // the text up to the system's own words, when they follow
        std::function<void(Form_Download &)> onWindow = {};
        bool wordsFollow = false;
    };
    const QList<Case> cases = {
        {"a disk that fills up during the download", [] {}, english(Lng::Update::Error_Disk_Full),
         [&](Form_Download &window) {
             // Installs to the small disk, and fills it on each progress signal, after the
             // free-space check has passed.
             window.Text_Pasta_Destino->setText(disk.path());
             QObject::connect(window.dl, &Actualizador::DownloadControl::DownloadProgress, &window,
                              [&disk] { disk.fill(); });
         }},
        {"a signed statement whose version is too long",
         [&] { publishProgram({}, QStringLiteral("Quorlen"), QStringLiteral("1234567890.0.0")); },
         english(Lng::Update::Error_Version_Unreadable)},
        {"a signed statement whose hash cannot be read",
         [&] {
             server.setAnswer(QStringLiteral("/Quorlen.sig"),
                              statementWith("900.0.0", "not a hash"));
         },
         english(Lng::Update::Error_Hash_Unreadable)},
        {"a page in the statement's place",
         [&] {
             server.setAnswer(QStringLiteral("/Quorlen.sig"),
                              TestHttpServer::Reply{200, "<html><body>Welcome</body></html>"});
         },
         english(Lng::Update::Error_Statement_Unreadable)},
        {"no statement on the server",
         [&] {
             server.setAnswer(QStringLiteral("/Quorlen.sig"),
                              TestHttpServer::status(404, "Not Found"));
         },
         english(Lng::Update::Error_No_Statement)},
        {"a genuine release that is no program for this computer",
         [&] {
             // publishProgram signs the script, so the statement itself verifies.
             publishProgram(TestHttpServer::Reply{200, script});
         },
         english(Lng::Update::Error_Not_A_Program)},
        {"a release key that is not a key",
         [&] { writePreferences(QStringLiteral("Blue"), QStringLiteral("Quorlen"), "AAAA"); },
         english(Lng::Update::Error_Bad_Release_Key)},
        {"an https address whose server does not speak https",
         [&] {
             // An https address pointing at the plain-text listener on its port.
             writePreferences(
                 QStringLiteral("Blue"), QStringLiteral("Quorlen"), QString(),
                 QStringLiteral("https://127.0.0.1:%1/Quorlen").arg(notHttps.serverPort()));
         },
         english(Lng::Update::Error_Secure_Connection).section("%1", 0, 0),
         {},
         true},
        {"free space that cannot be told", [] {}, english(Lng::Update::Error_Free_Space_Unknown),
         [](Form_Download &window) {
             // The free-space query reports -1, which stands for a size that cannot be told.
             window.dl->setFreeSpaceQuery([](const QString &) { return qint64(-1); });
         }},
        {"a folder where the program file goes", [] {},
         english(Lng::Update::Error_Destination_Is_Folder)
             .replace("%1", other.filePath(QStringLiteral("Quorlen"))),
         [&](Form_Download &window) { window.Text_Pasta_Destino->setText(other.path()); }},
        {"no folder given", [] {}, english(Lng::Update::Error_No_Folder),
         [](Form_Download &window) { window.Text_Pasta_Destino->clear(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Refusal refusal = pressOkToBeRefused(c.arrange, c.onWindow);
        const MessageWatcher &watcher = *refusal.watcher;
        const FolderSnapshot &before = refusal.before;

        ASSERT_EQ(watcher.texts.size(), 1);
        ASSERT_FALSE(c.message.isEmpty());
        // The box breaks long lines, paths too: compare without the breaks.
        const auto unbroken = [](QString text) {
            return text.remove(QRegularExpression(QStringLiteral("\\s")));
        };
        const QString shown = unbroken(watcher.texts.first());
        if (c.wordsFollow) {
            EXPECT_TRUE(shown.startsWith(unbroken(c.message))) << shown.toStdString();
            // At least six more characters beyond the prefix must follow, showing that the
            // system's words were added.
            EXPECT_GT(shown.size(), unbroken(c.message).size() + 5) << "the system's words";
        } else {
            EXPECT_EQ(shown, unbroken(c.message));
        }
        // Each failure ends with code 1, leaves the folder as it was and starts nothing.
        EXPECT_TRUE(FolderSnapshot::of(prog.path()) == before);
        EXPECT_EQ(endCode, 1);
        EXPECT_EQ(started, QStringList());
    }
    // Nothing was left on the disk that filled up but the filler.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral(".filler")});
}

// A file the system will not let grow past a size (here a limit on the size
// of the files this process writes): the message gives the system's reason.
TEST_F(FormDownloadTest, AWriteFailureOfAnotherKindGivesTheSystemsReason)
{
    const auto window = open();
    MessageWatcher watcher(prog.path());
    const FolderSnapshot before = FolderSnapshot::of(prog.path());
    // The current file-size limit is saved so it can be restored after the click.
    struct rlimit old = {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
    // process.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    // On the download's event signal the soft limit drops to 16 KiB and the hard limit is kept, so
    // the write of the body fails partway.
    QObject::connect(window->dl, &Actualizador::DownloadControl::DownloadEvents, [&] {
        const struct rlimit small = {16 * 1024, old.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &small);
    });

    clickOk(*window);
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Restores the previous SIGXFSZ handling once the limit is back.
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_EQ(watcher.texts.size(), 1);
    // %1 must be the system's text for EFBIG.
    EXPECT_EQ(watcher.texts.value(0).simplified(),
              english(Lng::Update::Error_Disk_Error)
                  .replace("%1", QString::fromLocal8Bit(std::strerror(EFBIG)))
                  .simplified());
    EXPECT_TRUE(FolderSnapshot::of(prog.path()) == before);
    EXPECT_EQ(endCode, 1);
}

} // namespace
