#include "library/Galeria/RedimPicture.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>

namespace library {

void RedimPicture(QLabel *Pict, const QString &Caminho,
                  std::function<void(platform::pictures::Refusal)> refused)
{
    if (!Pict || Pict->size().isEmpty())
        return;
    QPointer<QLabel> box(Pict);
    // An empty path is asked for too: it takes the place of any picture
    // still on its way to this box.
    platform::pictures::deliverStretched(
        Caminho, Pict->size(), Pict,
        [box, refused = std::move(refused)](const platform::pictures::Decoded &decoded) {
            if (decoded.image.isNull()) {
                if (refused)
                    refused(decoded.refusal);
                return;
            }
            // The stretched drawing is the picture: a later resize of the box
            // does not rescale it.
            box->setScaledContents(false);
            box->setPixmap(QPixmap::fromImage(decoded.image));
        });
}

} // namespace library
