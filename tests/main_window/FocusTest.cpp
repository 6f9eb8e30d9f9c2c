// The keyboard alone takes the user through every page and window: Tab and
// Shift+Tab move the focus on from every box (none keeps it), in the order
// the boxes stand on the page.
#include "tests/main_window/JanelaPrincipal.h"

#include "controls/Q_Shape/q_shape.h"
#include "controls/isButton/isbutton.h"
#include "foundation/Form_Mensagem/Form_Mensagem.h"
#include "foundation/Form_Setup/Form_Setup.h"
#include "library/Form_Adicionar_Pasta/Form_Adicionar_Pasta.h"
#include "library/Icons/TileViews.h"
#include "tests/support/EditorControls.h"
#include "tests/support/FocusWalk.h"

#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <functional>

using test_support::EditorControls;
using test_support::EditorOf;

using test_support::focusTraps;
using test_support::tabCycle;

namespace {

// The preferences written into the temporary program folder: English, the sidebar on the left, no
// update check and no full screen.
const QByteArray Preferencias = "[Preferences]\nLanguage=English\nPosition_Sidebar=Left\n"
                                "Check_For_Updates=0\n[Settings]\nFullScreen=False\n";

} // namespace

TEST(KeyboardFocus, TabLeavesEveryBoxOfEveryPageAndWindow)
{
    JanelaPrincipal j(Preferencias);
    Form_Principal &w = *j.janela;
    struct Pagina
    {
        const char *nome;
        std::function<void()> abrir;
    };
    // Each page is opened the way the user opens it: library and video by their labels, the editor
    // by New, and the club, preferences and about pages by clicking tabs 2, 3 and 4.
    const Pagina paginas[] = {
        {"library", [&] { w.Label_Biblioteca_Click(); }},
        {"editor", [&] { EditorOf(w).Botao_Novo_Click(); }},
        {"video", [&] { w.Label_Video_Click(); }},
        {"club", [&] { test_support::Click(test_support::Tab(w, 2)); }},
        {"preferences", [&] { test_support::Click(test_support::Tab(w, 3)); }},
        {"about", [&] { test_support::Click(test_support::Tab(w, 4)); }},
    };
    for (const Pagina &p : paginas) {
        p.abrir();
        // The events are processed so the page is laid out and its boxes are shown before the
        // focus is walked; the page name tells which page failed.
        QCoreApplication::processEvents();
        EXPECT_EQ(focusTraps(&w), QStringList()) << p.nome;
        // A page left in editing would carry over to the next one, so the edit is cancelled before
        // the next page opens.
        if (EditorOf(w).isEditing())
            EditorOf(w).Botao_Cancelar_Click();
    }

    // The program's own windows.
    Form_Mensagem pergunta;
    pergunta.setKind(QStringLiteral("Question"));
    pergunta.setMessage(QStringLiteral("Delete this film?"));
    // Its callback ignores the string it is given; only the window's focus is tested.
    Form_Setup setup([](const QString &) {});
    library::FilmDrops drops(test_support::CatalogueOf(w));
    Form_Adicionar_Pasta importacao(drops);
    for (FramedDialog *janela :
         std::initializer_list<FramedDialog *>{&pergunta, &setup, &importacao}) {
        janela->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(focusTraps(janela), QStringList()) << janela->metaObject()->className();
        // More than one tab stop is needed, so an empty list of traps cannot come from a window
        // that offers nothing to move to.
        EXPECT_GT(test_support::tabStops(janela).size(), 1) << janela->metaObject()->className();
        janela->hide();
    }
}

TEST(KeyboardFocus, EditorBoxesAreVisitedInTheirOrderOnThePage)
{
    JanelaPrincipal j(Preferencias);
    Form_Principal &w = *j.janela;
    EditorOf(w).Botao_Novo_Click();
    QCoreApplication::processEvents();
    const QStringList ordem = {
        "Text_Nome", "Text_Categoria",   "Text_Tipo", "Text_Actores",   "Text_Directorio",
        "Text_Capa", "Text_Observacoes", "Botao_Ok",  "Botao_Cancelar", "Botao_Tema"};
    EXPECT_EQ(tabCycle(EditorControls(w).Text_Nome), ordem);
    // The backward cycle starts at the same box and then visits the rest in reverse: Text_Nome,
    // Botao_Tema, Botao_Cancelar, and so on down to Text_Categoria.
    QStringList inversa{ordem.first()};
    for (qsizetype i = ordem.size() - 1; i > 0; --i)
        inversa << ordem[i];
    EXPECT_EQ(tabCycle(EditorControls(w).Text_Nome, false), inversa);

    // Tab in the comments goes on to OK and types nothing.
    EditorControls(w).Text_Observacoes->setPlainText(QStringLiteral("Seen twice"));
    EditorControls(w).Text_Observacoes->setFocus();
    QTest::keyClick(EditorControls(w).Text_Observacoes, Qt::Key_Tab);
    EXPECT_EQ(w.focusWidget(), test_support::Button(w, "Botao_Ok"));
    EXPECT_EQ(EditorControls(w).Text_Observacoes->toPlainText(), QStringLiteral("Seen twice"));
}

TEST(KeyboardFocus, PreferencesAndWindowsAreVisitedInTheirOrder)
{
    JanelaPrincipal j(Preferencias);
    Form_Principal &w = *j.janela;
    // Tab 3 opens the preferences page, as in the first test.
    test_support::Click(test_support::Tab(w, 3));
    QCoreApplication::processEvents();
    EXPECT_EQ(
        tabCycle(w.findChild<QLineEdit *>("Text_Lingua")),
        QStringList({"Text_Lingua", "Botao_Copia_Seguranca", "Botao_Reset", "Check_Actualizacoes",
                     "Opcao_Esquerda", "Botao_Aplicar", "Botao_Tema"}));

    Form_Mensagem pergunta;
    pergunta.setKind(QStringLiteral("Question"));
    pergunta.setMessage(QStringLiteral("Delete this film?"));
    pergunta.show();
    EXPECT_EQ(tabCycle(pergunta.Botao_Sim), QStringList({"Botao_Sim", "Botao_Nao"}));

    Form_Setup setup([](const QString &) {});
    setup.show();
    EXPECT_EQ(tabCycle(setup.Text_Lingua),
              QStringList({"Text_Lingua", "Botao_Ok", "Botao_Cancelar"}));

    library::FilmDrops drops(test_support::CatalogueOf(w));
    Form_Adicionar_Pasta importacao(drops);
    importacao.show();
    EXPECT_EQ(tabCycle(importacao.Text_Pesquisar_Musica),
              QStringList({"Text_Pesquisar_Musica", "Botao_Iniciar_Pesquisa"}));
}
