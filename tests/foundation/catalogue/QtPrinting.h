/*
 * Makes gtest failure messages show a QString as its text and a QStringList as [a, b, c].
 */
#pragma once

#include "tests/support/QtValuePrinters.h"

#include <QString>
#include <QStringList>

#include <ostream>

// Readable Qt values in test failure messages.
inline std::ostream &operator<<(std::ostream &os, const QString &s)
{
    return os << s.toStdString();
}

inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}
