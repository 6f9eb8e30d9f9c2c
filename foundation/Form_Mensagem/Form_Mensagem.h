#pragma once

#include "foundation/Frame/FramedDialog.h"

namespace controls {
class isButton;
}

// The program's modal message box: an icon by kind, the message text and
// the kind's buttons (OK, or Yes and No). Most code goes through
// Mostrar_Mensagem; the INI document model drives the window itself for its
// load-error box (caption "Erro", kind "Error", its text, execModal()).
class Form_Mensagem : public FramedDialog
{
    Q_OBJECT

public:
    explicit Form_Mensagem(QWidget *parent = nullptr);

    QLabel *Pic_Mensagem = nullptr;
    QLabel *Label_Mensagem = nullptr;
    controls::isButton *Botao_Sim = nullptr;
    controls::isButton *Botao_Ok = nullptr;
    controls::isButton *Botao_Nao = nullptr;

    // "Information", "Error" or "Question" (exact case) picks the icon and
    // shows the kind's buttons; any other text shows neither.
    void setKind(const QString &tipo);
    // The message; each CR LF (or LF) starts a new line. A line wider than
    // the screen allows is wrapped; lines beyond what the screen can hold
    // are left out, and an ellipsis ends the last line shown.
    void setMessage(const QString &texto);

    // Reads the button captions and the close tooltip from section Message
    // of the current language's file.
    void Carregar_Idioma();

    // The widest the message text may be on this screen, and the most lines
    // of it the box shows.
    int maximumTextWidth() const;
    int maximumTextLines() const;

    // This box's own answer: "Sim" after Yes, "Nao" after No, empty until
    // then and after OK, the close button or Esc.
    const QString &reply() const { return reply_; }

protected:
    void Desenhar_Formulario() override;
    void showEvent(QShowEvent *event) override;

private:
    void answer(const QString &reply);

    QString reply_;
};

// Shows the modal message box and returns when it has been closed. A
// question's answer is left in Module_Geral::Resposta_Mensagem: "Sim" after
// Yes, "Nao" after No, empty after OK, the close button or Esc.
void Mostrar_Mensagem(const QString &Tipo, const QString &Texto);

// Asks `question` in a modal message box of kind "Question" and returns
// when it has been closed: true only when that very box was answered Yes,
// whatever an earlier box left behind. (The answer is also left in
// Module_Geral::Resposta_Mensagem, as Mostrar_Mensagem leaves it.)
bool askInMessageBox(const QString &question);
