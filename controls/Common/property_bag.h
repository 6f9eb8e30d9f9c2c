#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace controls {

// The values a window keeps for one control instance: named values, names
// compared without regard to case, kept in the order they were written.
class PropertyBag
{
public:
    bool contains(const QString &name) const { return indexOf(name) >= 0; }
    // The stored value, or `fallback` when the name is absent.
    QVariant read(const QString &name, const QVariant &fallback = {}) const;
    // Stores the value; when `saveDefault` is valid and equal to the value,
    // the name is removed instead (a value equal to its default is not kept).
    void write(const QString &name, const QVariant &value, const QVariant &saveDefault = {});
    void remove(const QString &name);
    QStringList names() const;
    int size() const { return int(values_.size()); }

private:
    int indexOf(const QString &name) const;
    QList<QPair<QString, QVariant>> values_;
};

} // namespace controls
