// Opening a club genre page whose answer lists 150,000 films (7 MB, under
// the 8 MB answer bound). The figures are against the budgets the club must
// keep, measured in the same run:
//   club-huge: our own time for the click once the answer has arrived: the
//              processor time of our thread for the click less that for
//              fetching the same answer alone (wall-clock times, which a
//              busy machine blurs, follow in brackets) vs 200 ms
//   club-huge-answer: reading the arrived answer into the page's grid alone
//              vs 200 ms
//   club-huge-memory: the growth of peak resident memory over the click vs
//              64 MiB
// The server runs in a child process, so that its buffers count neither in
// our time nor in our memory.
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_club
#include "HostileAnswers.h"
#include "TestHttpServer.h"
#include "bench/BenchSupport.h"
#include "media/Club/ClubServer.h"
#include "media/Club/ClubView.h"
#include "platform/Grid/FlexGrid.h"
#include "platform/Net/Http.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <functional>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFilms = 150000;
constexpr int kRuns = 9;
constexpr double kBudgetMs = 200;
constexpr double kMemoryBudgetMiB = 64;

// Serves the huge answer for the genre "accao" and a small one for the
// rest; writes its port to `pipeOut` and runs until its parent ends.
[[noreturn]] void serve(int argc, char **argv, int pipeOut)
{
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication app(argc, argv);
    const QByteArray huge = hostile::manyFilms(kFilms);
    const QByteArray small = hostile::manyFilms(6);
    TestHttpServer server([&](const QByteArray &target) {
        return TestHttpServer::Reply{200, target.contains("/accao.asp") ? huge : small};
    });
    const quint16 port = server.port();
    if (::write(pipeOut, &port, sizeof port) != sizeof port)
        ::_exit(1);
    ::close(pipeOut);
    ::_exit(app.exec());
}

quint16 startServer(int argc, char **argv)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return 0;
    if (::fork() == 0) {
        ::close(fds[0]);
        serve(argc, argv, fds[1]);
    }
    ::close(fds[1]);
    quint16 port = 0;
    if (::read(fds[0], &port, sizeof port) != sizeof port)
        port = 0;
    ::close(fds[0]);
    return port;
}

// Processor time of the calling thread for `work`, and its wall-clock time.
struct Cost
{
    double cpuMs = 0;
    double wallMs = 0;
};

double threadCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

Cost cost(const std::function<void()> &work)
{
    const double cpu = threadCpuMs();
    Cost c;
    c.wallMs = bench::elapsedMs(work);
    c.cpuMs = threadCpuMs() - cpu;
    return c;
}

// The window's requests never wait: the bench waits for the answer itself.
platform::HttpResponse fetchWaiting(const QUrl &address)
{
    platform::HttpResponse answer;
    bool ended = false;
    const platform::HttpRequest request = platform::Http::start(
        address,
        [&](const platform::HttpResponse &response) {
            answer = response;
            ended = true;
        },
        30000);
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return answer;
}

// A click of the club and everything it asks the server for.
void clickAndWait(club::ClubView &view, int header)
{
    view.Label_Cabecalho_Loja_Click(header);
    while (view.loading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    // Before any Qt object exists, so the child starts clean.
    const quint16 port = startServer(argc, argv);
    if (port == 0) {
        std::fprintf(stderr, "the local server did not start\n");
        return 1;
    }
    bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    const QString root = QStringLiteral("http://127.0.0.1:%1").arg(port);
    const club::ClubServer server(root, 30000);
    club::ClubView view(nullptr, club::ClubHost{});
    view.setServer(server);
    view.resize(1000, 800);
    view.show();
    // A first page builds what every page shares.
    clickAndWait(view, 4);

    const QUrl address = server.pageAddress(QStringLiteral("accao"));
    std::vector<double> fetches;
    std::vector<double> clicks;
    std::vector<double> fetchesCpu;
    std::vector<double> clicksCpu;
    double growthMiB = 0;
    for (int run = 0; run < kRuns; ++run) {
        const Cost fetch = cost([&] {
            if (fetchWaiting(address).body.size() < kFilms * 40)
                std::fprintf(stderr, "the answer did not arrive whole\n");
        });
        fetches.push_back(fetch.wallMs);
        fetchesCpu.push_back(fetch.cpuMs);
        clickAndWait(view, 4);
        const hostile::PeakMemory memory;
        const Cost click = cost([&] { clickAndWait(view, 2); });
        clicks.push_back(click.wallMs);
        clicksCpu.push_back(click.cpuMs);
        growthMiB = std::max(growthMiB, memory.growthMiB());
    }
    if (view.Grelha_Loja().Rows() != club::kMaxFilmesResposta)
        std::fprintf(stderr, "the page took %d films\n", view.Grelha_Loja().Rows());
    const platform::HttpResponse answer = fetchWaiting(address);
    platform::FlexGrid grid;
    const double reading = bench::medianMs([&] { club::fillGrid(answer, grid); }, kRuns);
    const double fetch = bench::median(fetches);
    const double click = bench::median(clicks);
    // Run by run, the click less the fetch just before it; the middle one.
    std::vector<double> owns;
    for (size_t i = 0; i < clicksCpu.size(); ++i)
        owns.push_back(std::max(0.0, clicksCpu[i] - fetchesCpu[i]));
    const double own = bench::median(owns);
    std::printf("club-huge: %.2fx (%.1f ms vs %.0f ms budget) [wall: click %.1f ms, fetch %.1f "
                "ms]\n",
                own / kBudgetMs, own, kBudgetMs, click, fetch);
    std::printf("club-huge-answer: %.2fx (%.1f ms vs %.0f ms budget)\n", reading / kBudgetMs,
                reading, kBudgetMs);
    std::printf("club-huge-memory: %.2fx (%.1f MiB vs %.0f MiB budget)\n",
                growthMiB / kMemoryBudgetMiB, growthMiB, kMemoryBudgetMiB);
    std::fflush(stdout);
    return 0;
}
