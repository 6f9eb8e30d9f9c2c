// The program's end with decodes under way: a program of its own, as the end
// ends the decoders for good.
#include "library/Icons/TileStrip.h"
#include "main_window/Form_Principal.h"
#include "platform/Pictures/PictureDecoders.h"
#include "platform/Pictures/Pictures.h"
#include "platform/System/ProgramClock.h"
#include "tests/support/DroppedFiles.h"
#include "tests/support/Hang.h"
#include "tests/support/HangWatchdog.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/StuckDecoder.h"
#include "tests/support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

// Twenty covers in the icon view and one in the cover panel, every one in a
// decoder that can never answer: the end of the program (its event loop's
// end, then its window going) ends them instead of waiting for them. (The
// program clock stands still, so no decode ends by its deadline meanwhile.)
TEST(ProgramEnd, WaitsForNoDecode)
{
    const platform::ManualClock clock;
    TempProgramFolder folder;
    folder.write("Options/Properties.ini",
                 "[Settings]\nInstalled_Program=True\nFullScreen=False\nVisualization=1\n"
                 "[Preferences]\nLanguage=English\nCheck_For_Updates=0\n");
    QStringList messages;
    std::unique_ptr<Form_Principal> w = test_support::OpenMainWindow(
        folder.path(), test_support::RecordMessagesIn(messages), {1000, 700});
    const test_support::StuckDecoder stuck;
    platform::pictures::decoders::setProgram(stuck.program());
    platform::pictures::decoders::endAll(false); // any decoder made ready before
    w->Icon_Visao_Click(1);
    QTemporaryDir dir;
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QStringList films;
    for (int i = 0; i < 20; ++i) {
        films << QStringLiteral("/films/%1.avi").arg(i);
        ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("%1.jpg").arg(i)), "JPG"));
    }
    test_support::dropFiles(test_support::Control(*w, "Frame_Icons"), {50, 300}, films);
    library::TileStrip *icons = test_support::IconTiles(*w);
    for (int i = 0; i < 20; ++i)
        test_support::dropFiles(icons, icons->tileRect(i).center(),
                                {dir.filePath(QStringLiteral("%1.jpg").arg(i))});
    // The decodes are under way once the decoders have taken their pictures.
    ASSERT_TRUE(test_support::waitUntil([&] {
        (void)icons->grab();
        return stuck.working() >= 2;
    })) << "hung: no decoder took a picture";
    ASSERT_GT(platform::pictures::deliveriesPending(), 0);

    {
        const test_support::HangWatchdog watchdog("the program's end waited for a decode");
        // As the program's event loop ends, then its window goes.
        QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit",
                                  Qt::DirectConnection);
        w.reset();
    }
    // Ended by the program, not by themselves.
    EXPECT_EQ(stuck.working(), 0);
}
