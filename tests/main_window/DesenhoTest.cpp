// The layout pass: control rectangles by name at two client sizes, the rules
// shared by several regions, the fallback size and the one-time panels.
#include "tests/main_window/JanelaPrincipal.h"

#include "controls/Q_Shape/q_shape.h"
#include "main_window/Pages/LibraryPage.h"
#include "media/Club/ClubView.h"
#include "media/Video/VideoScreen.h"
#include "platform/Text/PlainText.h"
#include "tests/support/RequiredCases.h"

#include <QLineEdit>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// Both preference sets use English and no update check; they differ only in which side the
// category bar takes.
const QByteArray Lado_Esquerdo = "[Preferences]\nLanguage=English\nPosition_Sidebar=Left\n"
                                 "Check_For_Updates=0\n";
const QByteArray Lado_Direito = "[Preferences]\nLanguage=English\nPosition_Sidebar=Right\n"
                                "Check_For_Updates=0\n";

// A control's object name and its expected rectangle, in the coordinates that Lugar gives.
struct Caso
{
    const char *nome;
    QRect esperado;
};

// Where the control stands: the library page's parts in the window's
// coordinates, as the page stands in the window's band.
QRect Lugar(const QWidget *w)
{
    // Only one level is translated. A child of a control on libraryPage stays relative to its own
    // parent: for example, Lista_Categorias is at (2, 2) inside Barra_Lateral.
    QRect g = w->geometry();
    if (const QWidget *pagina = w->parentWidget();
        pagina && pagina->objectName() == QLatin1String("libraryPage"))
        g.translate(pagina->pos());
    return g;
}

void Verificar(const JanelaPrincipal &j, std::initializer_list<Caso> casos)
{
    for (const Caso &c : casos) {
        QWidget *w = j.Controlo(QString::fromLatin1(c.nome));
        // An ASSERT in a helper only leaves the helper, so the first missing name skips the
        // remaining cases while the test goes on.
        ASSERT_NE(w, nullptr) << c.nome;
        EXPECT_EQ(Lugar(w), c.esperado) << c.nome;
    }
}

} // namespace

TEST(Desenho, DesignMinimumSizeWithTheCategoryBarOnTheLeft)
{
    JanelaPrincipal j(Lado_Esquerdo);
    j.Redimensionar({793, 600});
    // At 793 x 600, the control box (86) and menu bar (39) put the page band at y 125. The button
    // bar starts at 600 - 63 = 537, so the band is 412 high. The sidebar at x 11 is 200 wide, and
    // the centre starts 10 pixels later at 221 with width 793 - 9 - 221 = 563. The cover goes from
    // 145 + 162 + 10 = 317 down to 537 - 20. Botao_FullScreen is centred at (793 - 145) / 2 = 324.
    Verificar(j, {
                     {"Barra_ControlBox", {0, 0, 793, 86}},
                     {"Barra_Menu", {1, 86, 791, 39}},
                     {"Barra_Botoes", {0, 537, 793, 63}},
                     {"Barra_Progresso", {0, 0, 793, 7}},
                     {"Barra_Lateral", {11, 145, 200, 162}},
                     {"Lista_Categorias", {2, 2, 196, 158}},
                     {"Frame_Capa", {11, 317, 200, 200}},
                     {"Frame_Centro", {221, 145, 563, 372}},
                     {"Lista_Filmes", {2, 2, 559, 368}},
                     {"Frame_Video", {0, 125, 793, 412}},
                     {"Frame_Loja", {0, 125, 793, 412}},
                     {"Frame_Icons", {1, 125, 791, 412}},
                     {"Frame_Galeria", {1, 125, 791, 412}},
                     {"Frame_Dados", {1, 125, 791, 412}},
                     {"Frame_Preferencias", {1, 125, 791, 412}},
                     {"Frame_Sobre", {1, 125, 791, 412}},
                     {"Botao_FullScreen", {324, 125, 145, 5}},
                 });
    // The editor's boxes keep their size whatever the window's.
    const QWidget *nome = j.Controlo("Barra_Text_Nome");
    // The name box stands at x 30, 3 pixels below the bottom of Label_Nome.
    EXPECT_EQ(nome->geometry(),
              QRect(30, j.Controlo("Label_Nome")->geometry().bottom() + 1 + 3, 365, 26));
    EXPECT_EQ(j.Controlo("Barra_Text_Observacoes")->size(), QSize(365, 127));
    // Inset 8 pixels left and right, centred, at least as high as its font.
    const QRect texto = j.Controlo("Text_Nome")->geometry();
    EXPECT_EQ(texto.x(), 8);
    // 8 + 349 + 8 = 365, the box width.
    EXPECT_EQ(texto.width(), 349);
    EXPECT_GE(texto.height(), j.Controlo("Text_Nome")->fontMetrics().height());
    EXPECT_EQ(texto.y(), (26 - texto.height()) / 2);
    EXPECT_EQ(j.Controlo("Seta_Categoria")->geometry(), QRect(344, 1, 19, 24));
    // The clear button's right edge meets the path box's right edge.
    EXPECT_EQ(j.Controlo("Botao_Reset")->geometry(),
              QRect(217, j.Controlo("Botao_Reset")->y(), 178, 33));
    for (const char *tab : {"Separador_Biblioteca", "Separador_Video", "Separador_Loja",
                            "Separador_Preferencias", "Separador_Sobre"}) {
        // 59 + 27 = 86, so the tabs sit on the bottom of the control box.
        EXPECT_EQ(j.Controlo(tab)->y(), 59) << tab;
        EXPECT_EQ(j.Controlo(tab)->height(), 27) << tab;
    }
    for (const char *b : {"Botao_Adicionar_Pasta", "Botao_Novo", "Botao_Tema", "Botao_Ok"}) {
        EXPECT_EQ(j.Controlo(b)->y(), 8) << b;
        EXPECT_EQ(j.Controlo(b)->height(), 23) << b;
    }
}

