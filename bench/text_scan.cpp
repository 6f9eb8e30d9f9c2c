// Encodes the cells of 32,767 films as a catalogue save does (each cell on
// its own, TABs and line breaks mended) on each path of platform/Text/TextScan,
// and prints each path's time as a ratio to the SSE2 path's in the same run:
//   encode <texts> <path>: that path vs SSE2, on the same texts
// for three kinds of texts:
//   english:    English names and comments, ASCII alone
//   portuguese: Portuguese names and comments, an accented letter every few
//               words
//   cyrillic:   Russian and Greek names and comments, nearly all two-byte
//               letters
// The figures decide which paths are worth their code: a path is kept only
// where it is ahead of SSE2 on texts a catalogue holds.
#include "platform/Text/TextScan.h"

#include "bench/BenchSupport.h"

#include <QCoreApplication>

#include <cstdio>
#include <vector>

namespace {

namespace text_scan = platform::text_scan;

constexpr int kFilms = 32767;
constexpr int kRuns = 15;

const QStringList kEnglish = {
    "The",  "Last",  "Night", "of",   "a",     "Summer", "River", "King",  "Return", "Dark",
    "City", "Love",  "Story", "Lost", "World", "House",  "great", "film",  "with",   "an",
    "cast", "and",   "the",   "is",   "about", "family", "who",   "moves", "to",     "small",
    "town", "near",  "sea",   "seen", "at",    "cinema", "in",    "watch", "again",  "later",
    "cut",  "music", "long",  "but",  "worth", "it",     "copy",  "from",  "DVD",    "1984"};

const QStringList kPortuguese = {
    "A",         "noite",     "de",     "São",      "João",    "na",     "cidade",   "coração",
    "não",       "é",         "fácil",  "história", "família", "irmão",  "três",     "mães",
    "verão",     "à",         "beira",  "do",       "mar",     "ação",   "aventura", "música",
    "país",      "último",    "lições", "órfão",    "criança", "escola", "memórias", "viagem",
    "português", "Conceição", "filme",  "para",     "ver",     "com",    "ótimo",    "está",
    "também",    "até",       "já",     "você",     "pássaro", "Lisboa", "Évora",    "Algarve",
    "um",        "uma",       "que",    "se",       "em",      "os",     "as",       "por"};

const QStringList kCyrillic = {
    "Война",    "и",       "мир",    "Брат",    "Сталкер", "Солярис", "Зеркало", "Москва",
    "слезам",   "не",      "верит",  "Летят",   "журавли", "фильм",   "о",       "семье",
    "Οδύσσεια", "Ζορμπάς", "ο",      "Έλληνας", "Ταινία",  "για",     "την",     "θάλασσα",
    "очень",    "хороший", "актёры", "музыка",  "история", "любовь",  "ночь",    "город"};

// The cells of kFilms films made up from `pool` (bench::fillFilms: the same
// films on every run), in the order a save encodes them.
std::vector<QString> cells(const QStringList &pool)
{
    platform::FlexGrid grid;
    grid.setCols(9);
    bench::fillFilms(grid, kFilms, pool);
    std::vector<QString> all;
    all.reserve(std::size_t(grid.Rows()) * 9);
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            all.push_back(grid.textRef(r, c));
    return all;
}

// Every cell encoded into one block, as the save's row runs do; the bytes
// written, so that a path that skipped its work would show.
qsizetype encodeAll(const std::vector<QString> &texts, QByteArray &block)
{
    char *out = block.data();
    for (const QString &text : texts) {
        const auto *p = reinterpret_cast<const char16_t *>(text.utf16());
        out = text_scan::encodeLine(out, p, p + text.size(), true);
    }
    return out - block.constData();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::vector<text_scan::Path> paths = text_scan::availablePaths();
    if (!text_scan::usePath(text_scan::Path::Sse2)) {
        std::fprintf(stderr, "no SSE2 path on this build: nothing to compare\n");
        return 1;
    }
    const struct
    {
        const char *name;
        const QStringList &pool;
    } kinds[] = {{"english", kEnglish}, {"portuguese", kPortuguese}, {"cyrillic", kCyrillic}};
    for (const auto &kind : kinds) {
        const std::vector<QString> texts = cells(kind.pool);
        qsizetype units = 0;
        for (const QString &text : texts)
            units += text.size();
        QByteArray block(3 * units + text_scan::kEncodeSlack, Qt::Uninitialized);
        block.fill('\0'); // touched once, outside the clock
        text_scan::usePath(text_scan::Path::Sse2);
        const qsizetype expected = encodeAll(texts, block);
        std::printf("%s: %lld characters, %lld bytes of UTF-8\n", kind.name, qint64(units),
                    qint64(expected));
        for (const text_scan::Path path : paths) {
            if (path == text_scan::Path::Sse2)
                continue;
            bool same = true;
            const auto run = [&](text_scan::Path chosen) {
                text_scan::usePath(chosen);
                same = same && encodeAll(texts, block) == expected;
            };
            const auto [figure, baseline] = bench::alternateMedians(
                [&](int) { run(path); }, [&](int) { run(text_scan::Path::Sse2); }, kRuns);
            if (!same) {
                std::fprintf(stderr, "%s wrote other bytes than SSE2\n", text_scan::pathName(path));
                return 1;
            }
            const QByteArray name =
                QByteArray("encode ") + kind.name + ' ' + text_scan::pathName(path);
            bench::report(name.constData(), figure, baseline);
        }
    }
    return 0;
}
