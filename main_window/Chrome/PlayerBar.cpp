#include "main_window/Chrome/PlayerBar.h"

#include "main_window/MouseHooks.h"
#include "main_window/WidgetMaking.h"

#include "foundation/Form_Skin/Form_Skin.h"

#include <QLabel>

using namespace widget_making;

namespace {
const char kStarOff[] = "Estrela_Normal_2";
const char kStarOn[] = "Estrela_Over_2";
} // namespace

PlayerBar::PlayerBar(QWidget *parent, const QColor &back) : QWidget(parent)
{
    setObjectName(QStringLiteral("Barra_Botoes"));
    setBackgroundColor(this, back);
}

void PlayerBar::createRating()
{
    Frame_Estrelas = named(new QWidget(this), "Frame_Estrelas");
    const QPixmap apagada = skinPicture(QString::fromLatin1(kStarOff));
    for (int i = 0; i < int(Image_Star.size()); ++i) {
        Image_Star[i] = makePicture(Frame_Estrelas, "Image_Star", apagada);
        Image_Star[i]->setObjectName(QStringLiteral("Image_Star(%1)").arg(i));
        Image_Star[i]->move(i * (apagada.width() + 6), 0);
        onMouse(Image_Star[i], MouseEvent::Clicked, [this, i] { Q_EMIT ratingChosen(i + 1); });
    }
}

void PlayerBar::placeRating(int right, int controlsTop)
{
    const Form_Skin &loja = Form_Skin::instance();
    Frame_Estrelas->resize(loja.width("Fundo_Frame_Estrelas"),
                           loja.height(QString::fromLatin1(kStarOff)));
    Frame_Estrelas->move(right - Frame_Estrelas->width(),
                         controlsTop + (height() - controlsTop - Frame_Estrelas->height()) / 2);
}

void PlayerBar::showRating(const QString &rating)
{
    bool numero = false;
    const int n = rating.toInt(&numero);
    if (!numero || n < 0 || n > int(Image_Star.size()) || rating.size() != 1)
        return;
    const Form_Skin &loja = Form_Skin::instance();
    const QPixmap ligada = loja.picture(QString::fromLatin1(kStarOn));
    const QPixmap desligada = loja.picture(QString::fromLatin1(kStarOff));
    for (int i = 0; i < int(Image_Star.size()); ++i)
        Image_Star[i]->setPixmap(i < n ? ligada : desligada);
}

void PlayerBar::setRatingShown(bool shown)
{
    Frame_Estrelas->setVisible(shown);
}