TEST(Desenho, SecondSizeWithTheCategoryBarOnTheRight)
{
    JanelaPrincipal j(Lado_Direito);
    // With the bar on the right, the sidebar takes x 1000 - 9 - 200 = 791. The centre runs from 11
    // to 781, so its width is 770. The band runs 125..637, which is 512 high, and the sidebar
    // height is 417 - 10 - 145 = 262. (1000 - 145) / 2 = 427.5, which truncates to 427.
    j.Redimensionar({1000, 700});
    Verificar(j, {
                     {"Frame_Centro", {11, 145, 770, 472}},
                     {"Barra_Lateral", {791, 145, 200, 262}},
                     {"Frame_Capa", {791, 417, 200, 200}},
                     {"Barra_Botoes", {0, 637, 1000, 63}},
                     {"Frame_Video", {0, 125, 1000, 512}},
                     {"Botao_FullScreen", {427, 125, 145, 5}},
                 });
}

TEST(Desenho, SharedPlacementRules)
{
    JanelaPrincipal j(Lado_Esquerdo);
    Form_Principal &w = *j.janela;
    for (QSize tamanho : {QSize(793, 600), QSize(1200, 760)}) {
        j.Redimensionar(tamanho);
        const int W = tamanho.width();
        // Search box right-aligned 6 pixels from the edge, view icons left of
        // it with 16 pixels before the gallery icon and none between them.
        const QWidget *pesquisa = w.findChild<QWidget *>("Barra_Pesquisa");
        // right() + 1 is the first pixel past the control, so this is its exclusive right edge.
        EXPECT_EQ(pesquisa->geometry().right() + 1, W - 6);
        EXPECT_EQ(test_support::ViewIcon(w, 2)->geometry().right() + 1 + 16, pesquisa->x());
        EXPECT_EQ(test_support::ViewIcon(w, 1)->geometry().right() + 1,
                  test_support::ViewIcon(w, 2)->x());
        EXPECT_EQ(test_support::ViewIcon(w, 0)->geometry().right() + 1,
                  test_support::ViewIcon(w, 1)->x());
        EXPECT_EQ(test_support::Control(w, "Botao_Restaurar")->pos(),
                  test_support::Control(w, "Botao_Maximizar")->pos());
        EXPECT_EQ(test_support::Control(w, "Botao_Pausa")->pos(),
                  test_support::Control(w, "Botao_Play")->pos());
        // Theme pop-up right under its button, 2 pixels over it, as wide.
        const QWidget *barra = test_support::Control(w, "Barra_Menu");
        const QWidget *tema = test_support::Button(w, "Botao_Tema");
        const QWidget *popup = test_support::Control(w, "Frame_Tema");
        // The pop-up is positioned in window coordinates: the bar's offset plus the button's
        // position within the bar, and it overlaps the button's bottom by 2 pixels.
        EXPECT_EQ(popup->x(), barra->x() + tema->x());
        EXPECT_EQ(popup->y(), barra->y() + tema->geometry().bottom() + 1 - 2);
        EXPECT_EQ(popup->width(), tema->width());
        EXPECT_EQ(tema->geometry().right() + 1, barra->width() - 8);
        EXPECT_EQ(test_support::Button(w, "Botao_Actualizar")->geometry().right() + 1 + 10,
                  tema->x());
        // Tabs touch, from Left 1.
        EXPECT_EQ(test_support::Tab(w, 0)->x(), 1);
        for (int i = 1; i < 5; ++i)
            EXPECT_EQ(test_support::Tab(w, i)->x(),
                      test_support::Tab(w, i - 1)->geometry().right() + 1);
        // Toolbar group: 10 pixels between buttons.
        EXPECT_EQ(test_support::Button(w, "Botao_Novo")->x(),
                  test_support::Button(w, "Botao_Adicionar_Pasta")->geometry().right() + 1 + 10);
    }
}

