#ifdef QT_WIDGETS_LIB
#include "platform/Pictures/PictureDecoders.h"

#include <QApplication>
#else
#include <QCoreApplication>
#endif
#include <gtest/gtest.h>

// Every test program shares this main: GoogleTest drives the cases, a real
// QApplication (offscreen under ctest) lets them build and drive windows.
// The core's tests are built without Widgets and get a QCoreApplication, so
// that they run without loading any window library.
int main(int argc, char **argv)
{
#ifdef QT_WIDGETS_LIB
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Test programs have no program folder with the decoder program beside
    // them.
    platform::pictures::decoders::setProgram(QStringLiteral(QUORLEN_PICTURE_DECODER));
#else
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // The program's own event loop deletes what asked for a later deletion
    // when it ends; the cases run no such loop at the end, so it is done
    // here. A pass leaves what the deletions of that pass asked for to the
    // next one, so a few passes are made.
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
