#pragma once

#include <QString>

// Small films written at test time by GStreamer's own tools. Each returns
// the file's path, "" on failure.

// An AVI: MJPEG pictures (160 x 120, 10 per second) with a PCM sound track,
// `segundos` long (in tenths of a second).
QString writeFilm(const QString &pasta, const QString &nome, double segundos);

// An MP4 with its index at the start of the file, as a film made for the
// web is: VP9 pictures (160 x 120, 25 per second) with AAC sound.
QString writeMp4Film(const QString &pasta, const QString &nome, double segundos);

// Ways a film written above is damaged while its header stays good. The
// stream begins after the AVI's "movi" list and the MP4's "mdat" box.
enum class FilmDamage {
    GarbagePictures,   // every picture's bytes replaced by noise (AVI)
    ZeroPictures,      // every picture's bytes zeroed (AVI)
    NoiseAfterHeader,  // every byte after the header, its index too, is noise
    CutAfterHeader,    // the file ends where the stream begins
    CutInFirstPicture, // the file ends inside the first picture (AVI)
    CutHalfway,        // the file ends halfway through the stream
    WrongCodec,        // the header names MPEG-4 pictures, the stream holds JPEG (AVI)
};

// A copy of `film` at `path` damaged as `damage` says; "" on failure.
QString writeDamagedFilm(const QString &film, const QString &path, FilmDamage damage);