TEST(Desenho, ThemeAndUpdateButtonsPaintTheirPictureBeforeTheCaption)
{
    JanelaPrincipal j(Lado_Esquerdo);
    Form_Principal &w = *j.janela;
    // The update button is hidden in the design state, so it is shown to be grabbed.
    test_support::Button(w, "Botao_Actualizar")->show();
    for (controls::Q_Shape *b :
         {test_support::Button(w, "Botao_Tema"), test_support::Button(w, "Botao_Actualizar")}) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_TRUE(b->Graphical());
        ASSERT_FALSE(b->Picture_Normal().isNull());
        // The picture stands 8 pixels in, before the caption: its opaque
        // pixels are there as drawn.
        const QImage imagem = b->grab().toImage();
        const QImage desenho = b->Picture_Normal().toImage();
        // The picture starts 8 pixels in and is centred vertically. Only fully opaque pixels are
        // compared, because partly transparent ones blend with what is behind. opacos must be
        // above zero so the check can't pass on an empty picture.
        const QPoint canto(8, (b->height() - desenho.height()) / 2);
        int iguais = 0, opacos = 0;
        for (int y = 0; y < desenho.height(); ++y)
            for (int x = 0; x < desenho.width(); ++x)
                if (qAlpha(desenho.pixel(x, y)) == 255) {
                    ++opacos;
                    iguais += imagem.pixel(canto + QPoint(x, y)) == desenho.pixel(x, y);
                }
        EXPECT_GT(opacos, 0);
        EXPECT_EQ(iguais, opacos);
    }
    EXPECT_TRUE(test_support::Button(w, "Botao_Adicionar_Pasta")->BorderGotFocus());
}

TEST(Desenho, LongerTabCaptionMovesTheTabsToItsRight)
{
    JanelaPrincipal j(Lado_Esquerdo);
    Form_Principal &w = *j.janela;
    // Read before the language change, to show the move.
    const int antes = test_support::Tab(w, 1)->x();
    // Longa.lng sets only Tab_Library; Carregar_Idioma reads the name typed in Text_Lingua.
    j.pasta.write("Languages/Longa.lng", "[Main]\nTab_Library=A much longer library caption\n");
    w.findChild<QLineEdit *>("Text_Lingua")->setText("Longa");
    w.Carregar_Idioma();
    EXPECT_GT(test_support::Tab(w, 0)->width(), 100);
    EXPECT_EQ(test_support::Tab(w, 1)->x(), test_support::Tab(w, 0)->geometry().right() + 1);
    EXPECT_GT(test_support::Tab(w, 1)->x(), antes);
}

