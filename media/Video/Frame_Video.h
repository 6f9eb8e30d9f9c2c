#pragma once

#include <QColor>
#include <QWidget>

class QLabel;
class Wmp;

// The video page: a black page holding the player, which fills it, and the
// idle logo, centred, shown while no film is loaded.
class Frame_Video : public QWidget
{
    Q_OBJECT

public:
    explicit Frame_Video(QWidget *parent = nullptr);

    Wmp *Player() const { return wmp_; }
    QLabel *Imagem_Logo() const { return logo_; }

Q_SIGNALS:
    void Click();
    void MouseMove();
    void DoubleClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    Wmp *wmp_;
    QLabel *logo_;
    bool pressionado_ = false;
};

// The thin strip on the top edge of the video page that switches the page
// between its place among the bars and the whole window. It lights up in
// the accent colour under the mouse; the host's hover reset greys it again.
class Botao_FullScreen : public QWidget
{
    Q_OBJECT

public:
    explicit Botao_FullScreen(QWidget *parent = nullptr);

    static constexpr int Altura = 5;
    static constexpr int Largura = 145;
    static QColor restColor() { return QColor(64, 64, 64); }

    // Kept as the palette's background, so that the window's own hover
    // reset and skin code, which colour backgrounds, act on it too.
    QColor Cor() const { return palette().color(QPalette::Window); }
    void setStripColor(const QColor &cor);

Q_SIGNALS:
    void Click();
    void MouseMove();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool pressionado_ = false;
};
