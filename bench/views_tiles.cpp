// The icon view and the gallery with 32,767 films, every one with a cover
// file of its own. Each figure is a ratio to a baseline measured in the same
// run, with the same films, on the list view (the grid the views stand
// beside):
//   icons, gallery: switching to the view until its first frame is painted
//                   (clean-up, fill, show, paint) vs the same for the list;
//                   the named view alone is filled, and every run starts as
//                   a user's first switch does, with no cover decoded or
//                   being decoded
//   scroll icons, scroll gallery: scrolling a page and painting it vs
//                   scrolling the list a page and painting it, as many
//                   pages each
//   icons covers in, gallery covers in: switching to the view until every
//                   cover of its first page is decoded and in, the covers
//                   decoded in the program's decoder processes (started
//                   beforehand, as the program starts them at its start) vs
//                   decoded on the worker threads in the program itself, as
//                   they were before there were decoder processes
//   icons covers per scrolled page: scrolling the icon view a page down
//                   until every cover of the new page is decoded, in and
//                   painted (what a user waits for on each page), the
//                   covers decoded in the decoder processes vs the same
//                   covers decoded on the worker threads in the program
//                   itself; each run another page, the page before it
//                   already in
//   memory: memory with both views filled, scrolled over twenty pages each
//           and their covers decoded vs before the views existed; the
//           process with its picture decoders, resident (RSS) and, as a
//           second line, proportional (PSS)
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_views_tiles
#include "bench/BenchSupport.h"
#include "foundation/Form_Skin/Form_Skin.h"
#include "library/Catalogue.h"
#include "library/Icons/TileViews.h"
#include "main_window/GridControl.h"
#include "platform/Grid/FlexGrid.h"
#include "platform/Pictures/PictureDecoders.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <tuple>
#include <vector>

namespace {

constexpr int kFilms = 32767;
constexpr int kRuns = 7;
constexpr int kScrollPages = 21;
constexpr int kPageWidth = 1200;
constexpr int kPageHeight = 700;

double medianMs(const std::function<void()> &run, int runs = kRuns)
{
    return bench::medianMs(run, runs);
}

// Small cover files, each film its own path, in 16 colours.
QStringList writeCovers(const QString &folder)
{
    std::vector<QByteArray> variants;
    for (int v = 0; v < 16; ++v) {
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(v * 22, 160, 220));
        QPainter(&image).drawText(image.rect(), Qt::AlignCenter, QString::number(v));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 85);
        variants.push_back(buffer.data());
    }
    QStringList paths;
    for (int i = 0; i < kFilms; ++i) {
        const QString path = QStringLiteral("%1/cover%2.jpg").arg(folder).arg(i);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(variants[std::size_t(i % 16)]);
        paths << path;
    }
    return paths;
}

// The baseline's decode: the picture read and stretched in the calling
// thread, with the bounds the program applied in itself before its decoder
// processes (the size read from the header first, JPEG shrunk while it
// decodes).
platform::pictures::Decoded decodeInProcess(const QByteArray &bytes, QSize size,
                                            const platform::pictures::Limits &limits)
{
    using platform::pictures::Refusal;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!stored.isValid() || qint64(stored.width()) * stored.height() > limits.maxPixels)
        return {QImage(), Refusal::TooLarge};
    if (size.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize) &&
        stored.width() >= size.width() && stored.height() >= size.height())
        reader.setScaledSize(size);
    QImage image = reader.read();
    if (image.isNull())
        return {QImage(), Refusal::NotAPicture};
    if (size.isValid() && image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return {image, Refusal::None};
}

struct Views
{
    QWidget window;
    QWidget *iconPage = new QWidget(&window);
    QWidget *iconStrip = new QWidget(iconPage);
    QScrollBar *iconScroll = new QScrollBar(Qt::Vertical, iconPage);
    QWidget *galleryPage = new QWidget(&window);
    QWidget *galleryStrip = new QWidget(galleryPage);
    QScrollBar *galleryScroll = new QScrollBar(Qt::Horizontal, galleryPage);
    std::unique_ptr<library::TileViews> tiles;