// The toolbar lays its buttons out by their captions' widths: on every page
// its buttons and the skin and update buttons at the right stand apart,
// each with its whole caption, or elided with the whole caption as its tip,
// in the shipped languages and in one whose captions are very long.
TEST(Desenho, ToolbarButtonsNeverOverlapAndShowTheirCaptions)
{
    JanelaPrincipal j(Lado_Esquerdo);
    Form_Principal &w = *j.janela;
    // One caption holds markup and one holds '&', so an elided button's tip must be
    // plain_text::tip of the caption, not the raw caption.
    j.pasta.write("Languages/Longa.lng",
                  QStringLiteral("[Main]\n"
                                 "Button_New=Write a brand new film record by hand\n"
                                 "Button_Edit=Edit <b>the</b> selected film record\n"
                                 "Button_Delete=Delete the selected film record for good\n"
                                 "Button_Add_Folder=Add every film of a folder tree at once\n"
                                 "Button_Update_Program=Update the program to its newest version\n"
                                 "Button_Visual_Style=Visual style & colours of the window\n"
                                 "Button_FullScreen=Show the film over the whole screen\n"
                                 "Button_Stretch=Stretch the picture to the page\n"
                                 "Button_Ok=Keep every change made to this record\n"
                                 "Button_Cancel=Forget every change made to this record\n"
                                 "Button_Apply=Apply the preferences chosen on this page\n"
                                 "Label_Website=Visit the program's home page on the web\n")
                      .toUtf8());
    const auto botao = [&](const char *nome) { return test_support::Button(w, nome); };
    // The buttons that share the menu bar on each page. The theme button, and the update button
    // when shown, are added to every group.
    const std::vector<controls::Q_Shape *> paginas[] = {
        {botao("Botao_Adicionar_Pasta"), botao("Botao_Novo"), botao("Botao_Editar"),
         botao("Botao_Eliminar")},
        {botao("Botao_Ampliar"), j.Controlo<controls::Q_Shape>("Botao_Ajustar")},
        {botao("Botao_Aplicar")},
        {botao("Botao_Ok"), botao("Botao_Cancelar")},
        {botao("Botao_Web")},
    };
    // Counted over all runs. Longa comes last among the languages, so the zero check after each
    // shipped-language run sees only their buttons.
    int elididos = 0;
    for (const char *lingua : {"English", "Português", "Longa"}) {
        for (const bool actualizar : {false, true}) {
            for (const QSize tamanho : {QSize(793, 600), QSize(1200, 700)}) {
                SCOPED_TRACE(std::string(lingua) + (actualizar ? " with" : " without") +
                             " the update button, " + std::to_string(tamanho.width()) + " wide");
                w.findChild<QLineEdit *>("Text_Lingua")->setText(QString::fromUtf8(lingua));
                w.Carregar_Idioma();
                test_support::Button(w, "Botao_Actualizar")->setVisible(actualizar);
                j.Redimensionar(tamanho);
                for (const auto &pagina : paginas) {
                    std::vector<controls::Q_Shape *> botoes = pagina;
                    botoes.push_back(test_support::Button(w, "Botao_Tema"));
                    if (actualizar)
                        botoes.push_back(test_support::Button(w, "Botao_Actualizar"));
                    for (std::size_t a = 0; a < botoes.size(); ++a) {
                        controls::Q_Shape *b = botoes[a];
                        SCOPED_TRACE(b->objectName().toStdString());
                        EXPECT_TRUE(
                            test_support::Control(w, "Barra_Menu")->rect().contains(b->geometry()));
                        EXPECT_LE(b->captionRect().right(), b->width() - 8);
                        // Each pair is checked once, with c always after a.
                        for (std::size_t c = a + 1; c < botoes.size(); ++c) {
                            EXPECT_FALSE(b->geometry().intersects(botoes[c]->geometry()))
                                << botoes[c]->objectName().toStdString();
                        }
                        ASSERT_FALSE(b->Caption().isEmpty());
                        // A caption shown whole gives no tip. Otherwise the shown text is a prefix
                        // of the caption followed by U+2026.
                        if (b->shownCaption() == b->Caption()) {
                            EXPECT_EQ(b->toolTip(), "");
                            continue;
                        }
                        ++elididos;
                        EXPECT_TRUE(b->shownCaption().endsWith(QChar(0x2026)));
                        EXPECT_TRUE(b->Caption().startsWith(b->shownCaption().chopped(1)));
                        EXPECT_EQ(b->toolTip(), platform::plain_text::tip(b->Caption()));
                    }
                }
                // The shipped languages fit whole: their pictures stay as they were.
                if (QByteArray(lingua) != "Longa") {
                    EXPECT_EQ(elididos, 0);
                }
            }
        }
    }
    EXPECT_GT(elididos, 0); // the long language did not fit whole
}

