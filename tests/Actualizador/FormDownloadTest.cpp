#include "Actualizador/Form_Download/Form_Download.h"
#include "Actualizador/Form_Skin/Form_Skin.h"
#include "Actualizador/Module_Geral.h"
#include "Actualizador/dl/DownloadControl.h"
#include "controls/Q_Image/q_image.h"
#include "controls/Q_ProgressBar/q_progressbar.h"
#include "controls/isButton/isbutton.h"
#include "foundation/Class_Dialog_File/Dialog_Provider.h"
#include "foundation/Form_Mensagem/Form_Mensagem.h"
#include "foundation/Ler_INI.h"
#include "tests/support/FolderAnswer.h"
#include "tests/support/TempProgramFolder.h"

#include "FolderSnapshot.h"
#include "LocalHttpServer.h"
#include "QtPrinters.h"
#include "TestSigner.h"

#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>
#include <optional>

using Actualizador::Form_Download;

namespace {

QByteArray standInProgram()
{
    QFile file(QStringLiteral(UPDATER_STANDIN));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the message box the updater opens: notes its caption, its text and
// what the program folder held at that moment, then presses OK.
class MessageWatcher : public QObject
{
public:
    explicit MessageWatcher(QString folder) : folder_(std::move(folder))
    {
        connect(&timer_, &QTimer::timeout, this, &MessageWatcher::look);
        timer_.start(10);
    }
    QStringList texts;
    QStringList captions;
    std::optional<FolderSnapshot> folderWhileShown;

private:
    void look()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<Form_Mensagem *>(widget);
            if (!box || !box->isVisible() || box->property("answered").toBool())
                continue;
            box->setProperty("answered", true);
            texts << box->Label_Mensagem->text();
            captions << box->windowTitle();
            if (!folderWhileShown)
                folderWhileShown = FolderSnapshot::of(folder_);
            QTest::mouseClick(box->Botao_Ok, Qt::LeftButton);
        }
    }
    QString folder_;
    QTimer timer_;
};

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

    void publishProgram(const LocalHttpServer::Answer &answer = {})
    {
        LocalHttpServer::Answer release = answer;
        if (release.body.isEmpty())
            release.body = program;
        server.setAnswer(QStringLiteral("/Quorlen"), release);
        LocalHttpServer::Answer signature;
        signature.body = signer.signatureFile(release.body);
        server.setAnswer(QStringLiteral("/Quorlen.sig"), signature);
    }

    // Opens the window as the updater's start routine does.
    std::unique_ptr<Form_Download> open()
    {
        Actualizador::Module_Geral::Iniciar(prog.file(QStringLiteral("Options")));
        auto window = std::make_unique<Form_Download>();
        QObject::connect(window.get(), &Form_Download::Terminar_Actualizador,
                         [this](int code) { endCode = code; });
        window->setProgramStarter([this](const QString &path) {
            started << path;
            return startSucceeds;
        });
        window->show();
        return window;
    }

    QString english(const char *key) const
    {
        return Ler_INI(QStringLiteral("Update"), QLatin1String(key),
                       prog.file(QStringLiteral("Languages/English.lng")));
    }

    TempProgramFolder prog;
    QByteArray program;
    TestSigner signer;
    LocalHttpServer server;
    std::optional<int> endCode;
    QStringList started;
    bool startSucceeds = true;
};

TEST_F(FormDownloadTest, OpensWithTheLanguageTextsThePresetFolderAndTheTickedBox)
{
    const auto window = open();

    EXPECT_EQ(window->windowTitle(), english("Title"));
    EXPECT_EQ(window->Label_Titulo->text(), english("Title"));
    EXPECT_EQ(window->Label_Pasta->text(), english("Location_Program"));
    EXPECT_EQ(window->Check_Iniciar_Programa->text(), english("Check_Start_Program"));
    EXPECT_EQ(window->Botao_Ok->Caption(), english("Button_Ok"));
    EXPECT_EQ(window->Botao_Cancelar->Caption(), english("Button_Cancel"));
    EXPECT_EQ(window->Botao_Pesquisar->ToolTipText(), english("Select_Folder"));
    EXPECT_EQ(window->Botao_Fechar->ToolTipText(), english("Button_Close"));
    EXPECT_EQ(window->Label_Estado_Transferencia->text(),
              QLatin1Char(' ') + english("Label_State") + QLatin1Char(' '));
    EXPECT_EQ(window->Texto_Erro_Transferencia, english("Error_Download_Program"));
    EXPECT_EQ(window->Text_Pasta_Destino->text(), prog.path() + QLatin1Char('/'));
    EXPECT_EQ(window->Text_Servidor->text(), server.url(QStringLiteral("/Quorlen")));
    EXPECT_EQ(window->Nome_Programa, QStringLiteral("Quorlen"));
    EXPECT_TRUE(window->Check_Iniciar_Programa->isChecked());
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
        EXPECT_EQ(window->ProgressBar1->BackColor(), QString::number(colour)) << skin;
        EXPECT_EQ(window->ProgressBar1->barColor(), colour) << skin;
    }
}

