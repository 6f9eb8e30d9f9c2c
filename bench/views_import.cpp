// The folder import. Figures as ratios to baselines measured in the same run
// on the same trees, each figure and its baseline timed in turn and the
// median of each printed:
//   walk: walking a tree of 100,000 files (2,000 folders) for ".avi" files
//         vs `find <tree> -iname '*.avi'` on the same tree, both warm
//   import: the import window adding 10,000 found files to an empty
//           catalogue and saving it (from the start click until it closes)
//           vs the save alone of the same resulting catalogue
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_views_import
#include "bench/BenchSupport.h"
#include "controls/isButton/isbutton.h"
#include "foundation/Class_Dialog_File/Dialog_Provider.h"
#include "foundation/Module_Geral.h"
#include "library/Catalogue.h"
#include "library/FilmCatalogue.h"
#include "library/Form_Adicionar_Pasta/FolderScan.h"
#include "library/Form_Adicionar_Pasta/Form_Adicionar_Pasta.h"
#include "platform/Grid/FlexGrid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kRuns = 5;

void makeTree(const QString &root, int folders, int filesPerFolder, int aviEvery)
{
    int n = 0;
    for (int d = 0; d < folders; ++d) {
        const QString folder = QStringLiteral("%1/g%2/f%3").arg(root).arg(d % 40).arg(d);
        QDir().mkpath(folder);
        const QByteArray base = QFile::encodeName(folder);
        for (int f = 0; f < filesPerFolder; ++f, ++n) {
            const QByteArray name =
                base + (n % aviEvery == 0 ? QByteArray("/film%1.avi") : QByteArray("/other%1.txt"))
                           .replace("%1", QByteArray::number(n));
            const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd >= 0)
                ::close(fd);
        }
    }
}

class FolderAnswer : public QtDialogProvider
{
public:
    explicit FolderAnswer(QString folder) : folder_(std::move(folder)) {}
    std::optional<QString> chooseFolder(const FolderDialogRequest &) override { return folder_; }

private:
    QString folder_;
};

void click(QWidget *w)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, {}, {});
    QApplication::sendEvent(w, &release);
}

} // namespace

int main(int argc, char **argv)
{
    bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    QTemporaryDir dir;

    // --- walk
    const QString big = dir.path() + "/big";
    makeTree(big, 2000, 50, 10); // 100,000 files, 10,000 of them .avi
    int walkFound = 0;
    int findFound = 0;
    const bench::Medians walk = bench::alternateMedians(
        [&](int) { walkFound = int(library::walkFolderTree(big, "avi").size()); },
        [&](int) {
            QProcess find;
            find.start("find", {big, "-iname", "*.avi"});
            find.waitForFinished(-1);
            findFound = int(find.readAllStandardOutput().count('\n'));
        },
        kRuns);
    bench::report("walk", walk.figure, walk.baseline);
    if (walkFound != findFound)
        std::printf("walk found %d files, find %d\n", walkFound, findFound);

    // --- import of 10,000 files into an empty catalogue, with the save; the
    // baseline saves the catalogue that import made, to a file that does not
    // exist yet, as the import's own save did
    const platform::ProgramFolder programFolder(dir.path());
    Module_Geral::programFolder() = programFolder;
    const QString library = programFolder.libraryFile();
    QDir().mkpath(QFileInfo(library).path());
    DialogProvider::setCurrent(std::make_shared<FolderAnswer>(big));
    std::vector<double> imports, saves;
    int imported = 0;
    bool saved = true;
    for (int run = 0; run < kRuns; ++run) {
        QFile::remove(library);
        // The catalogue saves the films it is given itself.
        library::FilmCatalogue films;
        platform::FlexGrid view;
        bool written = true;
        QObject::connect(&films, &library::FilmCatalogue::saveFailed,
                         [&](catalogue::SaveResult) { written = false; });
        films.setView(&view);
        films.load(programFolder);
        films.showAll(view);
        platform::FlexGrid &master = films.master();
        library::FilmDrops drops(films);
        Form_Adicionar_Pasta window(drops);
        window.show();
        window.Botao_Pesquisar_Click();
        imports.push_back(bench::elapsedMs([&] {
            click(window.Botao_Iniciar_Pesquisa);
            while (window.isVisible())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }));
        written = written && QFile::exists(library);
        QFile::remove(library);
        saves.push_back(bench::elapsedMs([&] { catalogue::save(master, library, true); }));
        imported = catalogue::filmCount(master);
        saved = saved && written;
    }
    bench::report("import", bench::median(imports), bench::median(saves));
    std::printf("imported %d films, saved: %s\n", imported, saved ? "yes" : "no");
    DialogProvider::setCurrent(nullptr);
    return 0;
}
