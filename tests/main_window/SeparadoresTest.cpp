// Tabs, pop-ups, chrome, skins and the Preferences page, driven through the
// real widgets.
#include "tests/main_window/JanelaPrincipal.h"

#include "controls/Q_Shape/q_shape.h"
#include "foundation/LanguageText.h"
#include "media/Club/ClubView.h"
#include "platform/Window/Colors.h"
#include "tests/support/EditorControls.h"
#include "tests/support/QuestionBoxes.h"
#include "tests/support/RequiredCases.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <gtest/gtest.h>

using test_support::EditorControls;
using test_support::EditorOf;

namespace {

const QByteArray Preferencias = "[Preferences]\nLanguage=English\nPosition_Sidebar=Left\n"
                                "Check_For_Updates=0\n[Settings]\nFullScreen=False\n";

void Clicar(QWidget *w, QPoint ponto = {})
{
    QTest::mouseClick(w, Qt::LeftButton, {}, ponto.isNull() ? QPoint(2, 2) : ponto);
}

// A mouse move with no button pressed, delivered to the widget.
void Mover(QWidget *w, QPoint ponto)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(ponto), w->mapToGlobal(QPointF(ponto)), Qt::NoButton,
                  Qt::NoButton, {});
    QCoreApplication::sendEvent(w, &e);
}

// Whether a pop-up was closed is read with isHidden: most stand on a page
// that the current tab hides, where isVisible is false whatever the click did.
std::array<QWidget *, 5> popUps(const Form_Principal &w)
{
    return {EditorControls(w).Combo_Categorias, EditorControls(w).Combo_Tipo,
            w.findChild<GridControl *>("Lista_Linguas"), test_support::Control(w, "Barra_Volume"),
            test_support::Control(w, "Frame_Tema")};
}

void openPopUps(const Form_Principal &w)
{
    for (QWidget *p : popUps(w))
        p->show();
}

} // namespace

