// Library operations on a catalogue of 32,767 films, loaded from its file as
// the program loads it, each printed as a ratio to a baseline measured in
// the same run:
//   filter:  category filter of the view vs copying the same rows' texts
//   search:  name search vs lower-casing every name
//   recount: category counts vs one pass over every category cell
//   save:    rating one film and saving vs a bare atomic write of the same bytes
//   select:  finding the last film by Id and drawing its cover vs drawing the cover
// and the same steps through the main window on that catalogue (the "window"
// figures: the filter and search with their tile rebuild and selection, the
// recount with its language texts, the rating with its save and recount, and
// a click's selection sync with stars, tile outlines and cover), each timed
// until the window has painted what it changed, as a user waits for it, and
// each against its baseline on the window's own catalogue. The window's
// select waits until the cover panel has painted the film's cover, decoded
// by the program's picture decoder, as its baseline decodes and draws it. The films spread
// over the program's 18 categories, and each has a cover file of its own.
//
// A figure and its baseline are timed in turn, run by run. Every run of a
// filter, a search or a selection asks for another category, word or film
// than the run before, as a user's next click does: the window keeps what it
// drew last (the cover panel, the tiles' covers), and a repeat of the same
// click would time that memory rather than the work.
#include "bench/BenchSupport.h"
#include "library/Catalogue.h"
#include "main_window/Form_Principal.h"
#include "main_window/Pages/LibraryPage.h"
#include "platform/Grid/FlexGrid.h"
#include "platform/Pictures/PictureDecoders.h"
#include "platform/Pictures/Pictures.h"
#include "tests/support/MainWindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <cstdio>
#include <functional>
#include <vector>

using platform::FlexGrid;
using namespace catalogue;

