#pragma once

#include <QString>

// Small AVI films written at test time: MJPEG pictures (160 x 120, 10 per
// second) with a PCM sound track. Returns the file's path, "" on failure.
QString writeFilm(const QString &pasta, const QString &nome, int segundos);
