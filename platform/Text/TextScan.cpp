#include "platform/Text/TextScan.h"

#include <QChar>

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#include <tmmintrin.h>
#endif

namespace platform::text_scan {

namespace {

#if defined(__SSE2__) && defined(__GNUC__)
#define QUORLEN_TEXT_SCAN_SSSE3 1
#endif

Path fastestPath()
{
#if defined(QUORLEN_TEXT_SCAN_SSSE3)
    if (__builtin_cpu_supports("ssse3"))
        return Path::Ssse3;
#endif
#if defined(__SSE2__)
    return Path::Sse2;
#else
    return Path::Scalar;
#endif
}

// The path every loop takes, chosen at the first call and by tests between
// saves and loads: one load per row or cell, not a guarded static.
constexpr int kUnchosen = -1;
std::atomic<int> chosen{kUnchosen};

[[gnu::noinline]] Path choose()
{
    const Path fastest = fastestPath();
    chosen.store(int(fastest), std::memory_order_relaxed);
    return fastest;
}

inline Path current()
{
    const int now = chosen.load(std::memory_order_relaxed);
    return now != kUnchosen ? Path(now) : choose();
}

// --- Encoding, one character at a time ------------------------------------------

char *putUtf8(char *out, char32_t c)
{
    if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
    } else {
        *out++ = char(0xF0 | (c >> 18));
        *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
    }
    *out++ = char(0x80 | (c & 0x3F));
    return out;
}

// Where encoding has got to: the next byte to write and the next unit.
struct Cursor
{
    char *out;
    const char16_t *p;
};

// A character that is not written as it stands: a line break, a TAB to
// mend, or half of a surrogate pair.
Cursor encodeSpecial(Cursor at, const char16_t *end, bool tabs)
{
    const char16_t u = *at.p++;
    if (u == u'\r' || u == u'\n') {
        if (u == u'\r' && at.p < end && *at.p == u'\n')
            ++at.p;
        return {putUtf8(at.out, 0x2028), at.p};
    }
    if (u < 0x80) {
        *at.out = tabs && u == u'\t' ? ' ' : char(u);
        return {at.out + 1, at.p};
    }
    if (QChar::isHighSurrogate(u) && at.p < end && QChar::isLowSurrogate(*at.p)) {
        const char32_t c = QChar::surrogateToUcs4(u, *at.p);
        return {putUtf8(at.out, c), at.p + 1};
    }
    return {putUtf8(at.out, QChar::ReplacementCharacter), at.p};
}

// One character. Film names mix ASCII with other letters every few
// characters, so branching on each character's kind would mispredict
// often: a character below U+10000 is built without branches and stored as
// one word, of which only its length counts.
inline Cursor encodeOne(Cursor at, const char16_t *end, bool tabs)
{
    const char16_t u = *at.p;
    const bool special =
        QChar::isSurrogate(u) || (u < 0x0E && (u == u'\r' || u == u'\n' || (tabs && u == u'\t')));
    if (special)
        return encodeSpecial(at, end, tabs);
    if constexpr (std::endian::native != std::endian::little)
        return {putUtf8(at.out, u), at.p + 1};
    const std::uint32_t two = 0x80C0u | (u >> 6) | (std::uint32_t(u & 0x3F) << 8);
    const std::uint32_t three = 0x8080E0u | (u >> 12) | (std::uint32_t((u >> 6) & 0x3F) << 8) |
                                (std::uint32_t(u & 0x3F) << 16);
    std::uint32_t word = u < 0x80 ? std::uint32_t(u) : two;
    word = u < 0x800 ? word : three;
    std::memcpy(at.out, &word, sizeof word);
    return {at.out + 1 + int(u >= 0x80) + int(u >= 0x800), at.p + 1};
}

Cursor encodeRest(Cursor at, const char16_t *end, bool tabs)
{
    while (at.p < end)
        at = encodeOne(at, end, tabs);
    return at;
}

char *encodeLineScalar(char *out, const char16_t *p, const char16_t *end, bool tabs)
{
    return encodeRest({out, p}, end, tabs).out;
}

// --- Scans, one character at a time ---------------------------------------------

void scanBreaksFrom(const char16_t *p, qsizetype i, qsizetype n, Breaks &found)
{
    for (; i < n; ++i) {
        found.tabs += p[i] == u'\t';
        found.lineBreak = found.lineBreak || p[i] == u'\r' || p[i] == u'\n';
    }
}

bool scanRowFrom(const char16_t *p, qsizetype i, qsizetype n, qsizetype maxTabs,
                 std::vector<qsizetype> &tabs, bool &lineSeparators)
{
    for (; i < n; ++i) {
        if (p[i] == u'\t') {
            if (qsizetype(tabs.size()) >= maxTabs)
                return false;
            tabs.push_back(i);
        }
        lineSeparators = lineSeparators || p[i] == 0x2028;
    }
    return true;
}

#if defined(__SSE2__)
// --- Eight characters at a time -------------------------------------------------

// Eight units (a pair may end one past them), one by one.
inline Cursor encodeEight(Cursor at, const char16_t *end, bool tabs)
{
    for (const char16_t *stop = at.p + 8; at.p < stop;)
        at = encodeOne(at, end, tabs);
    return at;
}

inline __m128i load(const char16_t *p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

// Lanes of eight units that are plain ASCII, and those that need mending.
inline __m128i asciiLanes(__m128i chunk)
{
    return _mm_cmpeq_epi16(_mm_and_si128(chunk, _mm_set1_epi16(short(0xFF80))),
                           _mm_setzero_si128());
}

inline __m128i mendLanes(__m128i chunk, bool tabs)
{
    const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi16(chunk, _mm_set1_epi16(u'\r')),
                                        _mm_cmpeq_epi16(chunk, _mm_set1_epi16(u'\n')));
    return tabs ? _mm_or_si128(breaks, _mm_cmpeq_epi16(chunk, _mm_set1_epi16(u'\t'))) : breaks;
}

// All eight lanes set in `lanes` and none in `mend`.
inline bool allPlain(__m128i lanes, __m128i mend)
{
    return _mm_movemask_epi8(_mm_andnot_si128(mend, lanes)) == 0xFFFF;
}

inline void storeAscii(char *out, __m128i chunk)
{
    _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(chunk, chunk));
}