TEST(Separadores, EachTabShowsItsOwnSet)
{
    JanelaPrincipal j(Preferencias);
    Form_Principal &w = *j.janela;
    const QStringList observados = {"Frame_Centro",       "Frame_Video",      "Frame_Loja",
                                    "Frame_Preferencias", "Frame_Sobre",      "Frame_Dados",
                                    "Botao_Novo",         "Botao_Ampliar",    "Botao_Aplicar",
                                    "Botao_Web",          "Botao_Ok",         "Barra_Pesquisa",
                                    "Barra_Progresso",    "Botao_Play",       "Botao_Pausa",
                                    "Frame_Estrelas",     "Botao_FullScreen", "Botao_Tema"};
    struct Caso
    {
        int separador;
        bool editando;
        bool a_tocar;
        QStringList visiveis;
    };
    const Caso casos[] = {
        {1,
         false,
         false,
         {"Frame_Video", "Botao_Ampliar", "Barra_Progresso", "Botao_Play", "Frame_Estrelas",
          "Botao_FullScreen", "Botao_Tema"}},
        {0,
         false,
         false,
         {"Frame_Centro", "Botao_Novo", "Barra_Pesquisa", "Botao_Play", "Frame_Estrelas",
          "Botao_Tema"}},
        {2, false, false, {"Frame_Loja", "Botao_Tema"}},
        {3, false, false, {"Frame_Preferencias", "Botao_Aplicar", "Botao_Tema"}},
        {4, false, false, {"Frame_Sobre", "Botao_Web", "Botao_Tema"}},
        {0, true, false, {"Frame_Dados", "Botao_Ok", "Botao_Tema"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << "tab " << c.separador << " editing " << c.editando
                                        << " playing " << c.a_tocar);
        EditorOf(w).setEditing(c.editando);
        Clicar(test_support::Tab(w, c.separador == 0 ? 4 : 0)); // leave the tab first
        Clicar(test_support::Tab(w, c.separador));
        for (const QString &nome : observados)
            EXPECT_EQ(j.Controlo(nome)->isVisible(), c.visiveis.contains(nome))
                << nome.toStdString();
        // Exactly one strip is selected: toolbar colour, black caption.
        for (int i = 0; i < 5; ++i) {
            const bool este = i == c.separador;
            EXPECT_EQ(backgroundColor(test_support::Tab(w, i)),
                      este ? QColor(0xF2, 0xF1, 0xEF) : QColor(0x19, 0x19, 0x19));
            EXPECT_EQ(textColor(test_support::TabCaption(w, i)),
                      este ? QColor(Qt::black) : QColor(Qt::white));
        }
    }
}

TEST(Separadores, ClickingTheSelectedTabOnlyClosesThePopUps)
{
    JanelaPrincipal j(Preferencias);
    Form_Principal &w = *j.janela;
    Clicar(test_support::Tab(w, 3));
    w.findChild<QWidget *>("Frame_Informacao")->show();
    openPopUps(w);
    // A click on the caption acts as a click on the strip.
    Clicar(test_support::TabCaption(w, 3));
    for (QWidget *p : popUps(w))
        EXPECT_TRUE(p->isHidden()) << p->objectName().toStdString();
    EXPECT_TRUE(w.findChild<QWidget *>("Frame_Informacao")->isVisible());
    EXPECT_TRUE(w.findChild<QWidget *>("Frame_Preferencias")->isVisible());
}

TEST(Separadores, BackgroundClicksCloseEveryPopUp)
{
    JanelaPrincipal j(Preferencias);
    Form_Principal &w = *j.janela;
    struct Alvo
    {
        int separador;
        QWidget *controlo;
    };
    auto *sobre = w.findChild<QPlainTextEdit *>("Text_About");
    const Alvo alvos[] = {
        {0, &w},
        {0, test_support::Control(w, "Barra_ControlBox")},
        {0, test_support::Control<QLabel>(w, "Label_Titulo")},
        {0, test_support::Control(w, "Barra_Menu")},
        {0, test_support::Control(w, "Barra_Botoes")},
        {0, test_support::Control(w, "Frame_Centro")},
        {0, test_support::NamedChild<QWidget>(w, "Text_Pesquisa")},
        {1, test_support::Control(w, "Frame_Video")},
        {2, test_support::Control(w, "Frame_Loja")},
        {3, w.findChild<QWidget *>("Frame_Preferencias")},
        {4, w.findChild<QWidget *>("Frame_Sobre")},
        {4, sobre->viewport()},
        {4, w.findChild<QLabel *>("Label_Frame_Sobre")},
    };
    for (const Alvo &a : alvos) {
        SCOPED_TRACE(a.controlo->objectName().toStdString());
        Clicar(test_support::Tab(w, a.separador));
        openPopUps(w);
        const QPoint ponto(a.controlo->width() / 2, a.controlo->height() - 2);
        Clicar(a.controlo, ponto);
        for (QWidget *p : popUps(w))
            EXPECT_TRUE(p->isHidden()) << p->objectName().toStdString();
        // A text box's viewport passes the click on to its box: the caret
        // goes where the click was.
        if (a.controlo == sobre->viewport()) {
            EXPECT_EQ(sobre->textCursor().position(), sobre->cursorForPosition(ponto).position());
        }
    }
}

namespace {

// A left-button drag inside a widget, as the pointer gives it.
void Arrastar(QWidget *w, QPoint de, QPoint para)
{
    QTest::mousePress(w, Qt::LeftButton, {}, de);
    QMouseEvent mover(QEvent::MouseMove, QPointF(para), w->mapToGlobal(QPointF(para)), Qt::NoButton,
                      Qt::LeftButton, {});
    QCoreApplication::sendEvent(w, &mover);
    QTest::mouseRelease(w, Qt::LeftButton, {}, para);
}

} // namespace

// The editor's Comments box and the About text take the mouse like any text
// box, and a click in them still closes the pop-ups.
TEST(Separadores, TextBoxesTakeTheMouseAndStillCloseThePopUps)
{
    JanelaPrincipal j(Preferencias);
    Form_Principal &w = *j.janela;

    // Comments: a click between two letters puts the caret there.
    EditorOf(w).setEditing(true);
    Clicar(test_support::Tab(w, 4));
    Clicar(test_support::Tab(w, 0));
    ASSERT_TRUE(EditorControls(w).Text_Observacoes->isVisible());
    EditorControls(w).Text_Observacoes->setFocus();
    QTest::keyClicks(EditorControls(w).Text_Observacoes, QStringLiteral("abcdefghij"));
    QTextCursor depois_de_ab(EditorControls(w).Text_Observacoes->document());
    depois_de_ab.setPosition(2);
    const QRect caret = EditorControls(w).Text_Observacoes->cursorRect(depois_de_ab);
    openPopUps(w);
    Clicar(EditorControls(w).Text_Observacoes->viewport(),
           QPoint(caret.left() + 1, caret.center().y()));
    for (QWidget *p : popUps(w))
        EXPECT_TRUE(p->isHidden()) << p->objectName().toStdString();
    QTest::keyClicks(EditorControls(w).Text_Observacoes, QStringLiteral("XYZ"));
    EXPECT_EQ(EditorControls(w).Text_Observacoes->toPlainText(), QStringLiteral("abXYZcdefghij"));
    EditorOf(w).setEditing(false);

    // About: a drag selects, Ctrl+C copies, a double click selects a word.
    Clicar(test_support::Tab(w, 4));
    QPlainTextEdit *sobre = w.findChild<QPlainTextEdit *>("Text_About");
    ASSERT_FALSE(sobre->toPlainText().isEmpty());
    QTextCursor inicio(sobre->document());
    const QRect primeira = sobre->cursorRect(inicio);
    QTextCursor fim_da_linha(sobre->document());
    fim_da_linha.movePosition(QTextCursor::EndOfLine);
    const QRect ultima = sobre->cursorRect(fim_da_linha);
    openPopUps(w);
    Arrastar(sobre->viewport(), {primeira.left() + 1, primeira.center().y()},
             {ultima.left(), ultima.center().y()});
    for (QWidget *p : popUps(w))
        EXPECT_TRUE(p->isHidden()) << p->objectName().toStdString();
    const QString linha = sobre->toPlainText().section(QLatin1Char('\n'), 0, 0);
    ASSERT_FALSE(linha.isEmpty());
    EXPECT_EQ(sobre->textCursor().selectedText(), linha);
    QApplication::clipboard()->clear();
    QTest::keyClick(sobre, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), linha);

    QTextCursor palavra(sobre->document());
    palavra.movePosition(QTextCursor::EndOfWord);
    const QString primeira_palavra = sobre->toPlainText().left(palavra.position());
    QTest::mouseDClick(sobre->viewport(), Qt::LeftButton, {},
                       {primeira.left() + 2, primeira.center().y()});
    EXPECT_EQ(sobre->textCursor().selectedText(), primeira_palavra);
}

TEST(Separadores, OpenersToggleTheirOwnPopUp)
{
    JanelaPrincipal j(Preferencias);
    Form_Principal &w = *j.janela;
    Clicar(test_support::Tab(w, 3));
    // The language arrow toggles its list and leaves the others alone.
    test_support::Control(w, "Barra_Volume")->show();
    Clicar(w.findChild<QLabel *>("Seta_Lingua"));
    EXPECT_TRUE(w.findChild<GridControl *>("Lista_Linguas")->isVisible());
    EXPECT_TRUE(test_support::Control(w, "Barra_Volume")->isVisible());
    Clicar(w.findChild<QLabel *>("Seta_Lingua"));
    EXPECT_FALSE(w.findChild<GridControl *>("Lista_Linguas")->isVisible());
    // The theme button closes the others and toggles its own.
    Clicar(w.findChild<QLabel *>("Seta_Lingua"));
    Clicar(test_support::Button(w, "Botao_Tema"));
    EXPECT_TRUE(test_support::Control(w, "Frame_Tema")->isVisible());
    EXPECT_FALSE(w.findChild<GridControl *>("Lista_Linguas")->isVisible());
    EXPECT_FALSE(test_support::Control(w, "Barra_Volume")->isVisible());
    Clicar(test_support::Button(w, "Botao_Tema"));
    EXPECT_FALSE(test_support::Control(w, "Frame_Tema")->isVisible());
    // The speaker toggles the volume pop-up.
    Clicar(test_support::Tab(w, 1));
    Clicar(test_support::Control(w, "Botao_Mudo"), {5, 5});
    EXPECT_TRUE(test_support::Control(w, "Barra_Volume")->isVisible());
    Clicar(test_support::Control(w, "Botao_Mudo"), {5, 5});
    EXPECT_FALSE(test_support::Control(w, "Barra_Volume")->isVisible());
}

