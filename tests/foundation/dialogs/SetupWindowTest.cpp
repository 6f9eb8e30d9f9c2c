/*
 * Tests the first-run setup window, which makes the program folders and lists the language files.
 * The user picks a language, and then either it is saved and the main window is asked for, or the
 * program ends. Each test gets an empty temporary folder as the program folder; installLanguages
 * adds two language files and a preferences file whose bytes later checks compare against.
 * makeWindow wires the window's two callbacks to record the chosen language in `opened` and the
 * end status in `endStatus`. The whole start also runs through Module_Geral::Executar, to check
 * that a cancelled first run leaves the folder as it found it and frees the single-instance lock.
 */
#include "controls/Q_Image/q_image.h"
#include "controls/isButton/isbutton.h"
#include "foundation/Form_Mensagem/Form_Mensagem.h"
#include "foundation/Form_Setup/Form_Setup.h"
#include "foundation/Module_Geral.h"
#include "platform/System/ProgramFolder.h"
#include "platform/System/SingleInstance.h"
#include "platform/Window/Events.h"
#include "platform/Window/Screen.h"
#include "tests/foundation/dialogs/DialogTestSupport.h"
#include "tests/support/Hang.h"
#include "tests/support/QtValuePrinters.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The leading comment line and the Installed_Program entry let later reads tell whether the file
// was left alone or rewritten with only the language changed.
const QByteArray kPreferences = "; installed\r\n[Settings]\r\nInstalled_Program=False\r\n"
                                "[Preferences]\r\nLanguage=English\r\n";

class SetupWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With no temporary folder there is nothing to point the program at, so the test stops
        // here.
        ASSERT_TRUE(dir.isValid());
        folderOverride.emplace(dir.path());
        Module_Geral::Lingua_Actual.clear();
    }
    void TearDown() override
    {
        folderOverride.reset();
        Module_Geral::Lingua_Actual.clear();
    }

    void write(const QString &relative, const QByteArray &bytes)
    {
        const QString path = dir.filePath(relative);
        // Parent folders are made first, so a path such as Languages/English.lng works in an empty
        // folder.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // An ASSERT here returns only from this helper; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Every file and folder of the program folder, by its path in it.
    QStringList entries() const
    {
        QStringList found;
        // Hidden and system entries are listed so a dot-named lock file shows up; the list is
        // sorted so two listings compare equal whatever order the iterator gives.
        QDirIterator it(dir.path(),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(dir.path()).relativeFilePath(it.next());
        found.sort();
        return found;
    }
    QByteArray read(const QString &relative)
    {
        QFile f(dir.filePath(relative));
        // A missing or unreadable file reads as empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void installLanguages()
    {
        write("Languages/English.lng", "[Setup]\r\nLabel_Welcome=Welcome\r\nLabel_Set=Set up\r\n"
                                       "Label_Language=Language\r\nButton_Ok=OK\r\n"
                                       "Button_Cancel=Cancel\r\nButton_Close=Close\r\n");
        // The Deutsch file holds only two keys, so checks can see what happens to captions it
        // lacks.
        write("Languages/Deutsch.lng", "[Setup]\r\nLabel_Welcome=Willkommen\r\n"
                                       "Button_Ok=Weiter\r\n");
        write("Options/Properties.ini", kPreferences);
    }

    // A setup window whose OK and end-of-program requests are recorded.
    std::unique_ptr<Form_Setup> makeWindow()
    {
        // Both callbacks only record, so no main window opens and the program is not ended.
        return std::make_unique<Form_Setup>([this](const QString &language) { opened << language; },
                                            [this](int status) { endStatus = status; });
    }

    QTemporaryDir dir;
    std::optional<ProgramFolderOverride> folderOverride;
    QStringList opened;
    // -1 marks that the end callback was never called.
    int endStatus = -1;
};

} // namespace

TEST_F(SetupWindow, CreatesMissingFoldersAndLeavesExistingOnesAlone)
{
    auto window = makeWindow();
    EXPECT_TRUE(window->loaded());
    // All four folders must appear in an empty program folder, Data/Backups nested inside Data.
    for (const char *name : {"Languages", "Data", "Data/Backups", "Options"})
        EXPECT_TRUE(QFileInfo(dir.filePath(name)).isDir()) << name;

    write("Data/Backups/Library(2026-01-01).ini", "kept");
    // Files put into folders that already exist must survive a second window unchanged.
    write("Languages/English.lng", "[Setup]\r\n");
    auto again = makeWindow();
    EXPECT_TRUE(again->loaded());
    EXPECT_EQ(read("Data/Backups/Library(2026-01-01).ini"), "kept");
    EXPECT_EQ(read("Languages/English.lng"), "[Setup]\r\n");
}

TEST_F(SetupWindow, AFolderThatCannotBeCreatedIsReportedAndEndsTheProgram)
{
    // A plain file named Data stands where the Data folder must be made.
    write("Data", "a file where the folder should be");
    bool errorShown = false;
    // The action is queued before the window is made, because the error box is shown modally while
    // the constructor runs.
    whenShown<Form_Mensagem>([&errorShown](Form_Mensagem *box) {
        errorShown = box->Botao_Ok->isVisible() &&
                     box->Label_Mensagem->text().contains(QLatin1String("Data"));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    auto window = makeWindow();
    EXPECT_TRUE(errorShown);
    EXPECT_FALSE(window->loaded());
    // The failure ends the program with status 1 and opens nothing.
    EXPECT_EQ(endStatus, 1);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(SetupWindow, ListsLanguagesAndShowsTheStoredOne)
{
    installLanguages();
    auto window = makeWindow();
    // Rows come sorted by name, Deutsch before English.
    ASSERT_EQ(window->Lista_Linguas->count(), 2);
    EXPECT_EQ(window->Lista_Linguas->item(0)->text(), "Deutsch");
    EXPECT_EQ(window->Lista_Linguas->item(1)->text(), "English");
    EXPECT_EQ(window->Lista_Linguas->currentRow(), 0);
    // The box shows the stored language, not the selected row.
    EXPECT_EQ(window->Text_Lingua->text(), "English");
    EXPECT_EQ(window->Label_Bem_Vindo->text(), "Welcome");
    EXPECT_EQ(window->Botao_Ok->Caption(), "OK");
}

TEST_F(SetupWindow, PickingALanguageSwitchesTheCaptionsAtOnce)
{
    installLanguages();
    auto window = makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test_support::kHangMs))
        << "hung: the setup window was never shown";

    QTest::mouseClick(window->Seta_Lingua, Qt::LeftButton);
    ASSERT_TRUE(window->Lista_Linguas->isVisible());
    // The selection follows the mouse over the open list.
    const QRect second = window->Lista_Linguas->visualItemRect(window->Lista_Linguas->item(1));
    // Moving the mouse over a row makes it current without a click.
    QTest::mouseMove(window->Lista_Linguas->viewport(), second.center());
    EXPECT_EQ(window->Lista_Linguas->currentRow(), 1);
    const QRect row = window->Lista_Linguas->visualItemRect(window->Lista_Linguas->item(0));
    QTest::mouseMove(window->Lista_Linguas->viewport(), row.center());
    EXPECT_EQ(window->Lista_Linguas->currentRow(), 0);
    QTest::mouseClick(window->Lista_Linguas->viewport(), Qt::LeftButton, Qt::NoModifier,
                      row.center());
    EXPECT_FALSE(window->Lista_Linguas->isVisible());
    EXPECT_EQ(window->Text_Lingua->text(), "Deutsch");
    EXPECT_EQ(window->Label_Bem_Vindo->text(), "Willkommen");
    EXPECT_EQ(window->Botao_Ok->Caption(), "Weiter");
    // A key missing from the chosen file gives an empty caption; the English text is not put in
    // its place.
    EXPECT_EQ(window->Botao_Cancelar->Caption(), ""); // missing in that file
    // Choosing writes nothing yet.
    EXPECT_EQ(read("Options/Properties.ini"), kPreferences);

    // The arrow toggles the list.
    QTest::mouseClick(window->Seta_Lingua, Qt::LeftButton);
    EXPECT_TRUE(window->Lista_Linguas->isVisible());
    QTest::mouseClick(window->Seta_Lingua, Qt::LeftButton);
    EXPECT_FALSE(window->Lista_Linguas->isVisible());

    // A click elsewhere in the window closes the open list.
    for (QWidget *elsewhere : {static_cast<QWidget *>(window->Frame_Centro),
                               static_cast<QWidget *>(window->Label_Bem_Vindo),
                               static_cast<QWidget *>(window->Text_Lingua)}) {
        QTest::mouseClick(window->Seta_Lingua, Qt::LeftButton);
        ASSERT_TRUE(window->Lista_Linguas->isVisible());
        QTest::mouseClick(elsewhere, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        EXPECT_FALSE(window->Lista_Linguas->isVisible()) << elsewhere->objectName().toStdString();
    }
}

TEST_F(SetupWindow, OkWritesTheLanguageAndOpensTheMainWindow)
{
    installLanguages();
    auto window = makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test_support::kHangMs))
        << "hung: the setup window was never shown";
    // OK uses the text in the box, not the selected row.
    window->Text_Lingua->setText("Deutsch");
    QTest::mouseClick(window->Botao_Ok, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(opened, QStringList{"Deutsch"});
    EXPECT_EQ(Module_Geral::Lingua_Actual, "Deutsch");
    EXPECT_TRUE(read("Options/Properties.ini").contains("Language=Deutsch"));
    // The rest of the preferences file survives the rewrite.
    EXPECT_TRUE(read("Options/Properties.ini").contains("Installed_Program=False"));
    EXPECT_FALSE(window->isVisible());
    // Success leaves the end callback uncalled.
    EXPECT_EQ(endStatus, -1);
}

TEST_F(SetupWindow, EnterInTheLanguageBoxActsAsOk)
{
    installLanguages();
    auto window = makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test_support::kHangMs))
        << "hung: the setup window was never shown";
    window->Text_Lingua->setFocus();
    QTest::keyClick(window->Text_Lingua, Qt::Key_Return);
    // Enter passes on the stored English, as OK would.
    EXPECT_EQ(opened, QStringList{"English"});
}

