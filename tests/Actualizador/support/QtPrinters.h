/*
 * Prints a string list as quoted items between braces, separated by commas, e.g. {"a", "b"}.
 */
#pragma once

#include "tests/support/QtValuePrinters.h"

#include <QString>
#include <QStringList>

#include <ostream>

// Readable Qt texts in GoogleTest's failure messages.
inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << '{';
    for (qsizetype i = 0; i < texts.size(); ++i)
        *out << (i ? ", " : "") << '"' << texts[i].toStdString() << '"';
    *out << '}';
}
