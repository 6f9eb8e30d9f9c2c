// The four colour skins: the theme button and pop-up, and Aplicar_Skin, which
// recolours every accent of the window.
#include "main_window/Chrome/ThemePopup.h"
#include "main_window/Form_Principal.h"
#include "main_window/Pages/CategoryBar.h"
#include "main_window/Pages/LibraryPage.h"
#include "main_window/Pages/PreferencesPage.h"

#include "foundation/Config.h"
#include "foundation/Form_Skin/Form_Skin.h"
#include "foundation/Module_Geral.h"
#include "media/Club/ClubView.h"
#include "media/Video/VideoScreen.h"

#include <QApplication>

namespace {

const char *const Palavras_Skin[4] = {"Pink", "Blue", "Green", "Orange"};

} // namespace

QColor Form_Principal::Cor_Tema() const
{
    return libraryPage_->accent();
}

void Form_Principal::Botao_Tema_Click()
{
    const bool visivel = Frame_Tema->isVisible();
    Ocultar_Objectos();
    if (!visivel) {
        Frame_Tema->show();
        Frame_Tema->raise();
    }
}

void Form_Principal::Pic_Frame_Tema_Click(int Index)
{
    Frame_Tema->hide();
    if (Index < 0 || Index > 3)
        return;
    const QString palavra = QString::fromLatin1(Palavras_Skin[Index]);
    config::setText(config::Key::Skin, palavra, Module_Geral::Caminho_Preferencias);
    Aplicar_Skin(palavra);
}

void Form_Principal::Aplicar_Skin(const QString &skin_escolhido)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Form_Skin &skins = Form_Skin::instance();
    for (int linha = 0; linha < 4; ++linha) {
        if (skin_escolhido != QLatin1String(Palavras_Skin[linha]))
            continue;
        libraryPage_->setSelectionColour(Frame_Tema->accent(linha));
        const QString sufixo = Form_Skin::skinSuffix(skin_escolhido);
        skins.setPicture("Image_Assistir_Online", skins.picture("Image_Assistir_Online" + sufixo));
        skins.setPicture("Image_Like", skins.picture("Image_Like" + sufixo));
        appliedSkin_ = skin_escolhido;
        break;
    }

    const QColor acento = Cor_Tema();
    libraryPage_->setAccent(acento);
    preferencesPage_->setAccent(acento);
    // The seek knob and played part, the volume fill and the player's
    // buttons; the club's strips, plates, dots and links.
    paintVideoButtons(acento);
    Clube->setAccent(acento);
    Video->lightFullScreenButton();
    libraryPage_->Lista_Filmes_Click();
    QApplication::restoreOverrideCursor();
}