TEST_F(FormDownloadTest, SignedUpdateShowsProgressReplacesTheProgramAndStartsIt)
{
    LocalHttpServer::Answer slow;
    slow.pieceBytes = 4096;
    slow.pieceDelayMs = 5;
    publishProgram(slow);
    const auto window = open();
    // Typed without a final "/": the file still goes inside this folder.
    window->Text_Pasta_Destino->setText(prog.path());
    window->setProgramStarter(Form_Download::iniciarPrograma);
    QList<int> values;
    bool okEnabledDuringDownload = true;
    QObject::connect(window->dl, &Actualizador::DownloadControl::DownloadProgress, [&] {
        values << window->ProgressBar1->Value();
        okEnabledDuringDownload = okEnabledDuringDownload && window->Botao_Ok->isEnabled();
        if (values.size() == 20 && qEnvironmentVariableIsSet("UPDATER_SCREENSHOTS"))
            window->grab().save(QDir::temp().filePath(QStringLiteral("updater-progress.png")));
    });

    QTest::mouseClick(window->Botao_Ok, Qt::LeftButton);

    ASSERT_EQ(endCode, 0);
    EXPECT_FALSE(okEnabledDuringDownload);
    ASSERT_FALSE(values.isEmpty());
    EXPECT_TRUE(std::any_of(values.begin(), values.end(), [](int v) { return v > 0 && v < 100; }))
        << "the bar never stood between empty and full";
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(values.last(), 100);
    EXPECT_TRUE(prog.read(QStringLiteral("Quorlen")) == program);
    EXPECT_TRUE(QFile(prog.file(QStringLiteral("Quorlen"))).permissions() & QFile::ExeOwner);
    EXPECT_FALSE(QFile::exists(prog.path() + QStringLiteral("Quorlen"))); // not beside the folder
    // The stand-in leaves "started" beside itself when it runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(prog.file("started")); }, 20000));
}

TEST_F(FormDownloadTest, ALongInstallFolderIsReadWholeAndReceivesTheProgram)
{
    // Longer than a plain profile read gives back: a cut path would be
    // another folder.
    const QString folder = prog.file(QStringLiteral("install/") + QString(120, QLatin1Char('a')) +
                                     QLatin1Char('/') + QString(120, QLatin1Char('b')));
    ASSERT_GT(folder.size(), 254);
    ASSERT_TRUE(QDir().mkpath(folder));
    QByteArray preferences = prog.read(QStringLiteral("Options/Properties.ini"));
    preferences.replace((prog.path() + QLatin1Char('/')).toUtf8() + '\n',
                        (folder + QLatin1Char('/')).toUtf8() + '\n');
    prog.write(QStringLiteral("Options/Properties.ini"), preferences);
    publishProgram();

    const auto window = open();
    EXPECT_EQ(Actualizador::Module_Geral::Localizacao_Programa, folder + QLatin1Char('/'));
    EXPECT_EQ(window->Text_Pasta_Destino->text(), folder + QLatin1Char('/'));
    QTest::mouseClick(window->Botao_Ok, Qt::LeftButton);

    EXPECT_EQ(endCode, 0);
    EXPECT_TRUE(prog.read(folder.mid(prog.path().size() + 1) + QStringLiteral("/Quorlen")) ==
                program);
}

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
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-50, -50),
                            image->mapToGlobal(QPointF(-50, -50)), Qt::LeftButton, Qt::NoButton,
                            {});
        QApplication::sendEvent(image, &release); // released outside: no click
    }
    // A tick changes the picture of every state.
    window->Check_Iniciar_Programa->click();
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

