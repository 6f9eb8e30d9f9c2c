// Window chrome: maximise into the work area (without the system's maximised
// state), restore with its defaults, minimise, close, title-bar drag and the
// resize grip with its minimum size.
#include "main_window/Chrome/ResizeGrip.h"
#include "main_window/Chrome/TitleBar.h"
#include "main_window/Form_Principal.h"
#include "main_window/MouseHooks.h"

#include "foundation/Form_Skin/Form_Skin.h"
#include "foundation/Module_Geral.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <optional>

namespace {

constexpr int Altura_Minima_Twips = 9000;
constexpr int Largura_Minima_Twips = 11900;

int twipsX()
{
    return Module_Geral::Twips_Por_Pixel_X > 0 ? Module_Geral::Twips_Por_Pixel_X : 15;
}
int twipsY()
{
    return Module_Geral::Twips_Por_Pixel_Y > 0 ? Module_Geral::Twips_Por_Pixel_Y : 15;
}

// A saved geometry value: a whole number of twips, or nothing.
std::optional<int> Numero(const QString &texto)
{
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    if (!ok || v < -1e7 || v > 1e7)
        return std::nullopt;
    return int(v);
}

} // namespace

QRect Form_Principal::workArea() const
{
    QScreen *ecra = screen();
    if (!ecra)
        ecra = QGuiApplication::primaryScreen();
    return ecra ? ecra->availableGeometry() : QRect(0, 0, 1280, 984);
}

void Form_Principal::PosFormRelativeTaskBar(QWidget *janela)
{
    // The window stays in the normal state and covers exactly the work area
    // of the screen that holds it.
    janela->setGeometry(workArea());
}

void Form_Principal::Botao_Maximizar_Click()
{
    PosFormRelativeTaskBar(this);
    Maximizado = true;
    Form_Skin::instance().Text_Tela_Cheia = QStringLiteral("True");
    titleBar_->showMaximized(true);
    resizeGrip_->setLocked(true);
}

bool Form_Principal::titleBarReachable(const QRect &janela) const
{
    // The whole height of the title bar on one screen, and enough of its width
    // to take hold of it with the mouse.
    const int altura = titleBar_ ? qMax(1, titleBar_->height()) : 30;
    const int largura_minima = qMin(100, janela.width());
    const QRect faixa(janela.left(), janela.top(), janela.width(), altura);
    for (QScreen *ecra : QGuiApplication::screens()) {
        const QRect area = ecra->availableGeometry();
        if (faixa.top() >= area.top() && faixa.bottom() <= area.bottom() &&
            area.intersected(faixa).width() >= largura_minima)
            return true;
    }
    return false;
}

void Form_Principal::applyGeometryTwips(int topo, int esquerda, int altura, int largura)
{
    QRect r(esquerda / twipsX(), topo / twipsY(), largura / twipsX(), altura / twipsY());
    // A window larger than the work area, or saved where its title bar cannot
    // be reached (a screen that is gone, a position above the screen), is
    // brought into the work area: without the title bar it could never be
    // dragged back.
    const QRect area = workArea();
    r.setWidth(qMin(r.width(), area.width()));
    r.setHeight(qMin(r.height(), area.height()));
    if (!titleBarReachable(r))
        r.moveTopLeft(QPoint(qBound(area.left(), r.left(), area.right() + 1 - r.width()),
                             qBound(area.top(), r.top(), area.bottom() + 1 - r.height())));
    setGeometry(r);
}

void Form_Principal::Botao_Restaurar_Click()
{
    Form_Skin &skins = Form_Skin::instance();
    // An empty or unreadable value takes its default: a damaged preferences
    // file must not stop the window from coming up.
    const int altura = Numero(skins.Label_Height).value_or(Altura_Minima_Twips);
    const int largura = Numero(skins.Label_Width).value_or(Largura_Minima_Twips);
    QScreen *ecra = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect inteiro = ecra ? ecra->geometry() : QRect(0, 0, 1280, 1024);
    const int topo = Numero(skins.Label_Top).value_or((inteiro.height() * twipsY() - altura) / 2);
    const int esquerda =
        Numero(skins.Label_Left).value_or((inteiro.width() * twipsX() - largura) / 2);
    applyGeometryTwips(topo, esquerda, altura, largura);
    Maximizado = false;
    skins.Text_Tela_Cheia = QStringLiteral("False");
    titleBar_->showMaximized(false);
    resizeGrip_->setLocked(false);
}