TEST_F(SetupWindow, CancelCloseAndEscEndTheProgramWritingNothing)
{
    installLanguages();
    const std::function<void(Form_Setup *)> actions[] = {
        [](Form_Setup *w) {
            QTest::mouseClick(w->Botao_Cancelar, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        },
        [](Form_Setup *w) { QTest::mouseClick(w->Botao_Fechar, Qt::LeftButton); },
        [](Form_Setup *w) { QTest::keyClick(w->Text_Lingua, Qt::Key_Escape); },
        // A window manager's close (Alt+F4, the taskbar) arrives as a close
        // event through the window system.
        [](Form_Setup *w) { EXPECT_TRUE(w->windowHandle()->close()); },
    };
    // Each action gets a fresh window; `opened` is not reset because none of them may call it.
    for (const auto &act : actions) {
        endStatus = -1;
        auto window = makeWindow();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test_support::kHangMs))
            << "hung: the setup window was never shown";
        // Pick a language first: cancelling must still write nothing.
        window->Text_Lingua->setText("Deutsch");
        act(window.get());
        // Every way out ends with status 0, unlike the 1 of a failed setup.
        EXPECT_EQ(endStatus, 0);
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_EQ(read("Options/Properties.ini"), kPreferences);
    }
}

// The whole first run, cancelled as the program wires it (Cancel, or a
// close by the window manager): the event loop ends, nothing is left in
// the program folder, the lock file included, and the lock is free for
// the next start. Only what this run made is taken away, and only when
// empty: the folders it made (Data/ by the lock, Data/Backups/ by the setup)
// go, a folder that was there before stays, as does a lock file an earlier
// run left, and a folder made by the run that something else wrote into.
TEST_F(SetupWindow, ACancelledFirstRunLeavesNoLockAndFreesIt)
{
    installLanguages();
    // The lock path the single-instance guard uses for a program at dir/Quorlen.
    const QString lock = platform::SingleInstance::lockPathFor(dir.filePath("Quorlen"));
    const std::function<void(Form_Setup *)> cancels[] = {
        [](Form_Setup *w) {
            QTest::mouseClick(w->Botao_Cancelar, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        },
        [](Form_Setup *w) { w->windowHandle()->close(); },
    };
    struct Case
    {
        const char *name;
        // "." makes Data with nothing inside it.
        QStringList folders;          // in Data/ before the start
        bool lockLeft;                // a lock file an earlier run left
        const char *writtenMeanwhile; // a file put in Data/ while the setup shows
    };
    const Case cases[] = {
        {"every folder there", {"Backups"}, false, nullptr},
        {"every folder and a lock there", {"Backups"}, true, nullptr},
        {"no Backups", {"."}, false, nullptr},
        {"no Data", {}, false, nullptr},
        {"no Data, a file put in Backups", {}, false, "Backups/copy.ini"},
    };
    for (const Case &c : cases) {
        for (const auto &cancel : cancels) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(QDir(dir.filePath("Data")).removeRecursively());
            for (const QString &folder : c.folders)
                ASSERT_TRUE(QDir(dir.path()).mkpath("Data/" + folder));
            if (c.lockLeft)
                write("Data/.Quorlen.lock", "left by an earlier run");
            // The expected listing is the folder as it was before the start. Only a file written
            // meanwhile keeps Data and Data/Backups, because they are then not empty.
            QStringList expected = entries();
            if (c.writtenMeanwhile)
                expected << "Data"
                         << "Data/Backups" << QStringLiteral("Data/") + c.writtenMeanwhile;
            expected.sort();

            std::unique_ptr<Form_Setup> setup;
            Module_Geral::StartWindows windows;
            // Executar calls these to show its windows; the setup ends through
            // endStartLeavingNothing, as the program wires it.
            windows.Mostrar_Setup = [&] {
                setup = std::make_unique<Form_Setup>([this](const QString &l) { opened << l; },
                                                     &Module_Geral::endStartLeavingNothing);
                setup->show();
            };
            windows.Mostrar_Principal = [] { ADD_FAILURE() << "the main window was asked for"; };
            whenShown<Form_Setup>([&](Form_Setup *w) {
                // The file is written while the setup is up, after its folders are made and before
                // the cancel.
                if (c.writtenMeanwhile)
                    write(QStringLiteral("Data/") + c.writtenMeanwhile, "kept");
                cancel(w);
            });
            // A run that goes on after the cancel hangs: cut short at the
            // hang bound, and failed.
            QTimer guard;
            // guard is local to the iteration, so it stops when destroyed at the end of each case.
            guard.setSingleShot(true);
            QObject::connect(&guard, &QTimer::timeout, [] {
                ADD_FAILURE() << "hung: the start went on after the setup window was cancelled";
                // Exiting with 99 makes Executar return something other than 0, so a hang shows as
                // a failure instead of a stuck test.
                QCoreApplication::exit(99);
            });
            guard.start(test_support::kHangMs);
            EXPECT_EQ(Module_Geral::Executar(platform::ProgramFolder(dir.path()), windows), 0);
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_EQ(read("Options/Properties.ini"), kPreferences);
            EXPECT_EQ(entries(), expected);
            if (c.lockLeft)
                EXPECT_EQ(read("Data/.Quorlen.lock"), "left by an earlier run");
            else
                EXPECT_FALSE(QFileInfo::exists(lock)) << "the cancelled run left its lock";
            // A fresh guard on the same name must see no other instance, which shows the lock is
            // free.
            platform::SingleInstance next(dir.filePath("Quorlen"));
            EXPECT_FALSE(next.anotherInstanceRuns());
        }
    }
}

