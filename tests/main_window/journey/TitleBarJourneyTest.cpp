// The title bar of the real main window at its smallest size in each shipped
// language: the long Portuguese tab captions push the last tab strip under
// the view icons and the search box, which must stay whole and clickable.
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
        QWidget *ultimo = w.Separador_Sobre;
        QList<QWidget *> direita{w.Barra_Pesquisa};
        for (QWidget *icone : w.Icon_Visao)
            direita << icone;
        for (QWidget *controlo : direita) {
            SCOPED_TRACE(controlo->objectName().toStdString());
            const QRect r = controlo->geometry();
            // Every pixel of the control belongs to it (or to its own
            // children), whatever the strips around it.
            for (int y = r.top(); y <= r.bottom(); y += 2)
                for (int x = r.left(); x <= r.right(); x += 2) {
                    QWidget *topo = w.Barra_ControlBox->childAt(x, y);
                    ASSERT_TRUE(topo == controlo || controlo->isAncestorOf(topo))
                        << "(" << x << ", " << y << ") belongs to "
                        << (topo ? topo->objectName().toStdString() : "nothing");
                }
        }
        if (QString::fromUtf8(lingua) == QStringLiteral("Português")) {
            EXPECT_TRUE(ultimo->geometry().intersects(w.Icon_Visao[0]->geometry()))
                << "the captions no longer reach the icons; this case tests nothing";
        }
        // A click on the lower part of a view icon switches the view, not the tab.
        QTest::mouseClick(w.Icon_Visao[1], Qt::LeftButton, {},
                          {w.Icon_Visao[1]->width() / 2, w.Icon_Visao[1]->height() - 3});
        EXPECT_TRUE(w.Frame_Icons->isVisible());
        EXPECT_FALSE(w.Frame_Sobre->isVisible());
    }
}
