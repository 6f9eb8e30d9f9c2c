#pragma once

#include <QString>

// Small AVI films written at test time: MJPEG pictures (160 x 120, 10 per
// second) with a PCM sound track. Returns the file's path, "" on failure.
QString writeFilm(const QString &pasta, const QString &nome, int segundos);

// Ways a film written by writeFilm is damaged while its header stays good.
enum class FilmDamage {
    GarbagePictures, // every picture's bytes replaced by noise
    ZeroPictures,    // every picture's bytes zeroed
    CutAfterHeader,  // the file ends where the stream begins
    WrongCodec,      // the header names MPEG-4 pictures, the stream holds JPEG
};

// A copy of `film` at `path` damaged as `damage` says; "" on failure.
QString writeDamagedFilm(const QString &film, const QString &path, FilmDamage damage);