    explicit Views(platform::FlexGrid &grid)
    {
        window.resize(kPageWidth + 2, kPageHeight);
        for (QWidget *page : {iconPage, galleryPage}) {
            page->setGeometry(1, 0, kPageWidth, kPageHeight);
            page->setAutoFillBackground(true);
            page->hide();
        }
        iconScroll->setGeometry(kPageWidth - 20, 0, 20, kPageHeight);
        iconStrip->setGeometry(0, 0, kPageWidth - 20, 100);
        galleryScroll->setGeometry(0, kPageHeight - 20, kPageWidth, 20);
        galleryStrip->setGeometry(0, (kPageHeight - 434) / 2, 300, 434);
        auto label = [](QWidget *parent, QRect r) {
            auto *l = new QLabel(parent);
            l->setGeometry(r);
            return l;
        };
        std::array<QWidget *, 4> iconBars{};
        std::array<QWidget *, 4> galleryBars{};
        for (int i = 0; i < 4; ++i) {
            iconBars[i] = new QWidget(iconStrip);
            iconBars[i]->resize(i < 2 ? 100 : 3, i < 2 ? 3 : 100);
            galleryBars[i] = new QWidget(galleryStrip);
            galleryBars[i]->resize(i < 2 ? 300 : 3, i < 2 ? 3 : 400);
        }
        const std::array<QWidget *, 2> empty{new QLabel(iconPage), new QLabel(galleryPage)};
        const std::array<QWidget *, 2> hint{new QLabel(iconPage), new QLabel(galleryPage)};
        library::IconViewControls icons{iconPage,
                                        iconStrip,
                                        iconScroll,
                                        label(iconStrip, {10, 10, 100, 100}),
                                        label(iconStrip, {10, 113, 80, 14}),
                                        iconBars,
                                        empty,
                                        hint};
        library::GalleryViewControls gallery{galleryPage,
                                             galleryStrip,
                                             galleryScroll,
                                             label(galleryStrip, {20, 0, 300, 400}),
                                             label(galleryStrip, {20, 410, 250, 14}),
                                             galleryBars,
                                             empty,
                                             hint};
        tiles = std::make_unique<library::TileViews>(icons, gallery, grid);
        window.show();
    }
};

} // namespace

