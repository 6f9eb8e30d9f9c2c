/*
 * Keeps a section's entries in an append-only vector of optional entries, where a replaced or
 * removed entry leaves an empty hole. Beside it, an open-addressing index (slots_) maps each
 * findable key's folded hash to the entry's position. Lookups probe linearly from hash & mask
 * until they meet a matching entry or an empty slot. Setting a key resets the old entry and
 * appends the new one, reusing the old slot. Holes are dropped by compact(), which always rebuilds
 * the index because positions shift; Remove, DataLine(position) and a hole-heavy replaceItem call
 * it.
 */
#include "foundation/Class_Section.h"

namespace {

// Entry positions are never negative, so -1 cannot be mistaken for one.
constexpr qsizetype kEmpty = -1;

// Letter case is ignored by folding; the hash and the comparison fold alike.
bool sameKey(QStringView a, QStringView b)
{
    // A length mismatch rejects the keys before any character is compared.
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// True for the empty string and for strings of U+0020 only; a TAB or any other white space makes
// the key non-blank.
bool Class_Section::blank(const QString &sKey)
{
    for (const QChar c : sKey)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

std::uint32_t Class_Section::foldedHash(QStringView key)
{
    // 64-bit FNV-1a over UTF-16 code units. ASCII capitals are folded by arithmetic, so the common
    // case skips toCaseFolded.
    std::size_t h = 1469598103934665603ull; // FNV-1a
    for (const QChar c : key) {
        char16_t u = c.unicode();
        if (u < 0x80) {
            if (u >= 'A' && u <= 'Z')
                u = char16_t(u + ('a' - 'A'));
        } else {
            u = c.toCaseFolded().unicode();
        }
        h = (h ^ u) * 1099511628211ull;
    }
    // Mixes the high half into the low half, so all 64 bits affect the 32-bit hash that Entry
    // stores.
    return std::uint32_t(h ^ (h >> 32));
}

std::optional<qsizetype> Class_Section::find(QStringView key, std::uint32_t hash) const
{
    if (slots_.empty())
        return std::nullopt;
    // The table size is always a power of two (16, doubled), so masking wraps the probe around the
    // table.
    const std::size_t mask = slots_.size() - 1;
    // Ends because the index is never let past half full, so probing always reaches an empty slot.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const qsizetype at = slots_[i];
        if (at == kEmpty)
            return std::nullopt;
        const Entry &entry = *entries_[at];
        // The stored hash is compared first, so most non-matching entries cost no string
        // comparison.
        if (entry.hash == hash && sameKey(entry.key, key))
            return at;
    }
}

std::optional<qsizetype> Class_Section::find(const QString &sKey) const
{
    // Blank keys are never put in the index, so they are refused here without probing.
    if (blank(sKey))
        return std::nullopt;
    return find(sKey, foldedHash(sKey));
}

// Slots for the live entries at most half full, so probes stay short.
void Class_Section::rebuildIndex() const
{
    // Sized for at least twice the live count plus two; for example, 10 live entries need 22, so
    // 16 doubles to 32.
    std::size_t size = 16;
    while (size < std::size_t(live_) * 2 + 2)
        size *= 2;
    slots_.assign(size, kEmpty);
    const std::size_t mask = size - 1;
    for (qsizetype at = 0; at < qsizetype(entries_.size()); ++at) {
        const auto &entry = entries_[at];
        // Skips holes and blank keys. Blank entries stay in entries_ and still reach forEach, but
        // can never be found.
        if (!entry || blank(entry->key))
            continue;
        std::size_t i = entry->hash & mask;
        while (slots_[i] != kEmpty)
            i = (i + 1) & mask;
        slots_[i] = at;
    }
}

void Class_Section::compact() const
{
    // No holes means positions and index are already right.
    if (qsizetype(entries_.size()) == live_)
        return;
    std::vector<std::optional<Entry>> kept;
    kept.reserve(live_);
    for (auto &entry : entries_)
        if (entry)
            kept.push_back(std::move(entry));
    // Positions have shifted, so the old slots would point at the wrong entries.
    entries_ = std::move(kept);
    rebuildIndex();
}

bool Class_Section::Add(const QString &sKey, const QString &sValue)
{
    // Only the empty key is refused; a key of spaces is stored but stays unfindable.
    if (sKey.isEmpty())
        return false;
    setItem(sKey, sValue);
    return true;
}

QString Class_Section::DataLine(int position) const
{
    if (position < 1 || position > live_)
        return {};
    // Removes holes so that position - 1 indexes the live entries in order; entries_ and slots_
    // are mutable for this.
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
    // Remove leaves a hole here, then compact drops it and rebuilds the index.
    entries_[*at].reset();
    --live_;
    // Open addressing cannot simply empty a slot; rebuild instead.
    compact();
}

void Class_Section::Clear()
{
    entries_.clear();
    slots_.clear();
    live_ = 0;
}

QString Class_Section::Item(const QString &sKey) const
{
    const auto at = find(sKey);
    return at ? entries_[*at]->value : QString();
}

void Class_Section::setItem(const QString &sKey, const QString &sValue)
{
    QString oldValue;
    replaceItem(sKey, sValue, oldValue);
}

bool Class_Section::replaceItem(const QString &sKey, const QString &sValue, QString &oldValue)
{
    int oldLine = -1;
    return replaceItem(sKey, sValue, oldValue, -1, oldLine);
}

bool Class_Section::replaceItem(const QString &sKey, const QString &sValue, QString &oldValue,
                                int line, int &oldLine)
{
    // A blank key is stored but can never be found again, as before.
    const bool findable = !blank(sKey);
    // Blank keys get hash 0 and no lookup, so a repeated blank key appends another entry instead
    // of replacing one.
    const std::uint32_t hash = findable ? foldedHash(sKey) : 0;
    const auto old = findable ? find(sKey, hash) : std::nullopt;
    if (old) {
        oldValue = std::move(entries_[*old]->value);
        oldLine = entries_[*old]->line;
        entries_[*old].reset();
        --live_;
    }
    // Always appended, so entry order is the order of each key's last setting.
    entries_.push_back(Entry{sKey, sValue, hash, line});
    ++live_;
    const qsizetype at = qsizetype(entries_.size()) - 1;
    // Compacts once holes outnumber live entries by 16 or more; for example, 10 live entries allow
    // up to 36 stored. The rebuild indexes the new entry too.
    if (qsizetype(entries_.size()) > 2 * qsizetype(live_) + 16) {
        compact();
        return old.has_value();
    }
    if (!findable)
        return old.has_value();
    // The new live count would break the half-full rule, so the index is grown and rebuilt instead
    // of inserted into.
    if (std::size_t(live_) * 2 + 2 > slots_.size()) {
        rebuildIndex();
        return old.has_value();
    }
    // The replaced entry's slot now points at the new one; a new key takes
    // the first empty slot of its probe.
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    // A replaced key's old slot lies on its own probe path, and nothing before it has been emptied
    // since, so the probe stops there rather than at an empty slot.
    while (slots_[i] != kEmpty && (!old || slots_[i] != *old))
        i = (i + 1) & mask;
    slots_[i] = at;
    return old.has_value();
}

void Class_Section::reserve(int count)
{
    if (count <= live_)
        return;
    entries_.reserve(entries_.size() + std::size_t(count - live_));
    if (std::size_t(count) * 2 + 2 > slots_.size()) {
        const int live = live_;
        // live_ is raised for the duration of the rebuild so the table is sized for `count`, then
        // put back.
        live_ = count; // size the table for what is coming
        rebuildIndex();
        live_ = live;
    }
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
