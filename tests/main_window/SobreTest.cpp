// The About page: its text, and the web-site button handing the address to
// the desktop's browser.
#include "tests/main_window/JanelaPrincipal.h"

#include "controls/Q_Shape/q_shape.h"
#include "main_window/ProgramUpdates.h"

#include <QDesktopServices>
#include <QPlainTextEdit>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Stands in for the desktop's browser.
class Navegador : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> abertos;
public Q_SLOTS:
    void abrir(const QUrl &url) { abertos << url; }
};

} // namespace

TEST(Sobre, WebSiteButtonOpensOnlyAWebAddress)
{
    Navegador navegador;
    for (const char *esquema : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(esquema, &navegador, "abrir");
    struct Caso
    {
        const char *endereco;
        bool legenda;
        bool aberto;
    };
    const Caso casos[] = {
        {"https://www.example.org/", true, true},
        {"https://www.example.org/", false, false}, // no caption: only closes pop-ups
        {"file:///etc/passwd", true, false},
        {"", true, false},
    };
    JanelaPrincipal j("[Preferences]\nLanguage=English\nCheck_For_Updates=0\n");
    Form_Principal &w = *j.janela;
    test_support::Click(test_support::Tab(w, 4));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.endereco);
        navegador.abertos.clear();
        test_support::UpdatesOf(w).setWebsite(c.endereco);
        test_support::Button(w, "Botao_Web")->setCaption(c.legenda ? "Website" : "");
        test_support::Control(w, "Frame_Tema")->show();
        QTest::mouseClick(test_support::Button(w, "Botao_Web"), Qt::LeftButton, {}, {3, 3});
        EXPECT_FALSE(test_support::Control(w, "Frame_Tema")->isVisible());
        EXPECT_EQ(navegador.abertos.size(), c.aberto ? 1 : 0);
        if (c.aberto) {
            EXPECT_EQ(navegador.abertos[0], QUrl(c.endereco));
        }
    }
    for (const char *esquema : {"http", "https", "file"})
        QDesktopServices::unsetUrlHandler(esquema);
}

TEST(Sobre, AboutTextHoldsTheVersionOfTheBuild)
{
    // No language chosen: the English texts stand in, so no caption is
    // blank, and the fixed parts are there.
    JanelaPrincipal j("[Preferences]\nCheck_For_Updates=0\n");
    const auto *sobre = j.Controlo<QPlainTextEdit>("Text_About");
    const QStringList linhas = sobre->toPlainText().split('\n');
    ASSERT_GE(linhas.size(), 2);
    EXPECT_EQ(linhas[0].trimmed(), "Quorlen");
    EXPECT_EQ(linhas[1].trimmed(), QStringLiteral("Version %1.%2.%3")
                                       .arg(QUORLEN_VERSION_MAJOR)
                                       .arg(QUORLEN_VERSION_MINOR)
                                       .arg(QUORLEN_VERSION_REVISION));
    EXPECT_TRUE(sobre->toPlainText().contains(QUORLEN_LEGAL_COPYRIGHT));
    EXPECT_TRUE(sobre->isReadOnly());
    // The tab strips hold their captions beside their icons and margins.
    EXPECT_GT(test_support::Tab(*j.janela, 0)->width(), 15 + 0 + 40);
}

#include "SobreTest.moc"
