#pragma once

// Whole-file reads and writes for tests that check a file's bytes.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace test_support {

// The file's bytes, or "<missing>" when it cannot be read, so that a failed
// comparison tells a missing file from an empty one.
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Replaces the file with `bytes`; a file that cannot be opened fails the test.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace test_support
