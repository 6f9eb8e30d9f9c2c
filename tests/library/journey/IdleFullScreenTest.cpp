// The toolbar's Full Screen button on the video page with no film open: the
// whole screen must not go black.
#include "controls/Q_Shape/q_shape.h"
#include "main_window/Form_Principal.h"
#include "media/Wmp/Wmp.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TempProgramFolder.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

bool AlgumaJanelaEmTelaCheia()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->isFullScreen())
            return true;
    return false;
}

} // namespace

TEST(IdleFullScreen, TheButtonDoesNothingUntilAFilmIsOpen)
{
    Wmp::chooseBackend();
    TempProgramFolder folder;
    folder.write("Options/Properties.ini",
                 "[Settings]\nInstalled_Program=True\nFullScreen=False\nVisualization=0\n"
                 "[Preferences]\nLanguage=English\nCheck_For_Updates=0\n");
    QStringList messages;
    auto w = test_support::OpenMainWindow(folder.path(), test_support::RecordMessagesIn(messages),
                                          {1000, 700});
    auto *wmp = qobject_cast<Wmp *>(test_support::Control(*w, "Wmp"));
    ASSERT_NE(wmp, nullptr);

    w->Label_Video_Click();
    QTest::mouseClick(test_support::Button(*w, "Botao_Ampliar"), Qt::LeftButton, {},
                      test_support::Button(*w, "Botao_Ampliar")->rect().center());
    QCoreApplication::processEvents();
    EXPECT_FALSE(wmp->fullScreen());
    EXPECT_FALSE(AlgumaJanelaEmTelaCheia());

    // With a film set the same request is taken (checked at once, before the
    // player could report anything about the file).
    wmp->setURL(folder.file("Films/any.avi"));
    wmp->setFullScreen(true);
    EXPECT_TRUE(wmp->fullScreen());
    wmp->setFullScreen(false);
    EXPECT_FALSE(wmp->fullScreen());
    wmp->setURL(QString());
}
