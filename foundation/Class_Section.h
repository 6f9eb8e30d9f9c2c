#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// One section of an INI document: keys with their values, in the order of
// their last setting. Keys are found without regard to letter case through an
// index, so a section of tens of thousands of keys loads in linear time.
// Names, keys and values are stored exactly as set: nothing is trimmed,
// unquoted or escaped.
class Class_Section
{
public:
    QString Key() const { return key_; }
    void setKey(const QString &sNewValue) { key_ = sNewValue; }

    // False for an empty key; otherwise sets it as setItem does.
    bool Add(const QString &sKey, const QString &sValue);
    int Count() const { return live_; }
    // "key=value" of the entry at position 1..Count, or of the named key.
    QString DataLine(int position) const;
    QString DataLine(const QString &sKey) const;
    // False for a key that is empty or spaces only; otherwise compares the
    // key as given (not trimmed) without regard to letter case.
    bool Exists(const QString &sKey) const;
    void Remove(const QString &sKey);
    void Clear();
    // The key's value, or "" when it does not exist.
    QString Item(const QString &sKey) const;
    // Replaces the key's entry by a new one at the end.
    void setItem(const QString &sKey, const QString &sValue);
    // As setItem; true when the key was set before, its value until now then
    // handed back in `oldValue`. Looks the key up once, for readers of large
    // files.
    bool replaceItem(const QString &sKey, const QString &sValue, QString &oldValue);
    // The same for a reader that notes where each line stood in its text:
    // `line` is the new entry's line number, and the replaced entry's is
    // handed back in `oldLine` (-1 for an entry set without one).
    bool replaceItem(const QString &sKey, const QString &sValue, QString &oldValue, int line,
                     int &oldLine);
    QStringList ItemKeys() const;
    // Makes room for `count` keys in all, for writers that know the size.
    void reserve(int count);
    QString Value(const QString &sKey, const QString &sDefault) const;

    // The entries in order, for writers that walk the whole section.
    template <typename Visit> void forEach(Visit visit) const
    {
        for (const auto &entry : entries_)
            if (entry)
                visit(entry->key, entry->value);
    }
    // The same, with each entry's line number as its reader gave it (-1 for
    // none).
    template <typename Visit> void forEachLine(Visit visit) const
    {
        for (const auto &entry : entries_)
            if (entry)
                visit(entry->key, entry->value, entry->line);
    }

private:
    struct Entry
    {
        QString key;
        QString value;
        // 32 bits of hash beside the line number keep an entry as small as
        // it was with the hash alone: a catalogue holds tens of thousands.
        std::uint32_t hash = 0;
        int line = -1;
    };
    static bool blank(const QString &sKey);
    static std::uint32_t foldedHash(QStringView key);
    std::optional<qsizetype> find(const QString &sKey) const;
    std::optional<qsizetype> find(QStringView key, std::uint32_t hash) const;
    void rebuildIndex() const;
    void compact() const;

    QString key_;
    // Removed entries leave a hole until the next compaction, so that
    // replacing a key does not shift every entry after it.
    mutable std::vector<std::optional<Entry>> entries_;
    // Open-addressing index of the live entries by case-folded key: looking
    // a key up allocates nothing. Slots hold an entry position or kEmpty.
    mutable std::vector<qsizetype> slots_;
    int live_ = 0;
};
