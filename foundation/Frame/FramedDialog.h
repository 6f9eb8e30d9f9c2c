#pragma once

#include "foundation/Frame/Frame.h"

#include <QEventLoop>
#include <QLabel>
#include <QPointer>

namespace controls {
class Q_Image;
}

// The frameless dialog window that the setup window, the message box, the
// folder import window and the updater's window derive from: an outline, a
// dark title bar with the caption and a close button, a centre panel and a
// grey button bar with a line along its top, rounded top corners, title-bar
// dragging, and key preview (the window sees key presses before its
// controls; Esc runs escapePressed()).
class FramedDialog : public QWidget
{
    Q_OBJECT

public:
    explicit FramedDialog(QWidget *parent = nullptr);
    ~FramedDialog() override;

    // The frame parts (owned by this window through Qt's parent ownership).
    OutlineShape *Shape_Contorno = nullptr;
    ColourPanel *Barra_ControlBox = nullptr;
    QLabel *Label_Titulo = nullptr;
    controls::Q_Image *Botao_Fechar = nullptr;
    ColourPanel *Frame_Centro = nullptr;
    ColourPanel *Frame_Botoes = nullptr;
    ColourPanel *Label_Linha = nullptr;

    FrameParts frameParts();

    // Sets the caption (window title and title-bar label, which sizes itself).
    void setCaption(const QString &caption);
    // Centres the window on the screen it is on.
    void centreOnScreen();
    // Shows the window application-modal and returns when it has been
    // closed (hidden); every other window of the program takes no input
    // meanwhile.
    void execModal();

protected:
    // The window's own layout; runs on every resize (never while minimised).
    virtual void Desenhar_Formulario() = 0;
    // Esc, seen before any control. The default closes the window.
    virtual void escapePressed();
    // A key press for any widget of this window, seen first. Return true to
    // keep it from the control.
    virtual bool previewKey(QKeyEvent *event);
    // The close button. The default closes the window.
    virtual void closeButtonClicked();

    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool previewInstalled_ = false;
    QPointer<QEventLoop> modalLoop_;
};