char *encodeLineSse2(char *out, const char16_t *p, const char16_t *end, bool tabs)
{
    Cursor at{out, p};
    while (end - at.p >= 8) {
        const __m128i chunk = load(at.p);
        if (allPlain(asciiLanes(chunk), mendLanes(chunk, tabs))) {
            storeAscii(at.out, chunk);
            at = {at.out + 8, at.p + 8};
        } else {
            at = encodeEight(at, end, tabs);
        }
    }
    return encodeRest(at, end, tabs).out;
}

Breaks scanBreaksSse2(const char16_t *p, qsizetype n)
{
    Breaks found;
    qsizetype i = 0;
    const __m128i tab = _mm_set1_epi16(u'\t');
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    __m128i breaks = _mm_setzero_si128();
    while (i + 8 <= n) {
        // Each lane counts its TABs (a match is -1, subtracted); lanes are
        // summed before they could overflow.
        __m128i tabs = _mm_setzero_si128();
        for (int block = 0; block < 4096 && i + 8 <= n; ++block, i += 8) {
            const __m128i chunk = load(p + i);
            tabs = _mm_sub_epi16(tabs, _mm_cmpeq_epi16(chunk, tab));
            breaks = _mm_or_si128(
                breaks, _mm_or_si128(_mm_cmpeq_epi16(chunk, cr), _mm_cmpeq_epi16(chunk, lf)));
        }
        alignas(16) std::uint16_t lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i *>(lanes), tabs);
        for (const std::uint16_t lane : lanes)
            found.tabs += lane;
    }
    found.lineBreak = _mm_movemask_epi8(breaks) != 0;
    scanBreaksFrom(p, i, n, found);
    return found;
}

bool scanRowSse2(const char16_t *p, qsizetype n, qsizetype maxTabs, std::vector<qsizetype> &tabs,
                 bool &lineSeparators)
{
    qsizetype i = 0;
    const __m128i tab = _mm_set1_epi16(short(u'\t'));
    const __m128i separator = _mm_set1_epi16(short(0x2028));
    __m128i separators = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i chunk = load(p + i);
        separators = _mm_or_si128(separators, _mm_cmpeq_epi16(chunk, separator));
        // Two mask bits per unit; the lower of each pair marks a TAB.
        unsigned found = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(chunk, tab))) & 0x5555u;
        for (; found != 0; found &= found - 1) {
            if (qsizetype(tabs.size()) >= maxTabs)
                return false;
            tabs.push_back(i + std::countr_zero(found) / 2);
        }
    }
    lineSeparators = _mm_movemask_epi8(separators) != 0;
    return scanRowFrom(p, i, n, maxTabs, tabs, lineSeparators);
}

#if defined(QUORLEN_TEXT_SCAN_SSSE3)
// For each set of ASCII lanes among eight units below U+0800, the byte
// shuffle that drops the empty second byte of each ASCII lane, and the
// length of what is left.
struct CompactTable
{
    std::uint8_t shuffle[256][16];
    std::uint8_t length[256];
};

