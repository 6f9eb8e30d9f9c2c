#pragma once

#include <QString>

#include <initializer_list>

// Messages built from a language text and values from outside (a file's
// path, the system's or an engine's reason): every window fills them in the
// same way.
namespace message_text {

// `text` with %1, %2... filled in one pass: a value holding "%2" (a file
// name may) is never filled in again, and a translation that leaves a
// value out simply does not show it.
QString fill(const QString &text, std::initializer_list<QString> values);

// A value from outside, bounded for a message box: a catalogue may hold a
// path of megabytes, and the box would lay all of it out. The start and the
// end of a long text are what tell it apart.
QString bounded(const QString &value);

// `message`, then, when there is a reason, a blank line and `detailsText`
// (a language text with %1) filled with it.
QString withDetails(const QString &message, const QString &detailsText, const QString &reason);

} // namespace message_text
