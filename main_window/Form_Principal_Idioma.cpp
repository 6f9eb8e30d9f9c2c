// Interface texts of the main window, from section Main of the language file.
#include "main_window/Chrome/TitleBar.h"
#include "main_window/Form_Principal.h"
#include "main_window/Pages/AboutPage.h"
#include "main_window/Pages/PreferencesPage.h"

#include "controls/Q_Image/q_image.h"
#include "foundation/Idioma.h"
#include "foundation/LanguageText.h"
#include "foundation/Module_Geral.h"
#include "media/Club/ClubView.h"
#include "media/Video/VideoScreen.h"
#include "platform/Text/PlainText.h"

void Form_Principal::Carregar_Idioma()
{
    using namespace Module_Geral;
    // A language name that could leave Languages/ names no file, so every
    // text reads empty as for a missing language.
    Caminho_Idioma = Idioma::languageFilePath(programFolder(), preferencesPage_->language());
    Lingua_Actual = preferencesPage_->language();
    const QString ficheiro = Caminho_Idioma;
    auto T = [&](const LanguageKey &chave) { return languageText(chave, ficheiro); };
    auto rotulo = [&](QLabel *l, const LanguageKey &chave) { setLabelText(l, T(chave)); };

    titleBar_->loadTexts(ficheiro);
    Botao_Novo->setCaption(T(Lng::Main::Button_New));
    Botao_Editar->setCaption(T(Lng::Main::Button_Edit));
    Botao_Eliminar->setCaption(T(Lng::Main::Button_Delete));
    Botao_Adicionar_Pasta->setCaption(T(Lng::Main::Button_Add_Folder));
    Botao_Actualizar->setCaption(T(Lng::Main::Button_Update_Program));
    Botao_Tema->setCaption(T(Lng::Main::Button_Visual_Style));
    rotulo(Label_Frame_Tema[0], Lng::Main::Label_Pink);
    rotulo(Label_Frame_Tema[1], Lng::Main::Label_Blue);
    rotulo(Label_Frame_Tema[2], Lng::Main::Label_Green);
    rotulo(Label_Frame_Tema[3], Lng::Main::Label_Orange);
    Botao_Ampliar->setCaption(T(Lng::Main::Button_FullScreen));
    Botao_Ajustar->setCaption(T(Lng::Main::Button_Stretch));
    preferencesPage_->loadTexts(ficheiro);
    libraryPage_->editor()->Carregar_Idioma();
    Botao_Ok->setCaption(T(Lng::Main::Button_Ok));
    Botao_Cancelar->setCaption(T(Lng::Main::Button_Cancel));
    Botao_Aplicar->setCaption(T(Lng::Main::Button_Apply));
    platform::plain_text::setTip(Botao_FullScreen, T(Lng::Main::Button_FullScreen_1));
    aboutPage_->loadTexts(ficheiro);
    Botao_Web->setCaption(T(Lng::Main::Label_Website));

    for (platform::FlexGrid *g : {&libraryPage_->filmList()->cells(), &MSFlexGrid1}) {
        g->setTextMatrix(0, catalogue::ColId, QStringLiteral("Id"));
        int coluna = catalogue::ColName;
        for (const LanguageKey &chave : Lng::kColumnHeadingKeys)
            g->setTextMatrix(0, coluna++, T(chave));
    }
    libraryPage_->filmList()->repaintList();
    Botao_Recentes->setCaption(T(Lng::Main::Button_Recent));
    Botao_Favoritos->setCaption(T(Lng::Main::Button_Favorites));
    Botao_Solicitar->setCaption(T(Lng::Main::Button_Request));
    platform::plain_text::setTip(Icon_Visao[0], T(Lng::Main::Button_View_List));
    platform::plain_text::setTip(Icon_Visao[1], T(Lng::Main::Button_View_Icon));
    platform::plain_text::setTip(Icon_Visao[2], T(Lng::Main::Button_View_Gallery));
    rotulo(Label_Lista_Vazia[0], Lng::Main::Label_No_Movie_Available);
    rotulo(Label_Lista_Vazia[1], Lng::Main::Label_No_Movie_Available);
    rotulo(Label_Clique_Aqui[0], Lng::Main::Label_Click_Here);
    rotulo(Label_Clique_Aqui[1], Lng::Main::Label_Click_Here);
    Botao_Stream[0]->setCaption(T(Lng::Main::Button_Close_Stream));
    Botao_Stream[1]->setCaption(T(Lng::Main::Button_Refresh_Stream));

    // What follows the new texts: tabs and button groups re-spaced, the
    // club browser's buttons with them, the empty-view hints centred.
    layOutTabs();
    layOutMenuBarGroups();
    Botao_Tema->move(Barra_Menu->width() - Botao_Tema->width() - 8, Botao_Tema->y());
    Botao_Actualizar->move(Botao_Tema->x() - Botao_Actualizar->width() - 10, Botao_Actualizar->y());
    for (int i = 0; i < 2; ++i) {
        Label_Lista_Vazia[i]->move(
            (libraryPage_->iconsFrame()->width() - Label_Lista_Vazia[i]->width()) / 2,
            Label_Lista_Vazia[i]->y());
        Label_Clique_Aqui[i]->move(
            (libraryPage_->iconsFrame()->width() - Label_Clique_Aqui[i]->width()) / 2,
            Label_Clique_Aqui[i]->y());
    }
    // The video page's strip and the club's links, titles and plates.
    Video->Carregar_Idioma();
    Clube->Carregar_Idioma();
}