constexpr CompactTable makeCompactTable()
{
    CompactTable table{};
    for (int ascii = 0; ascii < 256; ++ascii) {
        int n = 0;
        for (int lane = 0; lane < 8; ++lane) {
            table.shuffle[ascii][n++] = std::uint8_t(2 * lane);
            if (!(ascii & (1 << lane)))
                table.shuffle[ascii][n++] = std::uint8_t(2 * lane + 1);
        }
        table.length[ascii] = std::uint8_t(n);
        while (n < 16)
            table.shuffle[ascii][n++] = 0x80;
    }
    return table;
}

alignas(16) constexpr CompactTable kCompactTable = makeCompactTable();

// As encodeLineSse2, and eight units below U+0800 (accented Latin, Greek,
// Cyrillic) also go at once: each becomes its one or two bytes in a lane of
// its own, and a byte shuffle closes the gaps.
__attribute__((target("ssse3"))) char *encodeLineSsse3(char *out, const char16_t *p,
                                                       const char16_t *end, bool tabs)
{
    Cursor at{out, p};
    while (end - at.p >= 8) {
        const __m128i chunk = load(at.p);
        const __m128i ascii = asciiLanes(chunk);
        const __m128i mend = mendLanes(chunk, tabs);
        if (allPlain(ascii, mend)) {
            storeAscii(at.out, chunk);
            at = {at.out + 8, at.p + 8};
            continue;
        }
        const __m128i narrow = _mm_cmpeq_epi16(_mm_and_si128(chunk, _mm_set1_epi16(short(0xF800))),
                                               _mm_setzero_si128());
        if (!allPlain(narrow, mend)) {
            at = encodeEight(at, end, tabs);
            continue;
        }
        // Two bytes per lane, first byte low: 110xxxxx 10xxxxxx.
        const __m128i lead = _mm_or_si128(_mm_srli_epi16(chunk, 6), _mm_set1_epi16(0x00C0));
        const __m128i trail = _mm_slli_epi16(
            _mm_or_si128(_mm_and_si128(chunk, _mm_set1_epi16(0x003F)), _mm_set1_epi16(0x0080)), 8);
        const __m128i lanes = _mm_or_si128(_mm_and_si128(ascii, chunk),
                                           _mm_andnot_si128(ascii, _mm_or_si128(lead, trail)));
        const int asciiMask = _mm_movemask_epi8(_mm_packs_epi16(ascii, _mm_setzero_si128()));
        const __m128i shuffle =
            _mm_load_si128(reinterpret_cast<const __m128i *>(kCompactTable.shuffle[asciiMask]));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(at.out), _mm_shuffle_epi8(lanes, shuffle));
        at = {at.out + kCompactTable.length[asciiMask], at.p + 8};
    }
    return encodeRest(at, end, tabs).out;
}
#endif
#endif

} // namespace

std::vector<Path> availablePaths()
{
    std::vector<Path> paths{Path::Scalar};
#if defined(__SSE2__)
    paths.push_back(Path::Sse2);
#endif
#if defined(QUORLEN_TEXT_SCAN_SSSE3)
    if (fastestPath() == Path::Ssse3)
        paths.push_back(Path::Ssse3);
#endif
    return paths;
}

Path path()
{
    return current();
}

bool usePath(Path path)
{
    for (const Path available : availablePaths()) {
        if (available == path) {
            chosen.store(int(path), std::memory_order_relaxed);
            return true;
        }
    }
    return false;
}

const char *pathName(Path path)
{
    switch (path) {
    case Path::Scalar:
        return "Scalar";
    case Path::Sse2:
        return "Sse2";
    case Path::Ssse3:
        return "Ssse3";
    }
    return "?";
}

char *encodeLine(char *out, const char16_t *p, const char16_t *end, bool tabs)
{
    switch (current()) {
#if defined(QUORLEN_TEXT_SCAN_SSSE3)
    case Path::Ssse3:
        return encodeLineSsse3(out, p, end, tabs);
#endif
#if defined(__SSE2__)
    case Path::Sse2:
        return encodeLineSse2(out, p, end, tabs);
#endif
    default:
        return encodeLineScalar(out, p, end, tabs);
    }
}

Breaks scanBreaks(QStringView text)
{
    const auto *p = reinterpret_cast<const char16_t *>(text.utf16());
#if defined(__SSE2__)
    if (current() != Path::Scalar)
        return scanBreaksSse2(p, text.size());
#endif
    Breaks found;
    scanBreaksFrom(p, 0, text.size(), found);
    return found;
}

bool scanRow(QStringView row, qsizetype maxTabs, std::vector<qsizetype> &tabs, bool &lineSeparators)
{
    tabs.clear();
    lineSeparators = false;
    const auto *p = reinterpret_cast<const char16_t *>(row.utf16());
#if defined(__SSE2__)
    if (current() != Path::Scalar)
        return scanRowSse2(p, row.size(), maxTabs, tabs, lineSeparators);
#endif
    return scanRowFrom(p, 0, row.size(), maxTabs, tabs, lineSeparators);
}

} // namespace platform::text_scan