// Only a click outside the volume pop-up closes it: its background, its
// number and its track keep it open.
TEST(Separadores, VolumePopUpStaysOpenWhenClickedInside)
{
    JanelaPrincipal j(Preferencias);
    Form_Principal &w = *j.janela;
    Clicar(test_support::Tab(w, 1));
    Clicar(test_support::Control(w, "Botao_Mudo"), {5, 5});
    ASSERT_TRUE(test_support::Control(w, "Barra_Volume")->isVisible());
    const struct
    {
        QWidget *alvo;
        QPoint ponto;
    } dentro[] = {
        {test_support::Control(w, "Barra_Volume"), {2, 2}},
        {test_support::Control(w, "Barra_Volume"),
         {2, test_support::Control(w, "Barra_Volume")->height() - 3}},
        {test_support::Control(w, "Label_Slide_Som"),
         test_support::Control(w, "Label_Slide_Som")->rect().center()},
        {test_support::Control(w, "Picture_Slide_Som"),
         {2, test_support::Control(w, "Picture_Slide_Som")->height() - 3}},
    };
    for (const auto &d : dentro) {
        SCOPED_TRACE(d.alvo->objectName().toStdString());
        Clicar(d.alvo, d.ponto);
        QTest::mouseDClick(d.alvo, Qt::LeftButton, {}, d.ponto);
        EXPECT_TRUE(test_support::Control(w, "Barra_Volume")->isVisible());
    }
    Clicar(test_support::Control(w, "Frame_Video"),
           test_support::Control(w, "Frame_Video")->rect().center());
    EXPECT_FALSE(test_support::Control(w, "Barra_Volume")->isVisible());
}

// A toolbar button hidden under the pointer (the editor swaps the toolbar)
// comes back without its hover look.
TEST(Separadores, ToolbarButtonsShownAgainAreNotHovered)
{
    JanelaPrincipal j(Preferencias);
    Form_Principal &w = *j.janela;
    Clicar(test_support::Tab(w, 0));
    controls::Q_Shape *novo = test_support::Button(w, "Botao_Novo");
    ASSERT_TRUE(novo->isVisible());
    const auto normal = novo->BackColorNormal();
    QEnterEvent entrar(QPointF(5, 5), QPointF(5, 5), QPointF(novo->mapToGlobal(QPoint(5, 5))));
    QCoreApplication::sendEvent(novo, &entrar);
    ASSERT_NE(novo->BackColorNormal(), normal);
    Clicar(novo, {5, 5}); // opens the editor, which hides the button
    ASSERT_TRUE(EditorOf(w).isVisible());
    EXPECT_FALSE(novo->isVisible());
    Clicar(test_support::Button(w, "Botao_Cancelar"), {5, 5});
    ASSERT_TRUE(novo->isVisible());
    EXPECT_EQ(novo->BackColorNormal(), normal);
}

TEST(Janela, MaximiseRestoreAndTitleBarDoubleClick)
{
    JanelaPrincipal j(Preferencias);
    Form_Principal &w = *j.janela;
    EXPECT_EQ(w.geometry().size(), QSize(793, 600));
    Clicar(test_support::Control(w, "Botao_Maximizar"), {3, 3});
    EXPECT_TRUE(test_support::Maximised(w));
    EXPECT_EQ(w.geometry(), test_support::WorkAreaOf(w));
    EXPECT_FALSE(w.isMaximized());
    EXPECT_EQ(Form_Skin::instance().Text_Tela_Cheia, "True");
    EXPECT_TRUE(test_support::Control(w, "Botao_Restaurar")->isVisible());
    EXPECT_FALSE(test_support::Control(w, "Botao_Maximizar")->isVisible());
    EXPECT_EQ(test_support::Control(w, "Botao_Restaurar")->pos(),
              test_support::Control(w, "Botao_Maximizar")->pos());
    // No saved geometry: 11900 by 9000 twips, centred on the screen.
    QTest::mouseDClick(test_support::Control(w, "Barra_ControlBox"), Qt::LeftButton, {}, {300, 40});
    EXPECT_FALSE(test_support::Maximised(w));
    EXPECT_EQ(w.size(), QSize(793, 600));
    EXPECT_EQ(Form_Skin::instance().Text_Tela_Cheia, "False");
    QTest::mouseDClick(test_support::Control<QLabel>(w, "Label_Titulo"), Qt::LeftButton, {},
                       {2, 2});
    EXPECT_TRUE(test_support::Maximised(w));
}

// The tabs and the view icons stand on the title bar but keep their mouse
// to themselves: a double click on them does not maximise the window and a
// drag from them does not move it, as they do from the bar.
TEST(Janela, TabsAndViewIconsKeepTheTitleBarsDragAndDoubleClick)
{
    JanelaPrincipal j(Preferencias);
    Form_Principal &w = *j.janela;
    const QPoint antes = w.pos();
    for (QWidget *controlo :
         {test_support::Tab(w, 3), static_cast<QWidget *>(test_support::TabCaption(w, 4)),
          static_cast<QWidget *>(test_support::ViewIcon(w, 2))}) {
        SCOPED_TRACE(controlo->objectName().toStdString());
        const QPoint meio = controlo->rect().center();
        QTest::mouseDClick(controlo, Qt::LeftButton, {}, meio);
        EXPECT_FALSE(test_support::Maximised(w));
        QCursor::setPos(controlo->mapToGlobal(meio));
        QTest::mousePress(controlo, Qt::LeftButton, {}, meio);
        QCursor::setPos(controlo->mapToGlobal(meio + QPoint(10, 5)));
        QMouseEvent mover(QEvent::MouseMove, QPointF(meio + QPoint(10, 5)),
                          controlo->mapToGlobal(QPointF(meio + QPoint(10, 5))), Qt::NoButton,
                          Qt::LeftButton, {});
        QCoreApplication::sendEvent(controlo, &mover);
        QTest::mouseRelease(controlo, Qt::LeftButton, {}, meio + QPoint(10, 5));
        QCoreApplication::processEvents();
        EXPECT_EQ(w.pos(), antes);
    }
    // The bar itself, for contrast: its double click maximises.
    QTest::mouseDClick(test_support::Control(w, "Barra_ControlBox"), Qt::LeftButton, {}, {300, 40});
    EXPECT_TRUE(test_support::Maximised(w));
}

