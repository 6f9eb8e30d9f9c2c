#pragma once

// Readable Qt values in GoogleTest's failure messages.

#ifdef QT_GUI_LIB
#include <QColor>
#endif
#include <QDebug>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << "(" << r.x() << ", " << r.y() << ") " << r.width() << "x" << r.height();
}
inline void PrintTo(const QSize &s, std::ostream *os)
{
    *os << s.width() << "x" << s.height();
}
inline void PrintTo(const QPoint &p, std::ostream *os)
{
    *os << "(" << p.x() << ", " << p.y() << ")";
}
inline void PrintTo(const QVariant &v, std::ostream *os)
{
    QString text;
    QDebug(&text).nospace() << v;
    *os << text.toStdString();
}
#ifdef QT_GUI_LIB
// Colours only where Gui is linked: the core's tests have no Gui.
inline void PrintTo(const QColor &c, std::ostream *os)
{
    *os << c.name().toStdString();
}
#endif
