#include "library/Galeria/RedimPicture.h"

#include "platform/Pictures.h"

#include <QLabel>
#include <QPixmap>

namespace library {

bool RedimPicture(QLabel *Pict, const QString &Caminho)
{
    if (!Pict || Pict->size().isEmpty())
        return false;
    const QImage image = platform::pictures::loadStretched(Caminho, Pict->size());
    if (image.isNull())
        return false;
    // The stretched drawing is the picture: a later resize of the box does
    // not rescale it.
    Pict->setScaledContents(false);
    Pict->setPixmap(QPixmap::fromImage(image));
    return true;
}

} // namespace library