TEST_F(FormDownloadTest, UntickingTheBoxInstallsWithoutStarting)
{
    const auto window = open();
    QTest::mouseClick(window->Pic_Iniciar_Programa, Qt::LeftButton);
    EXPECT_FALSE(window->Check_Iniciar_Programa->isChecked());
    EXPECT_EQ(window->Pic_Iniciar_Programa->Picture().toImage(),
              Actualizador::Form_Skin::instance().picture("Check_Normal").toImage());

    QTest::mouseClick(window->Botao_Ok, Qt::LeftButton);

    EXPECT_EQ(endCode, 0);
    EXPECT_TRUE(prog.read(QStringLiteral("Quorlen")) == program);
    EXPECT_EQ(started, QStringList());
}

TEST_F(FormDownloadTest, RefusedDownloadsShowTheMessageAndLeaveTheProgramFolderAsItWas)
{
    // Failed downloads say so; a file that came down but is not a genuine
    // release adds why; a refusal before any download says only why.
    enum Message { DownloadFailed, NotGenuine, NoKey, AddressRefused, NoAddress };
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        Message message;
    };
    const QString plainHttp =
        server.url(QStringLiteral("/Quorlen"))
            .replace(QStringLiteral("127.0.0.1"), QStringLiteral("example.invalid"));
    const QList<Case> cases = {
        {"404",
         [&] {
             server.setAnswer(QStringLiteral("/Quorlen"), {404, "Not Found"});
         },
         DownloadFailed},
        {"short body",
         [&] {
             LocalHttpServer::Answer answer;
             answer.body = program.left(5000);
             answer.contentLength = program.size();
             answer.closeAfterBody = true;
             publishProgram(answer);
         },
         DownloadFailed},
        {"bad signature",
         [&] {
             server.setAnswer(QStringLiteral("/Quorlen.sig"),
                              {200, "OK", {}, TestSigner().signatureFile(program)});
         },
         NotGenuine},
        {"no key installed",
         [&] { writePreferences(QStringLiteral("Blue"), QStringLiteral("Quorlen"), ""); }, NoKey},
        {"plain http to another machine",
         [&] {
             writePreferences(QStringLiteral("Blue"), QStringLiteral("Quorlen"), QString(),
                              plainHttp);
         },
         AddressRefused},
        {"no download address",
         [&] {
             writePreferences(QStringLiteral("Blue"), QStringLiteral("Quorlen"), QString(),
                              QString());
         },
         NoAddress},
    };
    const auto expected = [&](Message m) {
        const QString failed = english("Error_Download_Program");
        switch (m) {
        case NotGenuine:
            return failed + QStringLiteral("\r\n\r\n") + english("Error_Verify_Program");
        case NoKey:
            return english("Error_No_Release_Key");
        case AddressRefused:
            return english("Error_Address_Not_Allowed");
        case NoAddress:
            return english("Error_No_Download_Address");
        default:
            return failed;
        }
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        publishProgram();
        writePreferences();
        c.arrange();
        endCode.reset();
        const FolderSnapshot before = FolderSnapshot::of(prog.path());
        const auto window = open();
        MessageWatcher watcher(prog.path());

        QTest::mouseClick(window->Botao_Ok, Qt::LeftButton);

        ASSERT_EQ(watcher.texts.size(), 1);
        EXPECT_EQ(watcher.captions.first(), QStringLiteral("Update"));
        // The message box breaks long lines: compare the words.
        EXPECT_EQ(watcher.texts.first().simplified(), expected(c.message).simplified());
        EXPECT_FALSE(expected(c.message).isEmpty());
        EXPECT_TRUE(watcher.folderWhileShown == before); // undone before the message shows
        EXPECT_TRUE(FolderSnapshot::of(prog.path()) == before);
        EXPECT_EQ(endCode, 1);
        EXPECT_EQ(started, QStringList());
    }
}