TEST(Desenho, TooSmallAWindowTakesTheFallbackSize)
{
    JanelaPrincipal j(Lado_Esquerdo);
    // One size is too low and the other too narrow; either gives the whole 959 x 574 size, not
    // just the failing side.
    for (QSize pequeno : {QSize(900, 441), QSize(229, 700)}) {
        j.Redimensionar(pequeno);
        // Lets the size change take effect before it is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(j.janela->size(), QSize(959, 574)) << pequeno.width() << "x" << pequeno.height();
    }
}

TEST(Desenho, ScrollRangesNeverGoNegative)
{
    JanelaPrincipal j(Lado_Esquerdo);
    // The club page lays itself out when shown. Taller than the club's home
    // panel: nothing to scroll.
    test_support::Click(test_support::Tab(*j.janela, 2));
    j.Redimensionar({1000, 1400});
    EXPECT_EQ(test_support::ClubOf(*j.janela).Scroll_Frame_Categorias()->maximum(), 0);
    j.Redimensionar({793, 600});
    EXPECT_GT(test_support::ClubOf(*j.janela).Scroll_Frame_Categorias()->maximum(), 0);
    // These two bars are only required to be non-negative at this size.
    EXPECT_GE(test_support::Control<QScrollBar>(*j.janela, "Scroll_Lista_Icons")->maximum(), 0);
    EXPECT_GE(test_support::Control<QScrollBar>(*j.janela, "Scroll_Frame_Galeria")->maximum(), 0);
}

TEST(Desenho, StartUpPanelsAndTileTemplatesStayPutOnResize)
{
    JanelaPrincipal j(Lado_Esquerdo);
    // Start-up template tiles, indexed (0), must keep the same rectangles at both sizes.
    const std::initializer_list<Caso> casos = {
        {"Janela_Icon(0)", {10, 10, 100, 100}},
        {"Imagem_Cover_Art(0)", {20, 0, 300, 400}},
    };
    for (QSize tamanho : {QSize(793, 600), QSize(1300, 900)}) {
        j.Redimensionar(tamanho);
        Verificar(j, casos);
    }
    // Label_Icon(0) is at 10 + 100 + 3 = 113; Label_Cover_Art(0) is at 0 + 400 + 10 = 410 and is
    // narrower than its picture.
    EXPECT_EQ(j.Controlo("Label_Icon(0)")->y(), 113);
    EXPECT_EQ(j.Controlo("Label_Cover_Art(0)")->geometry().topLeft(), QPoint(20, 410));
    EXPECT_EQ(j.Controlo("Label_Cover_Art(0)")->width(), 250);
    EXPECT_EQ(test_support::LibraryOf(*j.janela).gallerySpacing(), 20);
}

TEST(Desenho, VideoFullScreenSurvivesALayoutPass)
{
    JanelaPrincipal j(Lado_Esquerdo);
    Form_Principal &w = *j.janela;
    w.Label_Video_Click();
    test_support::VideoOf(w).Botao_FullScreen_Click();
    j.Redimensionar({1100, 700});
    // In full screen the video frame covers the whole client area; once full screen is left, it
    // returns to the 125..637 band at 1000 x 700.
    EXPECT_TRUE(test_support::VideoOf(w).Video_Tela_Cheia());
    EXPECT_EQ(test_support::Control(w, "Frame_Video")->geometry(), QRect(0, 0, 1100, 700));
    test_support::VideoOf(w).Botao_FullScreen_Click();
    j.Redimensionar({1000, 700});
    EXPECT_EQ(test_support::Control(w, "Frame_Video")->geometry(), QRect(0, 125, 1000, 512));
}

TEST(Desenho, NoLayoutWhileMinimised)
{
    JanelaPrincipal j(Lado_Esquerdo);
    Form_Principal &w = *j.janela;
    j.Redimensionar({900, 700});
    test_support::Click(test_support::Control(w, "Botao_Minimizar"));
    QCoreApplication::processEvents();
    // Where the window didn't minimise, the test stops here through QUORLEN_SKIP_UNLESS_REQUIRED.
    if (!w.isMinimized())
        QUORLEN_SKIP_UNLESS_REQUIRED("this platform does not minimise");
    // Recorded while minimised; the resize must leave it unchanged because no layout pass runs.
    const QRect barra = test_support::Control(w, "Barra_Botoes")->geometry();
    j.Redimensionar({1000, 760});
    EXPECT_EQ(test_support::Control(w, "Barra_Botoes")->geometry(), barra);
}