int main(int argc, char **argv)
{
    bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    // Started as the program starts them, before its window shows.
    platform::pictures::decoders::setProgram(QStringLiteral(QUORLEN_PICTURE_DECODER));
    platform::pictures::decoders::prepare();
    QTemporaryDir dir;
    const QStringList covers = writeCovers(dir.path());

    platform::FlexGrid master;
    catalogue::shapeGrid(master);
    master.setRows(kFilms + 1);
    catalogue::shapeGrid(master);
    for (int i = 0; i < kFilms; ++i)
        master.setRowTexts(i + 1, {QString::number(i + 1), QStringLiteral("Film number %1").arg(i),
                                   "Drama", "Filme", "3", "", "", "/films/x.avi", covers[i]});

    // Baseline: the list view with the same films.
    QWidget listWindow;
    listWindow.resize(kPageWidth, kPageHeight);
    GridControl list(&listWindow);
    list.setGeometry(0, 0, kPageWidth, kPageHeight);
    listWindow.show();
    // The list holds the films before the memory is first read, as its
    // runs below leave it.
    catalogue::showAll(master, list.cells());
    platform::FlexGrid view;
    catalogue::showAll(master, view);
    QCoreApplication::processEvents();
    const bench::Memory before = bench::ownTreeMemory();
    Views v(view);
    library::TileViews &t = *v.tiles;

    // The list's switch: hidden before the clock, then filled, shown and
    // painted.
    const auto listSwitch = [&](int) {
        catalogue::showAll(master, list.cells());
        list.show();
        (void)list.grab();
    };
    // A view's switch fills that view alone (the other one's fill is a
    // figure of its own).
    const auto viewSwitch = [&](QWidget *page) {
        return [&, page](int) {
            t.Apagar_Objectos_Criados();
            if (page == v.iconPage)
                t.icons().Preenche_Lista_Icons();
            else
                t.gallery().Preenche_Lista_Galeria();
            page->show();
            (void)page->grab();
        };
    };
    // Before each run: the pages hidden, and no cover decoded or on its way.
    // The covers a paint asks for are decoded on threads and kept; a run
    // after the first would otherwise find them ready, or find the decoders
    // already busy and start none.
    const auto hideAndForget = [&](int) {
        list.hide();
        v.iconPage->hide();
        v.galleryPage->hide();
        for (library::CoverCache *covers : {&t.icons().covers(), &t.gallery().covers()}) {
            covers->clear(); // no wish left to start
            covers->waitForDecodes();
            QCoreApplication::processEvents(); // the decodes arrive...
            covers->clear();                   // ...and go
        }
    };
    const bench::Medians icons =
        bench::alternateMedians(viewSwitch(v.iconPage), listSwitch, kRuns, hideAndForget);
    bench::report("icons", icons.figure, icons.baseline);
    const bench::Medians gallery =
        bench::alternateMedians(viewSwitch(v.galleryPage), listSwitch, kRuns, hideAndForget);
    bench::report("gallery", gallery.figure, gallery.baseline);

    // Until the first page's covers are in: the view switched to, then the
    // window's events served (the decoded covers arrive through them, and
    // each arrival paints and asks for what is still missing) until every
    // cover of the page is ready. How many covers a page holds is counted
    // once, outside the clock.
    const auto pageCovers = [&](QWidget *page, library::CoverCache &covers) {
        hideAndForget(0);
        viewSwitch(page)(0);
        int ready = -1;
        while (ready != covers.readyCount()) {
            ready = covers.readyCount();
            covers.waitForDecodes();
            QCoreApplication::processEvents();
            (void)page->grab();
        }
        return ready;
    };
    const auto coversIn = [&](QWidget *page, library::CoverCache &covers, int wanted,
                              bool inProcess) {
        return [&, page, wanted, inProcess](int) {
            platform::pictures::decoders::decodeInProcessForBench(inProcess ? decodeInProcess
                                                                            : nullptr);
            viewSwitch(page)(0);
            while (covers.readyCount() < wanted)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        };
    };
    for (auto [name, page, covers] :
         {std::tuple{"icons covers in", v.iconPage, &t.icons().covers()},
          std::tuple{"gallery covers in", v.galleryPage, &t.gallery().covers()}}) {
        const int wanted = pageCovers(page, *covers);
        const bench::Medians in =
            bench::alternateMedians(coversIn(page, *covers, wanted, false),
                                    coversIn(page, *covers, wanted, true), kRuns, hideAndForget);
        bench::report(name, in.figure, in.baseline);
        std::printf("  (%d covers on the first page)\n", wanted);
    }

    // A scrolled page: the icon view shown at the page before (page 1 + run,
    // another for every run), its covers in, outside the clock; then a page
    // down, until the new page's covers are in and painted. How many covers
    // the new page adds is counted for each run beforehand.
    library::CoverCache &iconCovers = t.icons().covers();
    const auto allCoversIn = [&] {
        (void)v.iconPage->grab(); // the paint that asks for the page's covers
        int ready = -1;
        while (ready != iconCovers.readyCount()) {
            ready = iconCovers.readyCount();
            iconCovers.waitForDecodes();
            QCoreApplication::processEvents();
            (void)v.iconPage->grab();
        }
    };
    const auto pageBefore = [&](int run) {
        hideAndForget(run);
        platform::pictures::decoders::decodeInProcessForBench(nullptr);
        viewSwitch(v.iconPage)(run);
        v.iconScroll->setValue((1 + run) * kPageHeight);
        allCoversIn();
    };
    std::vector<int> scrolledWanted;
    for (int run = 0; run < kRuns; ++run) {
        pageBefore(run);
        const int shown = iconCovers.readyCount();
        v.iconScroll->setValue(v.iconScroll->value() + kPageHeight);
        allCoversIn();
        scrolledWanted.push_back(iconCovers.readyCount() - shown);
        if (scrolledWanted.back() <= 0) {
            std::fprintf(stderr, "a scrolled page %d brought no covers\n", 2 + run);
            return 1;
        }
    }
    // A page whose covers never all come ends the wait after 30 s, and the
    // figure is not printed.
    int pagesIncomplete = 0;
    const auto scrolledPage = [&](bool inProcess) {
        return [&, inProcess](int run) {
            platform::pictures::decoders::decodeInProcessForBench(inProcess ? decodeInProcess
                                                                            : nullptr);
            const int wanted = iconCovers.readyCount() + scrolledWanted[std::size_t(run)];
            bool late = false;
            QObject deadline;
            QTimer::singleShot(30000, &deadline, [&late] { late = true; });
            v.iconScroll->setValue(v.iconScroll->value() + kPageHeight);
            while (iconCovers.readyCount() < wanted && !late)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            pagesIncomplete += iconCovers.readyCount() < wanted;
            // The last cover's paint.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        };
    };
    const bench::Medians scrolled =
        bench::alternateMedians(scrolledPage(false), scrolledPage(true), kRuns, pageBefore);
    if (pagesIncomplete > 0) {
        std::fprintf(stderr, "%d scrolled pages never had all their covers\n", pagesIncomplete);
        return 1;
    }
    bench::report("icons covers per scrolled page", scrolled.figure, scrolled.baseline);
    std::printf("  (%d to %d covers a page)\n",
                *std::min_element(scrolledWanted.begin(), scrolledWanted.end()),
                *std::max_element(scrolledWanted.begin(), scrolledWanted.end()));
    platform::pictures::decoders::decodeInProcessForBench(nullptr);
    hideAndForget(0);

    list.show();
    const double listScroll = medianMs(
        [&] {
            platform::FlexGrid &g = list.cells();
            const int page = kPageHeight / 16;
            g.setTopRow(std::min(g.Rows() - 1, g.TopRow() + page));
            (void)list.grab();
        },
        kScrollPages);

    auto scrollPages = [&](QWidget *page, QScrollBar *bar, int step, int pages) {
        return medianMs(
            [&] {
                bar->setValue(bar->value() + step);
                (void)page->grab();
                QCoreApplication::processEvents(); // decodes arrive as they do in use
            },
            pages);
    };
    // Both views filled, as after every change of the list, and each shown
    // in turn.
    t.Apagar_Objectos_Criados();
    t.icons().Preenche_Lista_Icons();
    t.gallery().Preenche_Lista_Galeria();
    v.galleryPage->hide(); // it lies over the icon page
    v.iconPage->show();
    const double iconScroll = scrollPages(v.iconPage, v.iconScroll, kPageHeight, kScrollPages);
    bench::report("scroll icons", iconScroll, listScroll);
    v.iconPage->hide();
    v.galleryPage->show();
    const double galleryScroll =
        scrollPages(v.galleryPage, v.galleryScroll, kPageWidth, kScrollPages);
    bench::report("scroll gallery", galleryScroll, listScroll);

    t.icons().covers().waitForDecodes();
    t.gallery().covers().waitForDecodes();
    QCoreApplication::processEvents();
    const bench::Memory after = bench::ownTreeMemory();
    bench::report("memory", after.rssMb, before.rssMb, "MB");
    bench::report("memory (PSS)", after.pssMb, before.pssMb, "MB");
    std::printf("  (%d processes: this one and its picture decoders)\n", after.processes);
    std::printf("covers decoded: %d icons (%.1f MB), %d gallery (%.1f MB)\n",
                t.icons().covers().readyCount(), double(t.icons().covers().bytesUsed()) / 1e6,
                t.gallery().covers().readyCount(), double(t.gallery().covers().bytesUsed()) / 1e6);
    return 0;
}
