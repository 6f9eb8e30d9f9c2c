// The title bar of the real main window at its smallest size in each shipped
// language: the long Portuguese tab captions would push the last tab strip
// under the view icons; the strips give way instead, and the icons and the
// search box stay whole and clickable.
#include "tests/main_window/JanelaPrincipal.h"

#include <gtest/gtest.h>

TEST(TitleBarJourney, ViewIconsAndSearchStayInFrontOfTheTabsAtTheSmallestSize)
{
    for (const char *lingua : {"English", "Português"}) {
        SCOPED_TRACE(lingua);
        JanelaPrincipal j(QByteArray("[Preferences]\nLanguage=") + lingua +
                          "\nCheck_For_Updates=0\n[Settings]\nFullScreen=False\n");
        Form_Principal &w = *j.janela;
        j.Redimensionar({793, 600});
        QWidget *ultimo = test_support::Tab(w, 4);
        QList<QWidget *> direita{w.findChild<QWidget *>("Barra_Pesquisa")};
        for (int i = 0; i < 3; ++i)
            direita << test_support::ViewIcon(w, i);
        for (QWidget *controlo : direita) {
            SCOPED_TRACE(controlo->objectName().toStdString());
            const QRect r = controlo->geometry();
            // Every pixel of the control belongs to it (or to its own
            // children), whatever the strips around it.
            for (int y = r.top(); y <= r.bottom(); y += 2)
                for (int x = r.left(); x <= r.right(); x += 2) {
                    QWidget *topo = test_support::Control(w, "Barra_ControlBox")->childAt(x, y);
                    ASSERT_TRUE(topo == controlo || controlo->isAncestorOf(topo))
                        << "(" << x << ", " << y << ") belongs to "
                        << (topo ? topo->objectName().toStdString() : "nothing");
                }
        }
        // The last strip ends before the view icons, its caption whole inside
        // it; where there is room the strips keep their designed widths.
        EXPECT_LT(ultimo->geometry().right(), test_support::ViewIcon(w, 0)->x());
        QLabel *legenda = test_support::TabCaption(w, 4);
        EXPECT_LE(legenda->geometry().right(), ultimo->width() - 4);
        // On a wide window nothing gives way.
        j.Redimensionar({1200, 700});
        EXPECT_EQ(ultimo->width(),
                  test_support::TabIcon(w, 4)->width() + legenda->width() + 10 + 10 + 20);
        // A click on the lower part of a view icon switches the view, not the tab.
        QTest::mouseClick(test_support::ViewIcon(w, 1), Qt::LeftButton, {},
                          {test_support::ViewIcon(w, 1)->width() / 2,
                           test_support::ViewIcon(w, 1)->height() - 3});
        EXPECT_TRUE(test_support::Control(w, "Frame_Icons")->isVisible());
        EXPECT_FALSE(w.findChild<QWidget *>("Frame_Sobre")->isVisible());
    }
}
