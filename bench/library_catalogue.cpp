// Library operations on a catalogue of 32,767 films, each printed as a ratio
// to a baseline measured in the same run:
//   filter:  category filter of the view vs copying the same rows' texts
//   search:  name search vs lower-casing every name
//   recount: category counts vs one pass over every category cell
//   save:    rating one film and saving vs a bare atomic write of the same bytes
//   select:  finding the last film by Id and drawing its cover vs drawing the cover
// and the same steps through the main window on that catalogue (the "window"
// figures: the filter and search with their tile rebuild and selection, the
// recount with its language texts, the rating with its save and recount, and
// a click's selection sync with stars, tile outlines and cover), each timed
// until the window has painted what it changed, as a user waits for it. The
// films spread over the program's 18 categories, and each has a cover file
// of its own.
#include "bench/BenchSupport.h"
#include "library/Catalogue.h"
#include "main_window/Form_Principal.h"
#include "platform/FlexGrid.h"
#include "platform/Pictures.h"
#include "tests/support/MainWindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using platform::FlexGrid;
using namespace catalogue;

namespace {

constexpr int kRuns = 9;

// Words of many scripts and lengths for the made-up films.
const QStringList kWords = {"Cidade", "de",    "Deus",   "Amélie",   "Le",   "destin", "O",
                            "Auto",   "da",    "Tiger",  "千と千尋", "рука", "Ça",     "naïve",
                            "café",   "über",  "night",  "the",      "of",   "and",    "return",
                            "king",   "river", "summer", "dreams"};

void fill(FlexGrid &g)
{
    shapeGrid(g);
    bench::fillFilms(g, kMaxFilms, kWords, bench::kEnglishCategories);
}

double medianMs(const std::function<void()> &work)
{
    return bench::medianMs(work, kRuns);
}

using bench::report;
using bench::syncFolder;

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

// Paints whatever the window has pending, as the event loop does next.
void paintPending()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// The median time of `work` and the paint it causes; anything pending from
// before is painted first, outside the clock.
double paintedMs(const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        paintPending();
        times.push_back(bench::elapsedMs([&] {
            work();
            paintPending();
        }));
    }
    return bench::median(times);
}
// The cover panel's drawing: the picture stretched over 200 x 200 pixels.
QPixmap drawCover(const QString &path)
{
    QPixmap panel(200, 200);
    panel.fill(Qt::white);
    const QImage picture = platform::Pictures::load(path);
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
    QTemporaryDir dir;
    FlexGrid master, view;
    fill(master);
    shapeGrid(view);
    std::printf("catalogue: %d films\n", filmCount(master));

    // filter
    std::vector<QStringList> copied;
    const double copyBaseline = medianMs([&] {
        copied.clear();
        for (int r = 1; r < master.Rows(); ++r)
            if (master.textRef(r, ColCategory) == QLatin1String("Drama"))
                copied.push_back(master.rowTexts(r));
    });
    const double filterMs = medianMs([&] { filterCategory(master, view, "Drama"); });
    report("filter", filterMs, copyBaseline);

    // search
    qsizetype lowered = 0;
    const double lowerBaseline = medianMs([&] {
        lowered = 0;
        for (int r = 1; r < master.Rows(); ++r)
            lowered += master.textRef(r, ColName).toLower().size();
    });
    const double searchMs = medianMs([&] { searchName(master, view, "Night"); });
    report("search", searchMs, lowerBaseline);

    // recount
    std::array<QString, kCategoryCount> texts;
    for (int i = 0; i < kCategoryCount; ++i)
        texts[i] = bench::kEnglishCategories[i];
    int seen = 0;
    const double passBaseline = medianMs([&] {
        seen = 0;
        for (int r = 1; r < master.Rows(); ++r)
            seen += master.textRef(r, ColCategory) == texts[0];
    });
    const double countMs = medianMs([&] { countCategories(master, texts); });
    report("recount", countMs, passBaseline);

    // save after one change
    const QString file = dir.filePath("Library.ini");
    save(master, file, true);
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    in.close();
    const QString bare = dir.filePath("Bare.ini");
    const double writeBaseline = medianMs([&] {
        QSaveFile out(bare);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        out.commit();
        syncFolder(bare);
    });
    int rating = 0;
    const double saveMs = medianMs([&] {
        // As a star click: the change and the save (a rating changes no
        // category count, so nothing is recounted).
        setCell(master, view, kMaxFilms / 2, ColRating, QString::number(++rating % 6));
        save(master, file, true);
    });
    report("save", saveMs, writeBaseline);
    if (qEnvironmentVariableIsSet("BENCH_DETAIL")) {
        std::printf("  set %.2f ms, save %.2f ms\n",
                    medianMs([&] { setCell(master, view, kMaxFilms / 2, ColRating, "1"); }),
                    medianMs([&] { save(master, file, true); }));
    }

    // select: find the last film by Id, read its rating, draw its cover
    QImage cover(640, 960, QImage::Format_RGB32);
    cover.fill(Qt::darkCyan);
    const QString coverFile = dir.filePath("cover.jpg");
    cover.save(coverFile, "JPG");
    master.setTextMatrix(kMaxFilms, ColCover, coverFile);
    showAll(master, view);
    const double drawBaseline = medianMs([&] { drawCover(coverFile); });
    QString stars;
    const double selectMs = medianMs([&] {
        const auto id = idOfRow(view, view.Rows() - 1);
        const int m = rowOf(master, *id);
        stars = master.TextMatrix(m, ColRating);
        drawCover(master.TextMatrix(m, ColCover));
    });
    report("select", selectMs, drawBaseline);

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
    save(master, folder.filePath("Data/Library.ini"), true);
    const auto opened = test_support::OpenMainWindow(
        folder.path(), [](const QString &, const QString &) {}, {1200, 800});
    Form_Principal &window = *opened;
    platform::FlexGrid &categories = window.Lista_Categorias->dados();
    PaintCounter listPaints(window.Lista_Filmes->viewport());
    // One step of the window, painted, many times over, for a profiler to
    // look at: BENCH_PROFILE=filter, search, save or select.
    const QByteArray profile = qgetenv("BENCH_PROFILE");
    if (!profile.isEmpty()) {
        platform::FlexGrid &shown = window.Lista_Filmes->dados();
        for (int i = 0; i < 300; ++i) {
            if (profile == "filter") {
                categories.setRow(i % 2 ? 9 : 2); // Drama, Action
                window.Lista_Categorias_Click();
            } else if (profile == "search") {
                window.Text_Pesquisa->setText(i % 2 ? "Night" : "river");
                window.Image_Lupa_Click();
            } else if (profile == "save") {
                window.Classificar_Filme(i % 5 + 1);
            } else if (profile == "select") {
                const int r = shown.Rows() - 1 - i % 20;
                shown.select(r, 0, r, ColumnCount - 1);
                Q_EMIT shown.Click();
            }
            paintPending();
        }
        return 0;
    }
    report("filter (window)", paintedMs([&] {
               categories.setRow(9); // Drama
               window.Lista_Categorias_Click();
           }),
           copyBaseline);
    const int filterPaints = listPaints.paints;
    report("search (window)", paintedMs([&] {
               window.Text_Pesquisa->setText("Night");
               window.Image_Lupa_Click();
           }),
           lowerBaseline);
    if (qEnvironmentVariableIsSet("BENCH_DETAIL")) {
        // Where the window's search spends its time.
        platform::FlexGrid &shown = window.Lista_Filmes->dados();
        std::printf("  search data %.2f ms, tiles cleared %.2f ms, icons %.2f ms, gallery %.2f "
                    "ms, selection %.2f ms\n",
                    medianMs([&] { searchName(window.MSFlexGrid1, shown, "Night"); }),
                    medianMs([&] { window.Apagar_Objectos_Criados(); }),
                    medianMs([&] { window.Preenche_Lista_Icons(); }),
                    medianMs([&] { window.Preenche_Lista_Galeria(); }), medianMs([&] {
                        shown.select(1, 0, 1, shown.Cols() - 1);
                        window.Lista_Filmes_Click();
                    }));
    }
    if (qEnvironmentVariableIsSet("BENCH_DETAIL"))
        std::printf("  film list paints per filter %.1f\n", double(filterPaints) / kRuns);
    report("recount (window)", paintedMs([&] { window.Preenche_Lista_Categorias(); }),
           passBaseline);
    categories.setRow(1);
    window.Lista_Categorias_Click();
    platform::FlexGrid &list = window.Lista_Filmes->dados();
    list.select(kMaxFilms / 2, 0, kMaxFilms / 2, ColumnCount - 1);
    report("save (window)", paintedMs([&] { window.Classificar_Filme(++rating % 5 + 1); }),
           writeBaseline);
    int row = kMaxFilms - 20;
    report("select (window)", paintedMs([&] {
               ++row;
               list.select(row, 0, row, ColumnCount - 1);
               Q_EMIT list.Click();
           }),
           drawBaseline);
    return (copied.empty() || lowered == 0 || seen < 0 || stars.isEmpty()) ? 1 : 0;
}
