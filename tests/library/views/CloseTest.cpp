// The program's end with hostile covers being decoded: a program of its own,
// as the end ends the decoders for good.
#include "library/Icons/TileViews.h"
#include "main_window/Form_Principal.h"
#include "platform/Pictures/Pictures.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/StallMeter.h"
#include "tests/support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

void drop(QWidget *target, QPoint at, const QStringList &files)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &f : files)
        urls << QUrl::fromLocalFile(f);
    data.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &event);
}

} // namespace

// Twenty covers whose decodes take minutes each, in the icon view: the end
// of the program (its event loop's end, then its window going) waits for
// none of them.
TEST(ProgramEnd, WaitsForNoDecode)
{
    TempProgramFolder folder;
    folder.write("Options/Properties.ini",
                 "[Settings]\nInstalled_Program=True\nFullScreen=False\nVisualization=1\n"
                 "[Preferences]\nLanguage=English\nCheck_For_Updates=0\n");
    QStringList messages;
    std::unique_ptr<Form_Principal> w = test_support::OpenMainWindow(
        folder.path(), test_support::RecordMessagesIn(messages), {1000, 700});
    w->Icon_Visao_Click(1);
    QTemporaryDir dir;
    const QByteArray bomb = test_support::jpegWithRepeatedScans(4000, 2000);
    QStringList films;
    for (int i = 0; i < 20; ++i) {
        films << QStringLiteral("/films/%1.avi").arg(i);
        QFile file(dir.filePath(QStringLiteral("%1.jpg").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bomb) == bomb.size());
    }
    drop(test_support::Control(*w, "Frame_Icons"), {50, 300}, films);
    library::TileStrip *icons = w->library().tileViews().icons().tiles();
    for (int i = 0; i < 20; ++i)
        drop(icons, icons->tileRect(i).center(), {dir.filePath(QStringLiteral("%1.jpg").arg(i))});
    (void)icons->grab();
    QTest::qWait(500); // the decodes are well under way

    // The window thread's own time, which a starved processor does not
    // stretch.
    const test_support::ThreadClock clock;
    // As the program's event loop ends, then its window goes.
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
    w.reset();
    EXPECT_LT(clock.elapsed(), 500);
}