TEST(Janela, DragAndGripFollowTheMaximisedState)
{
    JanelaPrincipal j(Preferencias);
    Form_Principal &w = *j.janela;
    const auto arrastar = [&](QWidget *alvo, QPoint de, QPoint para) {
        QCursor::setPos(alvo->mapToGlobal(de));
        QTest::mousePress(alvo, Qt::LeftButton, {}, de);
        QCursor::setPos(alvo->mapToGlobal(para));
        QMouseEvent mover(QEvent::MouseMove, QPointF(para), alvo->mapToGlobal(QPointF(para)),
                          Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(alvo, &mover);
        QTest::mouseRelease(alvo, Qt::LeftButton, {}, para);
        QCoreApplication::processEvents();
    };
    const QPoint antes = w.pos();
    arrastar(test_support::Control(w, "Barra_ControlBox"), {300, 40}, {310, 45});
    if (QCursor::pos() !=
            test_support::Control(w, "Barra_ControlBox")->mapToGlobal(QPoint(310, 45)) +
                QPoint(0, 0) &&
        w.pos() == antes)
        QUORLEN_SKIP_UNLESS_REQUIRED("this platform does not move the cursor");
    EXPECT_EQ(w.pos(), antes + QPoint(10, 5));
    // The drag recorded the new place.
    EXPECT_EQ(Form_Skin::instance().Label_Left, QString::number((antes.x() + 10) * 15));

    // A grip resize to below the minimum ends at the minimum and is recorded.
    w.resize(900, 700);
    QCoreApplication::processEvents();
    const QPoint pega(3, 3);
    arrastar(test_support::Control(w, "Botao_Redimensionar"), pega, pega - QPoint(300, 250));
    EXPECT_EQ(w.size(), QSize(793, 600));
    EXPECT_EQ(Form_Skin::instance().Label_Height, "9000");
    EXPECT_EQ(Form_Skin::instance().Label_Width, "11895"); // 793 pixels

    // Maximised: no drag, no grip, geometry not recorded.
    test_support::Click(test_support::Control(w, "Botao_Maximizar"));
    const QRect maximo = w.geometry();
    arrastar(test_support::Control(w, "Barra_ControlBox"), {300, 40}, {360, 80});
    arrastar(test_support::Control(w, "Botao_Redimensionar"), pega, pega - QPoint(100, 100));
    EXPECT_EQ(w.geometry(), maximo);
    EXPECT_EQ(Form_Skin::instance().Label_Height, "9000");
    test_support::Click(test_support::Control(w, "Botao_Restaurar"));
    EXPECT_EQ(w.pos(), antes + QPoint(10, 5));
}

TEST(Skins, ChoosingASkinWritesItAndRecoloursEveryAccent)
{
    JanelaPrincipal j(Preferencias);
    Form_Principal &w = *j.janela;
    struct Caso
    {
        const char *alvo;
        QString palavra;
        QColor acento;
    };
    const Caso casos[] = {
        {"Pic_Frame_Tema(1)", "Blue", QColor(0x00, 0xB0, 0xDF)},
        {"Label_Frame_Tema(2)", "Green", QColor(0x5B, 0xDD, 0x15)},
        {"Pic_Frame_Tema(3)", "Orange", QColor(0xFF, 0x80, 0x00)},
        {"Label_Frame_Tema(0)", "Pink", QColor(0xED, 0x14, 0x49)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.palavra.toStdString());
        Clicar(test_support::Button(w, "Botao_Tema"));
        Clicar(test_support::Control(w, c.alvo), {3, 3});
        EXPECT_FALSE(test_support::Control(w, "Frame_Tema")->isVisible());
        EXPECT_EQ(j.Preferencia("Settings", "Skin"), c.palavra);
        EXPECT_EQ(test_support::AccentOf(w), c.acento);
        for (QWidget *x :
             {test_support::Control(w, "Slide"), test_support::Control(w, "Image_Progresso"),
              test_support::Control(w, "Fundo_Percentagem_Som"),
              test_support::Control(*test_support::Control(w, "Frame_Icons"), "Contorno_Icon"),
              test_support::Control(w, "Frame_Galeria")
                  ->findChildren<QWidget *>("Contorno_Cover_Art")
                  .at(3)})
            EXPECT_EQ(backgroundColor(x), c.acento) << x->objectName().toStdString();
        EXPECT_EQ(test_support::ClubOf(w).headerColor(0), c.acento);
        // A grid that loses the focus keeps the accent.
        for (GridControl *g : {test_support::ListOf(w), w.findChild<GridControl *>("Lista_Linguas"),
                               EditorControls(w).Combo_Tipo})
            EXPECT_EQ(g->palette().color(QPalette::Inactive, QPalette::Highlight), c.acento);
        EXPECT_EQ(test_support::ListOf(w)->cells().BackColorSel(), platform::fromQColor(c.acento));
    }
    // A word that is none of the four keeps the accent.
    w.Aplicar_Skin("pink");
    EXPECT_EQ(test_support::AccentOf(w), QColor(0xED, 0x14, 0x49));
}

TEST(Preferencias, ApplyWritesTheThreeChoicesAndConfirmsOnlyWhatWasWritten)
{
    JanelaPrincipal j(Preferencias);
    Form_Principal &w = *j.janela;
    Clicar(test_support::Tab(w, 3));
    // The pictures toggle the choices; the bar moves only on Apply.
    Clicar(w.findChild<QLabel *>("Pic_Direita"), {3, 3});
    Clicar(w.findChild<QLabel *>("Pic_Actualizacoes"), {3, 3});
    EXPECT_EQ(w.findChild<QLabel *>("Label_Posicionamento")->text(), "Right");
    EXPECT_EQ(w.findChild<QCheckBox *>("Check_Actualizacoes")->checkState(), Qt::Checked);
    EXPECT_EQ(j.Preferencia("Preferences", "Position_Sidebar"), "Left");
    Clicar(test_support::Button(w, "Botao_Aplicar"));
    EXPECT_EQ(j.Preferencia("Preferences", "Position_Sidebar"), "Right");
    EXPECT_EQ(j.Preferencia("Preferences", "Check_For_Updates"), "1");
    EXPECT_EQ(j.Preferencia("Preferences", "Language"), "English");
    EXPECT_TRUE(w.findChild<QWidget *>("Frame_Informacao")->isVisible());
    EXPECT_EQ(test_support::Control(w, "Frame_Centro")->x(), 11);
    EXPECT_EQ(test_support::NamedChild<QWidget>(w, "Barra_Lateral")->x(),
              test_support::Control(w, "Frame_Centro")->geometry().right() + 1 + 10);
    Clicar(w.findChild<QLabel *>("Close_Informacao"), {2, 2});
    EXPECT_FALSE(w.findChild<QWidget *>("Frame_Informacao")->isVisible());

    // A preferences file that cannot be written: no confirmation.
    Module_Geral::Caminho_Preferencias = j.pasta.file("Missing/Properties.ini");
    Clicar(test_support::Button(w, "Botao_Aplicar"));
    EXPECT_FALSE(w.findChild<QWidget *>("Frame_Informacao")->isVisible());
}

TEST(Preferencias, UpdateBoxClicksToggleAndNeverGiveTheDimmedState)
{
    // The dimmed state comes only from a stored 2; a user's click from it
    // unticks, as a click on the picture does.
    const struct
    {
        const char *guardado;
        Qt::CheckState depois;
        const char *escrito;
    } casos[] = {{"0", Qt::Checked, "1"}, {"1", Qt::Unchecked, "0"}, {"2", Qt::Unchecked, "0"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.guardado);
        JanelaPrincipal j("[Preferences]\nLanguage=English\nCheck_For_Updates=" +
                          QByteArray(c.guardado) + "\n[Settings]\nFullScreen=False\n");
        Form_Principal &w = *j.janela;
        Clicar(test_support::Tab(w, 3));
        QCheckBox *caixa = w.findChild<QCheckBox *>("Check_Actualizacoes");
        // On the caption, to the right of the picture over the square.
        Clicar(caixa, {caixa->width() - 3, caixa->height() / 2});
        EXPECT_EQ(caixa->checkState(), c.depois);
        EXPECT_EQ(w.findChild<QLabel *>("Pic_Actualizacoes")->pixmap().cacheKey(),
                  Form_Skin::instance()
                      .picture(c.depois == Qt::Checked ? "Check_Over" : "Check_Normal")
                      .cacheKey());
        Clicar(test_support::Button(w, "Botao_Aplicar"));
        EXPECT_EQ(j.Preferencia("Preferences", "Check_For_Updates"), c.escrito);
        // A second click goes back, still without the dimmed state.
        Clicar(caixa, {caixa->width() - 3, caixa->height() / 2});
        EXPECT_EQ(caixa->checkState(), c.depois == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

TEST(Preferencias, PickingALanguageReloadsTheTextsWithoutSavingIt)
{
    JanelaPrincipal j(Preferencias);
    Form_Principal &w = *j.janela;
    Clicar(test_support::Tab(w, 3));
    Clicar(w.findChild<QLabel *>("Seta_Lingua"));
    ASSERT_TRUE(w.findChild<GridControl *>("Lista_Linguas")->isVisible());
    const QRect celula = w.findChild<GridControl *>("Lista_Linguas")->cellRect(2, 1);
    ASSERT_FALSE(celula.isEmpty());
    QTest::mouseClick(w.findChild<GridControl *>("Lista_Linguas")->viewport(), Qt::LeftButton, {},
                      celula.center());
    EXPECT_FALSE(w.findChild<GridControl *>("Lista_Linguas")->isVisible());
    const QString portugues = j.pasta.file(QString::fromUtf8("Languages/Português.lng"));
    EXPECT_EQ(w.findChild<QLineEdit *>("Text_Lingua")->text(), QString::fromUtf8("Português"));
    EXPECT_EQ(test_support::TabCaption(w, 0)->text(),
              languageText(Lng::Main::Tab_Library, portugues));
    EXPECT_EQ(test_support::Button(w, "Botao_Tema")->Caption(),
              languageText(Lng::Main::Button_Visual_Style, portugues));
    const QString sobre = w.findChild<QPlainTextEdit *>("Text_About")->toPlainText();
    EXPECT_TRUE(sobre.startsWith("Quorlen\r\n") || sobre.startsWith("Quorlen\n"));
    EXPECT_EQ(j.Preferencia("Preferences", "Language"), "English");
}

TEST(Preferencias, LanguageListFollowsTheMouseOverLanguageRowsOnly)
{
    JanelaPrincipal j(Preferencias);
    Form_Principal &w = *j.janela;
    Clicar(test_support::Tab(w, 3));
    Clicar(w.findChild<QLabel *>("Seta_Lingua"));
    auto *lista = w.findChild<GridControl *>("Lista_Linguas");
    platform::FlexGrid &g = lista->cells();
    ASSERT_EQ(g.Row(), 1);
    QTest::mouseMove(lista->viewport(), lista->cellRect(2, 1).center());
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.ColSel(), g.Cols() - 1);
    // The same language picked twice gives the same texts, never appended.
    // The list's click, as the page hears it.
    Q_EMIT g.Click();
    const auto *sobre = w.findChild<QPlainTextEdit *>("Text_About");
    const QString about = sobre->toPlainText();
    w.Carregar_Idioma();
    EXPECT_EQ(sobre->toPlainText(), about);
}

TEST(Editor, ArrowsToggleTheirListAndCloseTheOther)
{
    JanelaPrincipal j(Preferencias);
    Form_Principal &w = *j.janela;
    EditorOf(w).setEditing(true);
    Clicar(test_support::Tab(w, 1));
    Clicar(test_support::Tab(w, 0));
    ASSERT_TRUE(EditorOf(w).isVisible());
    Clicar(EditorControls(w).Seta_Categoria);
    EXPECT_TRUE(EditorControls(w).Combo_Categorias->isVisible());
    Clicar(EditorControls(w).Seta_Tipo);
    EXPECT_TRUE(EditorControls(w).Combo_Tipo->isVisible());
    EXPECT_FALSE(EditorControls(w).Combo_Categorias->isVisible());
    Clicar(EditorControls(w).Seta_Tipo);
    EXPECT_FALSE(EditorControls(w).Combo_Tipo->isVisible());
    // A click in an editor box closes an open list.
    Clicar(EditorControls(w).Seta_Categoria);
    Clicar(EditorControls(w).Text_Nome);
    EXPECT_FALSE(EditorControls(w).Combo_Categorias->isVisible());
}

TEST(Separadores, ClubTabOpensItsHomeOnceAndBringsBackAnOpenWebView)
{
    JanelaPrincipal j(Preferencias);
    Form_Principal &w = *j.janela;
    EXPECT_FALSE(test_support::ClubOf(w).Loja_Carregada());
    Clicar(test_support::Tab(w, 2));
    EXPECT_TRUE(test_support::ClubOf(w).Loja_Carregada());
    EXPECT_FALSE(test_support::Button(w, "Botao_Stream(0)")->isVisible());
    // A web view left open is shown again with its two buttons and title.
    test_support::Control(w, "WebBrowser1")->show();
    Clicar(test_support::Tab(w, 4));
    EXPECT_FALSE(test_support::Control(w, "Frame_Loja")->isVisible());
    Clicar(test_support::Tab(w, 2));
    for (QWidget *x :
         {static_cast<QWidget *>(test_support::Button(w, "Botao_Stream(0)")),
          static_cast<QWidget *>(test_support::Button(w, "Botao_Stream(1)")),
          test_support::Control(w, "Label_Video_Stream"), test_support::Control(w, "WebBrowser1")})
        EXPECT_TRUE(x->isVisible()) << x->objectName().toStdString();
    // The web view's buttons stand where the library's first buttons do.
    EXPECT_EQ(test_support::Button(w, "Botao_Stream(0)")->pos(),
              test_support::Button(w, "Botao_Adicionar_Pasta")->pos());
}

TEST(Separadores, FullScreenStripHoverIsResetByTheAreasAround)
{
    JanelaPrincipal j(Preferencias);
    Form_Principal &w = *j.janela;
    const QColor repouso(0x40, 0x40, 0x40);
    Clicar(test_support::Tab(w, 1));
    w.Repor_Imagens();
    for (QWidget *area :
         {test_support::Control(w, "Frame_Video"), test_support::Control(w, "Barra_Botoes"),
          test_support::Control(w, "Barra_Menu"),
          static_cast<QWidget *>(test_support::ListOf(w)->viewport())}) {
        SCOPED_TRACE(area->objectName().toStdString());
        Mover(test_support::Control(w, "Botao_FullScreen"), {20, 2});
        EXPECT_EQ(backgroundColor(test_support::Control(w, "Botao_FullScreen")),
                  test_support::AccentOf(w));
        if (area == test_support::ListOf(w)->viewport())
            Clicar(test_support::Tab(w, 0));
        Mover(area, {area->width() / 2, area->height() / 2});
        EXPECT_EQ(backgroundColor(test_support::Control(w, "Botao_FullScreen")), repouso);
        Clicar(test_support::Tab(w, 1));
    }
}

// The free space between the library's parts is the window's background: a
// click there closes the pop-ups and a move resets the full-screen strip's
// hover, as the pointer delivers them (through the window, to whatever
// stands under that point).
TEST(Separadores, FreeSpaceBetweenTheLibraryPartsIsTheWindowsBackground)
{
    JanelaPrincipal j(Preferencias);
    Form_Principal &w = *j.janela;
    QWidget *barra = test_support::NamedChild<QWidget>(w, "Barra_Lateral");
    QWidget *centro = test_support::Control(w, "Frame_Centro");
    // Between the category bar and the film list, at a third and at two
    // thirds of the bar's height (the pointer drops a move to where it
    // already is).
    const QPoint livre[2] = {barra->mapTo(&w, QPoint(barra->width() + 5, barra->height() / 3)),
                             barra->mapTo(&w, QPoint(barra->width() + 5, barra->height() * 2 / 3))};
    for (const QPoint &p : livre)
        ASSERT_FALSE(QRect(centro->mapTo(&w, QPoint()), centro->size()).contains(p));

    openPopUps(w);
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, livre[0]);
    for (QWidget *p : popUps(w))
        EXPECT_TRUE(p->isHidden()) << p->objectName().toStdString();

    Clicar(test_support::Tab(w, 1));
    Mover(test_support::Control(w, "Botao_FullScreen"), {20, 2});
    ASSERT_EQ(backgroundColor(test_support::Control(w, "Botao_FullScreen")),
              test_support::AccentOf(w));
    Clicar(test_support::Tab(w, 0));
    QTest::mouseMove(w.windowHandle(), livre[1]);
    EXPECT_EQ(backgroundColor(test_support::Control(w, "Botao_FullScreen")),
              QColor(0x40, 0x40, 0x40));
}

namespace {

// The point of the window nearest the middle of `control` where the pointer
// reaches `control` itself (the others stand in front of it elsewhere).
std::optional<QPoint> pointOn(const QWidget &window, const QWidget *control)
{
    std::optional<QPoint> best;
    const QPoint middle = control->rect().center();
    const int sx = qMax(1, control->width() / 24), sy = qMax(1, control->height() / 24);
    for (int y = 0; y < control->height(); y += sy)
        for (int x = 0; x < control->width(); x += sx) {
            const QPoint p = control->mapTo(&window, QPoint(x, y));
            const QPoint local(x, y);
            if (window.childAt(p) == control &&
                (!best || (local - middle).manhattanLength() <
                              (control->mapFrom(&window, *best) - middle).manhattanLength()))
                best = p;
        }
    return best;
}

} // namespace

// Which pop-ups a pointer click closes, control by control: nearly every
// click in the window closes all five, as a drop-down closes when the user
// clicks elsewhere; the openers toggle their own and leave the others; a
// pop-up's own rows, the scroll bars, the window's buttons and a few
// controls with a job of their own leave them open. Per pop-up, in the
// order of popUps: 'x' closed, 'o' open, '-' not checked (the pop-up covers
// the control).
TEST(Separadores, PointerClicksCloseThePopUpsSaveOnTheirOwnControls)
{
    struct Caso
    {
        const char *estado;
        const char *controlo;
        const char *fechados;
    };
    const Caso casos[] = {
        {"library", "Label_Titulo", "xxxxx"},
        {"library", "Label_Faixa", "xxxxx"},
        {"library", "Label_Biblioteca", "xxxxx"},
        {"library", "Linha_Barra_Menu", "xxxxx"},
        {"library", "Barra_Botoes", "xxxxx"},
        {"library", "Botao_Redimensionar", "xxxxx"},
        {"library", "Image_Star(2)", "xxxxx"},
        {"library", "Linha_Lateral_Esquerda", "xxxxx"},
        {"library", "Botao_Tema", "xxxxx"},
        {"library", "Botao_Recentes:shown", "xxxxx"},
        {"library", "Botao_Mudo", "oooxo"},
        {"library", "Botao_Minimizar", "ooooo"},
        {"library", "Botao_Maximizar", "ooooo"},
        {"library", "Lista_Categorias:scroll", "ooooo"},
        {"library", "Lista_Filmes:scroll", "ooooo"},
        {"icons", "Frame_Icons", "xxxxx"},
        {"gallery", "Scroll_Frame_Galeria", "ooooo"},
        {"editing", "Frame_Dados", "xxxxx"},
        {"editing", "Label_Nome", "xxxxx"},
        {"editing", "Text_Nome", "xxxxx"},
        {"editing", "Label_Tipo", "-xxxx"},
        {"editing", "Text_Capa", "ooooo"},
        {"editing", "Seta_Categoria", "xxooo"},
        {"editing", "Seta_Tipo", "-xooo"},
        {"editing", "Estrela3", "--ooo"},
        {"video", "Frame_Video", "xxxxx"},
        {"video", "Tempo_Estimado", "xxxxx"},
        {"video", "Botao_FullScreen", "ooooo"},
        {"video", "Barra_Volume", "ooooo"},
        {"video", "Label_Slide_Som", "ooooo"},
        {"club", "Label_Cabecalho_Loja_0", "xxxxx"},
        {"club", "Frame_Categorias", "xxxxx"},
        {"club", "Scroll_Frame_Categorias", "ooooo"},
        {"preferences", "Label_Idioma_Programa", "xxxxx"},
        {"preferences", "Text_Localizacao_BD", "xxxxx"},
        {"preferences", "Text_Lingua", "ooxoo"},
        {"preferences", "Seta_Lingua", "ooxoo"},
        {"preferences", "Lista_Linguas:rows", "ooxoo"},
        {"preferences", "Lista_Linguas:scroll", "ooooo"},
        {"preferences", "Check_Actualizacoes", "ooooo"},
        {"preferences", "Pic_Actualizacoes", "ooooo"},
        {"preferences", "Opcao_Esquerda", "ooooo"},
        {"preferences", "Pic_Direita", "ooooo"},
        {"preferences", "Botao_Copia_Seguranca", "ooooo"},
        {"preferences", "Botao_Reset", "ooooo"},
        {"preferences", "Label_Informacao", "xxxxx"},
        {"preferences", "Frame_Tema", "xxxxx"},
        {"preferences", "Label_Frame_Tema(1)", "xxxxx"},
        {"about", "Label_Frame_Sobre", "xxxxx"},
        {"about", "Text_About:scroll", "ooooo"},
    };
    QFile catalogo(
        QStringLiteral(QUORLEN_SOURCE_DIR "/tests/library/catalogue/data/older_library.ini"));
    ASSERT_TRUE(catalogo.open(QIODevice::ReadOnly));
    const QByteArray filmes = catalogo.readAll();
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.estado << " " << c.controlo);
        JanelaPrincipal j(Preferencias);
        j.pasta.write("Data/Library.ini", filmes);
        j.Iniciar();
        // Clear-all's question is answered No.
        test_support::QuestionBoxes perguntas{j.mensagens};
        Form_Principal &w = *j.janela;
        const QString estado = QLatin1String(c.estado);
        if (estado == "editing") {
            EditorOf(w).setEditing(true);
            Clicar(test_support::Tab(w, 4));
        }
        const QStringList separadores = {"library", "video", "club", "preferences", "about"};
        Clicar(test_support::Tab(w, qMax(0, separadores.indexOf(estado))));
        if (estado == "icons" || estado == "gallery")
            Clicar(test_support::ViewIcon(w, estado == "icons" ? 1 : 2));
        if (estado == "preferences")
            w.findChild<QWidget *>("Frame_Informacao")->show();
        openPopUps(w);
        for (QWidget *p : popUps(w))
            p->raise();
        const QString nome = QString::fromLatin1(c.controlo).section(':', 0, 0);
        const QString parte = QString::fromLatin1(c.controlo).section(':', 1);
        QWidget *controlo = j.Controlo(nome);
        ASSERT_TRUE(controlo);
        // The club's toolbar buttons are never shown; shown, a click on
        // them still only closes the pop-ups.
        if (parte == "shown") {
            controlo->show();
            controlo->raise();
        }
        if (auto *area = qobject_cast<QAbstractScrollArea *>(controlo); area && !parte.isEmpty())
            controlo = parte == "rows" ? area->viewport()
                       : area->verticalScrollBar()->isVisible()
                           ? static_cast<QWidget *>(area->verticalScrollBar())
                           : area->horizontalScrollBar();
        ASSERT_TRUE(controlo->isVisible());
        // A pop-up over the control is left out of the check.
        QString esperado = QLatin1String(c.fechados);
        for (int k = 0; k < 5; ++k)
            if (esperado[k] == '-')
                popUps(w)[k]->hide();
        const std::optional<QPoint> ponto = pointOn(w, controlo);
        ASSERT_TRUE(ponto) << "covered";
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, *ponto);
        QString fechados;
        for (int k = 0; k < 5; ++k)
            fechados += esperado[k] == '-' ? '-' : popUps(w)[k]->isHidden() ? 'x' : 'o';
        EXPECT_EQ(fechados, esperado);
    }
}

