#include "library/Galeria/RedimPicture.h"

#include "library/Icons/CoverCache.h"

#include <QLabel>
#include <QPixmap>

namespace library {

bool RedimPicture(QLabel *Pict, const QString &Caminho)
{
    if (!Pict)
        return false;
    const QImage image = CoverCache::decodeStretched(Caminho, Pict->size());
    if (image.isNull())
        return false;
    Pict->setScaledContents(false);
    Pict->setPixmap(QPixmap::fromImage(image));
    return true;
}

} // namespace library
