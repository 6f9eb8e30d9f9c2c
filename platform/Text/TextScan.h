#pragma once

#include <QStringView>

#include <vector>

// The inner loops over the catalogue's text: encoding it as UTF-8 on the
// way to the file, and scanning it for TABs and line breaks. A catalogue is
// tens of thousands of rows of hundreds of characters, so each loop has a
// path that takes eight characters at a time where the processor allows,
// beside the plain one that every build has. The fastest path this build
// and processor can run is chosen once; tests and benchmarks choose each in
// turn, so that every path is held to the plain one.
namespace platform::text_scan {

enum class Path {
    Scalar, // one character at a time, on any processor
    Sse2,   // eight characters at a time (every x86-64 processor)
    Ssse3,  // as Sse2, and eight accented letters at a time when encoding
};

// The paths this build and processor can run, plainest first.
std::vector<Path> availablePaths();
// The path every loop takes: the last of availablePaths() unless usePath
// chose another.
Path path();
// Makes every loop take `path` from now on; false, changing nothing, when
// it is not available here. For tests and benchmarks.
bool usePath(Path path);
// The path's name, for test names and figures.
const char *pathName(Path path);

// How far past three bytes per unit encodeLine may store.
constexpr qsizetype kEncodeSlack = 16;

// Encodes [p, end) as UTF-8 exactly as QStringEncoder does (an unpaired
// surrogate becomes U+FFFD), mending on the way: CR LF, CR and LF become
// U+2028, and with `tabs` a TAB becomes a space. `out` has room for three
// bytes per unit and kEncodeSlack more; bytes past the returned end may
// have been overwritten within that room. Saving a catalogue is mostly this.
char *encodeLine(char *out, const char16_t *p, const char16_t *end, bool tabs);

// The characters of a text that break the file format: how many TABs, and
// whether a CR or an LF occurs.
struct Breaks
{
    qsizetype tabs = 0;
    bool lineBreak = false;
};
Breaks scanBreaks(QStringView text);

// The positions of a catalogue row's TABs, in `tabs`, and whether it holds
// a line separator (U+2028), in one pass over the row: false, with `tabs`
// holding the first `maxTabs`, as soon as it has more than `maxTabs` TABs.
bool scanRow(QStringView row, qsizetype maxTabs, std::vector<qsizetype> &tabs,
             bool &lineSeparators);

} // namespace platform::text_scan
