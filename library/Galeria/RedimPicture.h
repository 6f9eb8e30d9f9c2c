#pragma once

#include "platform/Pictures/Pictures.h"

#include <QString>

#include <functional>

class QLabel;

namespace library {

// Draws the picture at a file path or web address into a picture box,
// stretched over its whole size (the aspect ratio is not kept), once it is
// decoded off the window thread; until then the box keeps what it shows (the
// no-cover picture), and when the picture cannot be read it keeps it for
// good and `refused` is told why. A later call for the same box, an empty
// path included, takes its place: the earlier picture is never drawn.
void RedimPicture(QLabel *Pict, const QString &Caminho,
                  std::function<void(platform::pictures::Refusal)> refused = {});

} // namespace library