// Which areas put the full-screen strip back to its resting grey when the
// pointer moves over them, as a pointer delivers the move: the window's
// background, the bars, the panes, the pages, the lists' rows, the search
// box and three of the tabs do; the buttons, captions, text boxes and the
// other controls keep the strip lit (a skin change lights it too).
TEST(Separadores, PointerMovesOverTheBackgroundAreasResetTheFullScreenStrip)
{
    struct Caso
    {
        const char *estado;
        const char *controlo;
        bool repoe;
    };
    const Caso casos[] = {
        {"library", "libraryPage", true},
        {"library", "Barra_ControlBox", true},
        {"library", "Label_Titulo", true},
        {"library", "Label_Faixa", false},
        {"library", "Separador_Biblioteca", true},
        {"library", "Separador_Video", true},
        {"library", "Separador_Loja", false},
        {"library", "Separador_Preferencias", true},
        {"library", "Separador_Sobre", false},
        {"library", "Label_Biblioteca", false},
        {"library", "Icon_Visao(1)", false},
        {"library", "Barra_Menu", true},
        {"library", "Linha_Barra_Menu", false},
        {"library", "Botao_Novo", false},
        {"library", "Botao_Tema", false},
        {"library", "Barra_Botoes", true},
        {"library", "Botao_Play", false},
        {"library", "Image_Star(1)", false},
        {"library", "Botao_Redimensionar", false},
        {"library", "Linha_Lateral_Esquerda", false},
        {"library", "Barra_Lateral", true},
        {"library", "Lista_Categorias:rows", true},
        {"library", "Frame_Centro", true},
        {"library", "Lista_Filmes:rows", true},
        {"library", "Lista_Filmes", false},
        {"library", "Text_Pesquisa", true},
        {"library", "Image_Lupa", false},
        {"library", "Imagem_Capa", false},
        {"icons", "Frame_Icons", false},
        {"editing", "Frame_Dados", true},
        {"editing", "Label_Nome", false},
        {"editing", "Text_Nome", false},
        {"editing", "Estrela1", false},
        {"video", "Frame_Video", true},
        {"video", "Barra_Progresso", false},
        {"video", "Tempo_Estimado", false},
        {"video", "Botao_Ampliar", false},
        {"video", "Botao_FullScreen", false},
        {"club", "Label_Home", false},
        {"preferences", "Frame_Preferencias", true},
        {"preferences", "Check_Actualizacoes", true},
        {"preferences", "Opcao_Esquerda", true},
        {"preferences", "Label_Idioma_Programa", false},
        {"preferences", "Text_Lingua", false},
        {"preferences", "Pic_Esquerda", false},
        {"about", "Frame_Sobre", true},
        {"about", "Label_Frame_Sobre", false},
        {"about", "Text_About:rows", false},
        {"about", "Botao_Web", false},
    };
    const QColor repouso(0x40, 0x40, 0x40);
    QFile catalogo(
        QStringLiteral(QUORLEN_SOURCE_DIR "/tests/library/catalogue/data/older_library.ini"));
    ASSERT_TRUE(catalogo.open(QIODevice::ReadOnly));
    JanelaPrincipal j(Preferencias);
    j.pasta.write("Data/Library.ini", catalogo.readAll());
    j.Iniciar();
    Form_Principal &w = *j.janela;
    QWidget *faixa = test_support::Control(w, "Botao_FullScreen");
    const QStringList separadores = {"library", "video", "club", "preferences", "about"};
    QString estado_actual;
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.estado << " " << c.controlo);
        const QString estado = QLatin1String(c.estado);
        if (estado != estado_actual) {
            EditorOf(w).setEditing(estado == "editing");
            Clicar(test_support::Tab(w, 4));
            Clicar(test_support::Tab(w, qMax(0, separadores.indexOf(estado))));
            Clicar(test_support::ViewIcon(w, estado == "icons" ? 1 : 0));
            estado_actual = estado;
        }
        const QString nome = QString::fromLatin1(c.controlo).section(':', 0, 0);
        QWidget *controlo = j.Controlo(nome);
        ASSERT_TRUE(controlo);
        if (auto *area = qobject_cast<QAbstractScrollArea *>(controlo);
            area && QString::fromLatin1(c.controlo).endsWith(":rows"))
            controlo = area->viewport();
        ASSERT_TRUE(controlo->isVisible());
        const std::optional<QPoint> ponto = pointOn(w, controlo);
        ASSERT_TRUE(ponto) << "covered";
        // The pointer drops a move to where it already is: it moves between
        // two points of the control, the strip lit before the second (lit as
        // the pointer over it lights it, wherever the pointer is then).
        QPoint outro = *ponto;
        for (const QPoint passo : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
            if (w.childAt(*ponto + passo) == controlo) {
                outro = *ponto + passo;
                break;
            }
        ASSERT_NE(outro, *ponto);
        QTest::mouseMove(w.windowHandle(), outro);
        Mover(faixa, {20, 2});
        ASSERT_NE(backgroundColor(faixa), repouso);
        QTest::mouseMove(w.windowHandle(), *ponto);
        EXPECT_EQ(backgroundColor(faixa) == repouso, c.repoe);
    }
}