namespace {

constexpr int kRuns = 9;

// Words of many scripts and lengths for the made-up films.
const QStringList kWords = {"Cidade", "de",    "Deus",   "Amélie",   "Le",   "destin", "O",
                            "Auto",   "da",    "Tiger",  "千と千尋", "рука", "Ça",     "naïve",
                            "café",   "über",  "night",  "the",      "of",   "and",    "return",
                            "king",   "river", "summer", "dreams"};

// Words of the names, one for each run of a search: none is part of
// another, so each finds its own films.
constexpr std::array<const char *, kRuns> kSearches = {
    "night", "river", "summer", "dreams", "king", "return", "Tiger", "Cidade", "destin"};
static_assert(kRuns <= kCategoryCount, "a run's category is one no earlier run asked for");

QString categoryOfRun(int run)
{
    return bench::kEnglishCategories[run % kCategoryCount];
}

// The catalogue as the program holds it: written to `file` and loaded back.
// `rows` gets the rows as read, which the program's saves reuse.
bool loadCatalogue(FlexGrid &master, const QString &file, std::shared_ptr<SavedRows> &rows)
{
    FlexGrid made;
    shapeGrid(made);
    bench::fillFilms(made, kMaxFilms, kWords, bench::kEnglishCategories);
    if (save(made, file, true) != SaveResult::Written)
        return false;
    const LoadReport report = load(master, file);
    rows = report.savedRows;
    return report.result == LoadResult::Loaded && filmCount(master) == kMaxFilms;
}

double medianMs(const std::function<void()> &work)
{
    return bench::medianMs(work, kRuns);
}

bench::Medians alike(const std::function<void(int)> &figure,
                     const std::function<void(int)> &baseline,
                     const std::function<void(int)> &prepare = {})
{
    return bench::alternateMedians(figure, baseline, kRuns, prepare);
}

void report(const char *name, const bench::Medians &m)
{
    bench::report(name, m.figure, m.baseline);
}

QByteArray fileBytes(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// What a durable save must do and nothing more: the same bytes into a
// temporary file beside the target, flushed, renamed, the folder flushed.
void bareWrite(const QString &file, const QByteArray &bytes)
{
    QSaveFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
    out.commit();
    bench::syncFolder(file);
}

// The rows' texts of one category copied out, as a filter copies them.
std::size_t copyCategory(const FlexGrid &master, const QString &category)
{
    std::vector<QStringList> copied;
    for (int r = 1; r < master.Rows(); ++r)
        if (master.textRef(r, ColCategory) == category)
            copied.push_back(master.rowTexts(r));
    return copied.size();
}

qsizetype lowerNames(const FlexGrid &master)
{
    qsizetype lowered = 0;
    for (int r = 1; r < master.Rows(); ++r)
        lowered += master.textRef(r, ColName).toLower().size();
    return lowered;
}

int passOverCategories(const FlexGrid &master, const QString &text)
{
    int seen = 0;
    for (int r = 1; r < master.Rows(); ++r)
        seen += master.textRef(r, ColCategory) == text;
    return seen;
}

// Counts the paints of one widget, to show that a figure includes its paint.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Remembers which picture a label showed when it was last painted.
class PaintedPicture : public QObject
{
public:
    explicit PaintedPicture(QLabel *label) : label_(label) { label->installEventFilter(this); }
    qint64 key = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            key = label_->pixmap().cacheKey();
        return false;
    }

private:
    QLabel *label_;
};

// Paints whatever the window has pending, as the event loop does next.
void paintPending()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// `work` and the paint it causes; anything pending from before is painted
// first, outside the clock.
std::function<void(int)> painted(const std::function<void(int)> &work)
{
    return [work](int run) {
        work(run);
        paintPending();
    };
}

// The cover panel's drawing: the picture stretched over 200 x 200 pixels.
QPixmap drawCover(const QString &path)
{
    QPixmap panel(200, 200);
    panel.fill(Qt::white);
    const QImage picture = platform::pictures::load(path);
    if (!picture.isNull()) {
        QPainter p(&panel);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(panel.rect(), picture);
    }
    return panel;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // No program folder with its lib/ here: the covers are decoded by the
    // decoder program of this build.
    platform::pictures::decoders::setProgram(QStringLiteral(QUORLEN_PICTURE_DECODER));
    QTemporaryDir dir;
    const QString file = dir.filePath("Library.ini");
    FlexGrid master, view;
    std::shared_ptr<SavedRows> savedRows;
    if (!loadCatalogue(master, file, savedRows)) {
        std::fprintf(stderr, "cannot write and load the catalogue in %s\n", qPrintable(dir.path()));
        return 1;
    }
    shapeGrid(view);
    std::printf("catalogue: %d films\n", filmCount(master));

    std::size_t copied = 0;
    report("filter", alike([&](int run) { filterCategory(master, view, categoryOfRun(run)); },
                           [&](int run) { copied += copyCategory(master, categoryOfRun(run)); }));

    qsizetype lowered = 0;
    report("search",
           alike([&](int run) { searchName(master, view, QString::fromLatin1(kSearches[run])); },
                 [&](int) { lowered += lowerNames(master); }));

    std::array<QString, kCategoryCount> texts;
    for (int i = 0; i < kCategoryCount; ++i)
        texts[i] = bench::kEnglishCategories[i];
    int seen = 0;
    report("recount", alike([&](int) { countCategories(master, texts); },
                            [&](int) { seen += passOverCategories(master, texts[0]); }));

    // save after one change
    const QByteArray bytes = fileBytes(file);
    const QString bare = dir.filePath("Bare.ini");
    int rating = 0;
    report("save", alike(
                       [&](int) {
                           // The data steps of a star click: the change and the
                           // save. The window's figure below adds the category
                           // bar's refill that follows every save.
                           setCell(master, view, kMaxFilms / 2, ColRating,
                                   QString::number(++rating % 6));
                           SaveGuard guard = SaveGuard::None;
                           save(master, file, guard, QString(), nullptr, savedRows.get());
                       },
                       [&](int) { bareWrite(bare, bytes); }));
    if (qEnvironmentVariableIsSet("BENCH_DETAIL")) {
        std::printf("  set %.2f ms, save %.2f ms\n",
                    medianMs([&] { setCell(master, view, kMaxFilms / 2, ColRating, "1"); }),
                    medianMs([&] {
                        SaveGuard guard = SaveGuard::None;
                        save(master, file, guard, QString(), nullptr, savedRows.get());
                    }));
    }

    // select: find the last film by Id, read its rating, draw its cover
    QImage cover(640, 960, QImage::Format_RGB32);
    cover.fill(Qt::darkCyan);
    const QString coverFile = dir.filePath("cover.jpg");
    cover.save(coverFile, "JPG");
    master.setTextMatrix(kMaxFilms, ColCover, coverFile);
    showAll(master, view);
    QString stars;
    report("select", alike(
                         [&](int) {
                             const auto id = idOfRow(view, view.Rows() - 1);
                             const int m = rowOf(master, *id);
                             stars = master.TextMatrix(m, ColRating);
                             drawCover(master.TextMatrix(m, ColCover));
                         },
                         [&](int) { drawCover(coverFile); }));

    // The same through the main window, on a program folder holding this
    // catalogue (every film with a cover of its own, so no draw is cached).
    QTemporaryDir folder;
    QDir(folder.path()).mkpath("Options");
    QDir(folder.path()).mkpath("Languages");
    QDir(folder.path()).mkpath("Data");
    QFile::copy(QStringLiteral(QUORLEN_SOURCE_DIR "/foundation/Languages/English.lng"),
                folder.filePath("Languages/English.lng"));
    {
        QFile prefs(folder.filePath("Options/Properties.ini"));
        prefs.open(QIODevice::WriteOnly);
        prefs.write("[Preferences]\r\nLanguage=English\r\n");
    }
    if (!bench::writeOwnCovers(master, dir.filePath("Covers"))) {
        std::fprintf(stderr, "cannot write the cover files\n");
        return 1;
    }
    const QString windowFile = folder.filePath("Data/Library.ini");
    save(master, windowFile, true);
    const QByteArray windowBytes = fileBytes(windowFile);
    const auto opened = test_support::OpenMainWindow(
        folder.path(), [](const QString &, const QString &) {}, {1200, 800});
    Form_Principal &window = *opened;
    const FlexGrid &films = test_support::MasterOf(window);
    platform::FlexGrid &categories = window.findChild<GridControl *>("Lista_Categorias")->cells();
    PaintCounter listPaints(test_support::ListOf(window)->viewport());
    // One step of the window, painted, many times over, for a profiler to
    // look at: BENCH_PROFILE=filter, search, save or select.
    const QByteArray profile = qgetenv("BENCH_PROFILE");
    if (!profile.isEmpty()) {
        platform::FlexGrid &shown = test_support::ListOf(window)->cells();
        for (int i = 0; i < 300; ++i) {
            if (profile == "filter") {
                categories.setRow(2 + i % kCategoryCount);
                test_support::LibraryOf(window).Lista_Categorias_Click();
            } else if (profile == "search") {
                test_support::LibraryOf(window).search(QString::fromLatin1(kSearches[i % kRuns]));
            } else if (profile == "save") {
                test_support::LibraryOf(window).Classificar_Filme(i % 5 + 1);
            } else if (profile == "select") {
                const int r = shown.Rows() - 1 - i % 20;
                shown.select(r, 0, r, ColumnCount - 1);
                Q_EMIT shown.Click();
            }
            paintPending();
        }
        return 0;
    }
    const auto beforeEach = [](int) { paintPending(); };
    report("filter (window)",
           alike(
               painted([&](int run) {
                   // Row 1 is "All", then the categories in order.
                   categories.setRow(2 + run % kCategoryCount);
                   test_support::LibraryOf(window).Lista_Categorias_Click();
               }),
               [&](int run) { copied += copyCategory(films, categoryOfRun(run)); }, beforeEach));
    const int filterPaints = listPaints.paints;
    report("search (window)",
           alike(
               painted([&](int run) {
                   test_support::LibraryOf(window).search(QString::fromLatin1(kSearches[run]));
               }),
               [&](int) { lowered += lowerNames(films); }, beforeEach));
    if (qEnvironmentVariableIsSet("BENCH_DETAIL")) {
        // Where the window's search spends its time.
        platform::FlexGrid &shown = test_support::ListOf(window)->cells();
        int selections = 0;
        std::printf("  search data %.2f ms, tiles cleared %.2f ms, icons %.2f ms, gallery %.2f "
                    "ms, selection %.2f ms\n",
                    medianMs([&] { searchName(test_support::MasterOf(window), shown, "Night"); }),
                    medianMs([&] { test_support::LibraryOf(window).Apagar_Objectos_Criados(); }),
                    medianMs([&] { test_support::LibraryOf(window).Preenche_Lista_Icons(); }),
                    medianMs([&] { test_support::LibraryOf(window).Preenche_Lista_Galeria(); }),
                    medianMs([&] {
                        // Another film each time: the panel keeps the cover it drew last.
                        const int row = 1 + ++selections % (shown.Rows() - 1);
                        shown.select(row, 0, row, shown.Cols() - 1);
                        test_support::LibraryOf(window).Lista_Filmes_Click();
                    }));
    }
    if (qEnvironmentVariableIsSet("BENCH_DETAIL"))
        std::printf("  film list paints per filter %.1f\n", double(filterPaints) / kRuns);
    report("recount (window)",
           alike(
               painted([&](int) { test_support::LibraryOf(window).Preenche_Lista_Categorias(); }),
               [&](int) { seen += passOverCategories(films, texts[0]); }, beforeEach));
    categories.setRow(1);
    test_support::LibraryOf(window).Lista_Categorias_Click();
    platform::FlexGrid &list = test_support::ListOf(window)->cells();
    list.select(kMaxFilms / 2, 0, kMaxFilms / 2, ColumnCount - 1);
    report("save (window)",
           alike(
               painted([&](int) {
                   test_support::LibraryOf(window).Classificar_Filme(++rating % 5 + 1);
               }),
               [&](int) { bareWrite(dir.filePath("Bare.ini"), windowBytes); }, beforeEach));
    // Each run selects another film, and the baseline draws that film's cover.
    // The click shows the no-cover picture at once and the film's cover when
    // its decoder has answered: the clock runs until the panel has painted
    // the cover (or, should it never come, for 30 s, and the run counts as
    // failed).
    const auto selectedRow = [](int run) { return kMaxFilms - kRuns + run; };
    PaintedPicture panel(window.findChild<QLabel *>("Imagem_Capa"));
    int coversShown = 0;
    report("select (window)",
           alike(
               [&](int run) {
                   const int row = selectedRow(run);
                   list.select(row, 0, row, ColumnCount - 1);
                   Q_EMIT list.Click();
                   const qint64 noCover =
                       window.findChild<QLabel *>("Imagem_Capa")->pixmap().cacheKey();
                   const auto coverPainted = [&] {
                       const qint64 shown =
                           window.findChild<QLabel *>("Imagem_Capa")->pixmap().cacheKey();
                       return shown != noCover && panel.key == shown;
                   };
                   bool late = false;
                   QObject deadline;
                   QTimer::singleShot(30000, &deadline, [&late] { late = true; });
                   paintPending();
                   while (!coverPainted() && !late) {
                       QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                       paintPending();
                   }
                   coversShown += coverPainted();
               },
               [&](int run) { drawCover(list.TextMatrix(selectedRow(run), ColCover)); },
               beforeEach));
    if (coversShown != kRuns) {
        std::fprintf(stderr, "the cover panel painted %d of %d covers\n", coversShown, kRuns);
        return 1;
    }
    return (copied == 0 || lowered == 0 || seen < 0 || stars.isEmpty()) ? 1 : 0;
}
