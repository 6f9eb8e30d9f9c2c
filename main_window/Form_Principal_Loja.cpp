// The video club in the main window: the club page (Frame_Loja) is the
// window's Clube; its browser buttons sit in the toolbar and its status line
// in the player bar, and the window's tab, skin, language and shutdown steps
// are handed to it.
#include "main_window/Form_Principal.h"

#include "foundation/Form_Skin/Form_Skin.h"
#include "main_window/CurrentLanguageText.h"
#include "media/Club/ClubView.h"
#include "platform/Web/WebBrowser.h"

void Form_Principal::createClub()
{
    club::ClubHost host;
    host.texto = currentLanguageText;
    host.skinPictureOf = [this](const QString &n) {
        return Form_Skin::instance().picture(n + Form_Skin::skinSuffix(appliedSkin_));
    };
    // The server is read with the other settings at start-up (setServer).
    Clube = new club::ClubView(this, std::move(host));
    Clube->setAccent(Cor_Tema());
    connect(Clube, &club::ClubView::userActed, this, [this] { Ocultar_Objectos(); });
    connect(Clube, &club::ClubView::userMessage, this,
            [this](const QString &t, const QString &x) { showMessage(t, x); });
    Clube->hide();
}

void Form_Principal::stopBrowser()
{
    Clube->pararNavegador();
}
