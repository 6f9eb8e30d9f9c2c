#pragma once

#include <QString>

class QLabel;

namespace library {

// Draws the picture at a file path or web address into a picture box,
// stretched over its whole size (the aspect ratio is not kept). When the
// picture cannot be read, the box keeps what it showed; nothing is
// reported. Returns whether a picture was drawn.
bool RedimPicture(QLabel *Pict, const QString &Caminho);

} // namespace library