void Form_Principal::Botao_Minimizar_Click()
{
    showMinimized();
}

void Form_Principal::Botao_Fechar_Click()
{
    hide();
    close();
}

void Form_Principal::Capturar_Dimensoes_e_Posicoes_Form()
{
    if (Maximizado)
        return;
    Form_Skin &skins = Form_Skin::instance();
    skins.Label_Top = QString::number(y() * twipsY());
    skins.Label_Left = QString::number(x() * twipsX());
    skins.Label_Height = QString::number(height() * twipsY());
    skins.Label_Width = QString::number(width() * twipsX());
}

void Form_Principal::endResize()
{
    const int altura_min = Altura_Minima_Twips / twipsY();
    const int largura_min = Largura_Minima_Twips / twipsX();
    resize(qMax(width(), largura_min), qMax(height(), altura_min));
    Desenhar_Formulario();
    Capturar_Dimensoes_e_Posicoes_Form();
}

void Form_Principal::connectWindowEvents()
{
    using namespace Module_Geral;

    connect(titleBar_, &TitleBar::closeClicked, this, [this] { Botao_Fechar_Click(); });
    connect(titleBar_, &TitleBar::maximizeClicked, this, [this] { Botao_Maximizar_Click(); });
    connect(titleBar_, &TitleBar::restoreClicked, this, [this] { Botao_Restaurar_Click(); });
    connect(titleBar_, &TitleBar::minimizeClicked, this, [this] { Botao_Minimizar_Click(); });

    // Title bar and caption: drag, double click toggles.
    connect(titleBar_, &TitleBar::dragStarted, this, [this](bool onBar) {
        const QPoint c = QCursor::pos();
        Cursor_Anterior_X = c.x();
        Cursor_Anterior_Y = c.y();
        A_Arrastar_Form = true;
        if (onBar && !Maximizado)
            setCursor(Qt::SizeAllCursor);
    });
    connect(titleBar_, &TitleBar::dragMoved, this, [this] {
        if (Maximizado || !A_Arrastar_Form || isMinimized())
            return;
        const QPoint c = QCursor::pos();
        const int dx = c.x() - Cursor_Anterior_X;
        const int dy = c.y() - Cursor_Anterior_Y;
        Cursor_Anterior_X = c.x();
        Cursor_Anterior_Y = c.y();
        move(x() + dx, y() + dy);
    });
    connect(titleBar_, &TitleBar::dragEnded, this, [this] {
        A_Arrastar_Form = false;
        Capturar_Dimensoes_e_Posicoes_Form();
        unsetCursor();
    });
    connect(titleBar_, &TitleBar::doubleClicked, this, [this] {
        if (Maximizado)
            Botao_Restaurar_Click();
        else
            Botao_Maximizar_Click();
    });

    // Resize grip: only the left button and only in the normal state; the
    // minimum size is enforced when the drag ends.
    connect(resizeGrip_, &ResizeGrip::resizeStarted, this, [this] { sizeAtResizeStart_ = size(); });
    connect(resizeGrip_, &ResizeGrip::resizeDragged, this, [this](QPoint d) {
        // Below this size the layout has no room at all; the real minimum
        // is applied when the button is released.
        resize(qMax(230, sizeAtResizeStart_.width() + d.x()),
               qMax(442, sizeAtResizeStart_.height() + d.y()));
    });
    connect(resizeGrip_, &ResizeGrip::resizeEnded, this, [this](bool dragged) {
        if (dragged)
            endResize();
        else
            Capturar_Dimensoes_e_Posicoes_Form();
    });
}
