/*
 * Stores the bag as a list of name/value pairs. Every lookup, write and removal goes through
 * indexOf, which searches the list linearly and ignores case, so the first matching entry wins.
 */
#include "controls/Common/property_bag.h"

namespace controls {

int PropertyBag::indexOf(const QString &name) const
{
    for (int i = 0; i < values_.size(); ++i) {
        if (values_[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant PropertyBag::read(const QString &name, const QVariant &fallback) const
{
    const int i = indexOf(name);
    return i < 0 ? fallback : values_[i].second;
}

void PropertyBag::write(const QString &name, const QVariant &value, const QVariant &saveDefault)
{
    // A value equal to a valid default is removed rather than stored, so the bag holds only values
    // that differ from their defaults.
    if (saveDefault.isValid() && saveDefault == value) {
        remove(name);
        return;
    }
    const int i = indexOf(name);
    // A new name is added at the end, so names() lists names in the order they were first written.
    if (i < 0)
        values_.append({name, value});
    else
        values_[i].second = value;
}

void PropertyBag::remove(const QString &name)
{
    const int i = indexOf(name);
    if (i >= 0)
        values_.removeAt(i);
}

QStringList PropertyBag::names() const
{
    QStringList result;
    for (const auto &entry : values_)
        result.append(entry.first);
    return result;
}

} // namespace controls
