// Wiring of the window's event handlers: tabs, toolbar, pop-ups, the
// Preferences and About pages, and the background areas whose only job is to
// close the pop-ups (click) or reset the hover colour (mouse move).
#include "main_window/Form_Principal.h"
#include "main_window/Pages/AboutPage.h"

#include "controls/Q_Image/q_image.h"
#include "foundation/Form_Skin/Form_Skin.h"
#include "foundation/Module_Geral.h"

void Form_Principal::connectEvents()
{
    connectWindowEvents();
    connectPageEvents();
}

void Form_Principal::connectPageEvents()
{
    // Tabs: a click anywhere on a strip acts as a click on its caption.
    const std::array<void (Form_Principal::*)(), 5> separadores = {
        &Form_Principal::Label_Biblioteca_Click, &Form_Principal::Label_Video_Click,
        &Form_Principal::Label_Loja_Click, &Form_Principal::Label_Preferencias_Click,
        &Form_Principal::Label_Sobre_Click};
    for (int i = 0; i < 5; ++i) {
        const auto fn = separadores[i];
        onMouse(Separadores[i], MouseEvent::Clicked, [this, fn] { (this->*fn)(); });
        if (i == 0 || i == 1 || i == 3)
            onMouse(Separadores[i], MouseEvent::Moved, [this] { Repor_Imagens(); });
    }
    for (int i = 0; i < 3; ++i) {
        onMouse(Icon_Visao[i], MouseEvent::Clicked, [this, i] { Icon_Visao_Click(i); });
        // Pressed look: down while held; on release it stays down only for
        // the current view (a release outside the icon switches nothing).
        onMouse(Icon_Visao[i], MouseEvent::Pressed, [this, i] {
            Icon_Visao[i]->setPixmap(
                Form_Skin::instance().picture(QStringLiteral("Icon_Visao_Down(%1)").arg(i)));
        });
        onMouse(Icon_Visao[i], MouseEvent::Released, [this, i] {
            const bool actual = Form_Skin::instance().Text_Visualizacao == QString::number(i);
            Icon_Visao[i]->setPixmap(Form_Skin::instance().picture(
                QString::fromLatin1(actual ? "Icon_Visao_Down(%1)" : "Icon_Visao_Normal(%1)")
                    .arg(i)));
        });
    }

    // Theme.
    connect(Botao_Tema, &controls::Q_Shape::Click, this, [this] { Botao_Tema_Click(); });
    for (int i = 0; i < 4; ++i) {
        onMouse(Pic_Frame_Tema[i], MouseEvent::Clicked, [this, i] { Pic_Frame_Tema_Click(i); });
        onMouse(Label_Frame_Tema[i], MouseEvent::Clicked, [this, i] { Pic_Frame_Tema_Click(i); });
    }

    // The editor's arrows and page are wired by the editor.
    // The player bar's buttons, the speaker's volume pop-up included, are
    // wired with the video screen (createVideo).

    // Preferences.
    onMouse(Seta_Lingua, MouseEvent::Clicked, [this] { Seta_Lingua_Click(); });
    onMouse(Text_Lingua, MouseEvent::Clicked, [this] { Lista_Linguas->hide(); });
    // The language box hands the language on to the windows that load their
    // texts later (message box, folder import), also when the setup window
    // writes it.
    connect(Text_Lingua, &QLineEdit::textChanged, this,
            [](const QString &lingua) { Module_Geral::Lingua_Actual = lingua; });
    connect(&Lista_Linguas->cells(), &platform::FlexGrid::Click, this,
            [this] { Lista_Linguas_Click(); });
    connect(&Lista_Linguas->cells(), &platform::FlexGrid::MouseMove, this, [this] {
        platform::FlexGrid &g = Lista_Linguas->cells();
        const int linha = g.MouseRow();
        if (g.Rows() >= 2 && linha > 0 && linha != g.Row()) {
            g.setCol(0);
            g.setRow(linha);
            g.setColSel(g.Cols() - 1);
        }
    });
    connect(Check_Actualizacoes, &QCheckBox::stateChanged, this,
            [this] { Check_Actualizacoes_Click(); });
    onMouse(Pic_Actualizacoes, MouseEvent::Clicked, [this] { Pic_Actualizacoes_Click(); });
    // Selecting an option from code runs its click handler, as a click does.
    connect(Opcao_Esquerda, &QRadioButton::toggled, this, [this](bool marcada) {
        if (marcada)
            Opcao_Esquerda_Click();
    });
    connect(Opcao_Direita, &QRadioButton::toggled, this, [this](bool marcada) {
        if (marcada)
            Opcao_Direita_Click();
    });
    onMouse(Pic_Esquerda, MouseEvent::Clicked, [this] { Opcao_Esquerda->setChecked(true); });
    onMouse(Pic_Direita, MouseEvent::Clicked, [this] { Opcao_Direita->setChecked(true); });
    connect(Botao_Aplicar, &controls::Q_Shape::Click, this, [this] { Botao_Aplicar_Click(); });
    onMouse(Close_Informacao, MouseEvent::Clicked, [this] { Frame_Informacao->hide(); });

    // About and update.
    connect(Botao_Web, &controls::Q_Shape::Click, this, [this] { Botao_Web_Click(); });
    connect(Botao_Actualizar, &controls::Q_Shape::Click, this,
            [this] { Botao_Actualizar_Click(); });

    // Background areas: a click closes the pop-ups, a move resets the hover
    // colour of the full-screen strip.
    for (QWidget *w : std::initializer_list<QWidget *>{
             Barra_Menu,        Barra_Botoes,        Barra_Lateral,      Barra_Pesquisa,
             Frame_Capa,        Frame_Centro,        Frame_Icons,        Frame_Lista_Icons,
             Frame_Galeria,     Frame_Lista_Galeria, Frame_Preferencias, Label_Icon_0,
             Label_Cover_Art_0, Text_Pesquisa,       Botao_Recentes,     Botao_Favoritos,
             Botao_Solicitar})
        onMouse(w, MouseEvent::Clicked, [this] { Ocultar_Objectos(); });
    // The club's toolbar buttons have no other job (and are never shown).
    for (controls::Q_Shape *b : {Botao_Recentes, Botao_Favoritos, Botao_Solicitar})
        connect(b, &controls::Q_Shape::Click, this, [this] { Ocultar_Objectos(); });
    for (QWidget *w : std::initializer_list<QWidget *>{Barra_Menu, Barra_Botoes, Barra_Lateral,
                                                       Frame_Capa, Frame_Centro, Frame_Preferencias,
                                                       Text_Pesquisa})
        onMouse(w, MouseEvent::Moved, [this] { Repor_Imagens(); });
    connect(aboutPage_, &AboutPage::clicked, this, [this] { Ocultar_Objectos(); });
    connect(aboutPage_, &AboutPage::pointerMoved, this, [this] { Repor_Imagens(); });
    for (GridControl *g : {Lista_Categorias, Lista_Filmes})
        connect(&g->cells(), &platform::FlexGrid::MouseMove, this, [this] { Repor_Imagens(); });
    // The video page, its seek bar, captions and full-screen strip, the club
    // page and the editor's page close the pop-ups and reset the hover
    // pictures themselves.
}
