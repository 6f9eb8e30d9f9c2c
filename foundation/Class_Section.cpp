#include "foundation/Class_Section.h"

bool Class_Section::blank(const QString &sKey)
{
    for (const QChar c : sKey)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

std::optional<qsizetype> Class_Section::find(const QString &sKey) const
{
    if (blank(sKey))
        return std::nullopt;
    const auto it = index_.constFind(sKey.toLower());
    if (it == index_.constEnd())
        return std::nullopt;
    return it.value();
}

void Class_Section::compact() const
{
    if (qsizetype(entries_.size()) == live_)
        return;
    std::vector<std::optional<Entry>> kept;
    kept.reserve(live_);
    for (auto &entry : entries_)
        if (entry)
            kept.push_back(std::move(entry));
    entries_ = std::move(kept);
    index_.clear();
    index_.reserve(live_);
    for (qsizetype i = 0; i < qsizetype(entries_.size()); ++i)
        index_.insert(entries_[i]->key.toLower(), i);
}

bool Class_Section::Add(const QString &sKey, const QString &sValue)
{
    if (sKey.isEmpty())
        return false;
    setItem(sKey, sValue);
    return true;
}

QString Class_Section::DataLine(int position) const
{
    if (position < 1 || position > live_)
        return {};
    compact();
    const Entry &entry = *entries_[position - 1];
    return entry.key + QLatin1Char('=') + entry.value;
}

QString Class_Section::DataLine(const QString &sKey) const
{
    const auto at = find(sKey);
    if (!at)
        return {};
    const Entry &entry = *entries_[*at];
    return entry.key + QLatin1Char('=') + entry.value;
}

bool Class_Section::Exists(const QString &sKey) const
{
    return find(sKey).has_value();
}

void Class_Section::Remove(const QString &sKey)
{
    const auto at = find(sKey);
    if (!at)
        return;
    index_.remove(entries_[*at]->key.toLower());
    entries_[*at].reset();
    --live_;
    if (qsizetype(entries_.size()) > 2 * qsizetype(live_) + 16)
        compact();
}

void Class_Section::Clear()
{
    entries_.clear();
    index_.clear();
    live_ = 0;
}

QString Class_Section::Item(const QString &sKey) const
{
    const auto at = find(sKey);
    return at ? entries_[*at]->value : QString();
}

void Class_Section::setItem(const QString &sKey, const QString &sValue)
{
    // A blank key is stored but can never be found again, as before.
    if (const auto at = find(sKey)) {
        entries_[*at].reset();
        --live_;
    }
    entries_.push_back(Entry{sKey, sValue});
    ++live_;
    if (!blank(sKey))
        index_.insert(sKey.toLower(), qsizetype(entries_.size()) - 1);
    if (qsizetype(entries_.size()) > 2 * qsizetype(live_) + 16)
        compact();
}

QStringList Class_Section::ItemKeys() const
{
    QStringList keys;
    keys.reserve(live_);
    forEach([&keys](const QString &key, const QString &) { keys.append(key); });
    return keys;
}

QString Class_Section::Value(const QString &sKey, const QString &sDefault) const
{
    const auto at = find(sKey);
    return at ? entries_[*at]->value : sDefault;
}
