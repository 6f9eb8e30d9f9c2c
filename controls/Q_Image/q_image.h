#pragma once

#include "controls/Common/property_bag.h"
#include "platform/Text/PlainText.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace controls {

// The three-state picture button (title-bar buttons of every window, the
// player's buttons): one picture for the normal state, one while the pointer
// is over it and one while the left button is held on it. The control always
// takes the size of the picture it shows; the container sets only its
// position. Windows set the pictures, the tooltip (QWidget::setToolTip or
// setToolTipText), the visibility, and handle Click.
class Q_Image : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)
    Q_PROPERTY(QPixmap PictureHover READ PictureHover WRITE setPictureHover)
    Q_PROPERTY(QPixmap PictureDown READ PictureDown WRITE setPictureDown)
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE setToolTipText)

public:
    enum State { Normal = 0, Hover = 1, Pressed = 2 };

    explicit Q_Image(QWidget *parent = nullptr);

    QPixmap Picture() const { return picture_; }
    QPixmap PictureHover() const { return pictureHover_; }
    QPixmap PictureDown() const { return pictureDown_; }
    void setPicture(const QPixmap &picture);
    void setPictureHover(const QPixmap &picture);
    void setPictureDown(const QPixmap &picture);

    QString ToolTipText() const { return toolTip(); }
    void setToolTipText(const QString &text) { platform::plain_text::setTip(this, text); }

    // The stored pictures ("Picture", "PictureHover", "PictureDown"; none by
    // default). Loading draws nothing until the next resize.
    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;

    // 0 normal, 1 hover, 2 pressed.
    int Estado() const { return estado_; }
    // What the control shows right now (the background colour where the
    // state has no picture).
    const QImage &surface() const { return surface_; }

Q_SIGNALS:
    void Click();
    void DblClick();
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void MouseDown(int button, int shift, float x, float y);
    void MouseEnter();
    void MouseLeave();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setEstado(int estado);
    void Desenhar_Estado();
    const QPixmap &currentPicture() const;

    QPixmap picture_;
    QPixmap pictureHover_;
    QPixmap pictureDown_;
    int estado_ = Normal;
    bool ratoSobre_ = false;
    bool leftPressedInside_ = false;
    QImage surface_;
};

} // namespace controls