TEST_F(FormDownloadTest, AProgramNameThatLeavesTheFolderIsRefusedBeforeAnyDownload)
{
    for (const char *name : {"", "../Quorlen", "bin/Quorlen", ".."}) {
        SCOPED_TRACE(name);
        writePreferences(QStringLiteral("Blue"), QString::fromLatin1(name));
        endCode.reset();
        const FolderSnapshot before = FolderSnapshot::of(prog.path());
        const qsizetype requests = server.requests().size();
        const auto window = open();
        MessageWatcher watcher(prog.path());

        QTest::mouseClick(window->Botao_Ok, Qt::LeftButton);

        EXPECT_EQ(watcher.texts, QStringList{english("Error_Download_Program")});
        EXPECT_EQ(server.requests().size(), requests);
        EXPECT_TRUE(FolderSnapshot::of(prog.path()) == before);
        EXPECT_EQ(endCode, 1);
    }
}

TEST_F(FormDownloadTest, CancelDuringAStalledDownloadEndsQuietlyAndKeepsTheOldProgram)
{
    LocalHttpServer::Answer stalled;
    stalled.body = program;
    stalled.stallAfter = 6000;
    publishProgram(stalled);
    const FolderSnapshot before = FolderSnapshot::of(prog.path());
    const auto window = open();
    MessageWatcher watcher(prog.path());
    QObject::connect(window->dl, &Actualizador::DownloadControl::DownloadProgress, [&] {
        if (window->ProgressBar1->Value() > 0 && !window->property("cancelling").toBool()) {
            window->setProperty("cancelling", true);
            QTimer::singleShot(30, window.get(),
                               [&] { QTest::mouseClick(window->Botao_Cancelar, Qt::LeftButton); });
        }
    });

    QTest::mouseClick(window->Botao_Ok, Qt::LeftButton);

    EXPECT_EQ(endCode, 0);
    EXPECT_EQ(watcher.texts, QStringList());
    EXPECT_TRUE(FolderSnapshot::of(prog.path()) == before);
    EXPECT_EQ(started, QStringList());
}

TEST_F(FormDownloadTest, CancelOrCloseBeforeOkEndsAtOnce)
{
    for (const bool viaCloseButton : {false, true}) {
        endCode.reset();
        const auto window = open();
        QTest::mouseClick(viaCloseButton ? static_cast<QWidget *>(window->Botao_Fechar)
                                         : static_cast<QWidget *>(window->Botao_Cancelar),
                          Qt::LeftButton);
        EXPECT_EQ(endCode, 0);
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(FormDownloadTest, AProgramThatCannotBeStartedIsReported)
{
    startSucceeds = false;
    const auto window = open();
    MessageWatcher watcher(prog.path());

    QTest::mouseClick(window->Botao_Ok, Qt::LeftButton);

    EXPECT_TRUE(prog.read(QStringLiteral("Quorlen")) == program); // the update itself stands
    EXPECT_EQ(started, QStringList{prog.file(QStringLiteral("Quorlen"))});
    EXPECT_EQ(watcher.texts, QStringList{english("Error_Start_Program")});
    EXPECT_EQ(endCode, 1);
}

using test_support::FolderAnswer;

TEST_F(FormDownloadTest, FolderButtonPutsTheChosenFolderWithAFinalSeparator)
{
    const auto window = open();
    auto chosen = std::make_shared<FolderAnswer>(QStringLiteral("/opt/quorlen"));
    DialogProvider::setCurrent(chosen);
    QTest::mouseClick(window->Botao_Pesquisar, Qt::LeftButton);
    EXPECT_EQ(window->Text_Pasta_Destino->text(), QStringLiteral("/opt/quorlen/"));
    EXPECT_EQ(chosen->prompts, QStringList{english("Select_Folder")});
    EXPECT_EQ(window->destino(), QStringLiteral("/opt/quorlen/Quorlen"));

    DialogProvider::setCurrent(std::make_shared<FolderAnswer>(std::nullopt));
    QTest::mouseClick(window->Botao_Pesquisar, Qt::LeftButton);
    EXPECT_EQ(window->Text_Pasta_Destino->text(), QStringLiteral("/opt/quorlen/"));
    DialogProvider::setCurrent(nullptr);

    window->Text_Pasta_Destino->setText(QStringLiteral("/opt/quorlen"));
    EXPECT_EQ(window->destino(), QStringLiteral("/opt/quorlen/Quorlen"));
}

} // namespace