TEST_F(SetupWindow, LayoutMatchesTheShippedPictures)
{
    installLanguages();
    auto window = makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test_support::kHangMs))
        << "hung: the setup window was never shown";
    const int labelHeight = window->Label_Idioma->height();
    // The height is 356 plus the language label's height, which depends on its font.
    EXPECT_EQ(window->size(), QSize(417, 356 + labelHeight));
    EXPECT_EQ(window->Barra_Setup->geometry(), QRect(16, 16, 365, 80));
    EXPECT_EQ(window->Label_Idioma->pos(), QPoint(16, 112));
    EXPECT_EQ(window->Barra_Text_Lingua->geometry(), QRect(16, 115 + labelHeight, 365, 26));
    // The arrow sits inside the 365-wide bar, 2 px from its right end: 344 + 19 = 363.
    EXPECT_EQ(window->Seta_Lingua->geometry(), QRect(344, 1, 19, 24));
    // QRect::bottom is the last pixel row, so adding 1 puts the list directly below the bar.
    EXPECT_EQ(window->Lista_Linguas->y(), window->Barra_Text_Lingua->geometry().bottom() + 1);
    const int barWidth = window->Frame_Botoes->width();
    // Cancel is placed from the right end of the buttons bar and OK 88 px to its left; each step
    // of 88 is 80 plus an 8 px gap.
    EXPECT_EQ(window->Botao_Cancelar->pos(), QPoint(barWidth + 1 - 80 - 8, 8));
    EXPECT_EQ(window->Botao_Ok->pos(), QPoint(window->Botao_Cancelar->x() - 80 - 8, 8));
}

TEST_F(SetupWindow, SetupAndMessageWindowsStoreTheScreenScaleWhenMade)
{
    // Code still measuring in twips reads the scale these windows leave.
    const std::function<void()> makers[] = {
        [this] {
            installLanguages();
            // The window is destroyed at once; only the side effect of making it is checked.
            makeWindow();
        },
        [] { Form_Mensagem box; },
    };
    for (const auto &make : makers) {
        // Zeroing first shows that each maker sets the values itself, rather than keeping those an
        // earlier one left.
        Module_Geral::Twips_Por_Pixel_X = 0;
        Module_Geral::Twips_Por_Pixel_Y = 0;
        make();
        EXPECT_EQ(Module_Geral::Twips_Por_Pixel_X, platform::Screen::twipsPerPixelX());
        EXPECT_EQ(Module_Geral::Twips_Por_Pixel_Y, platform::Screen::twipsPerPixelY());
        EXPECT_GT(Module_Geral::Twips_Por_Pixel_X, 0);
    }
}
