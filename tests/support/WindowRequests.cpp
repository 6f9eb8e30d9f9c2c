/*
 * Builds each kind of network request the main window makes from the host's callbacks: a test on
 * the request target, the clicks that prepare it, the act that starts it, and an optional later
 * choice that ends it. The club steps share lambdas that open tab 2 and wait, or go back to tab 0.
 */
#include "tests/support/WindowRequests.h"

#include "main_window/Form_Principal.h"
#include "media/Club/ClubView.h"
#include "tests/support/MainWindowFixture.h"

namespace test_support {

QList<WindowRequest> windowRequests(const WindowRequestHost &host)
{
    // The window is fetched on every call, not captured once, because the version check may
    // restart it.
    const auto club = [window = host.window]() -> club::ClubView & { return ClubOf(window()); };
    const auto toTheClub = [host] {
        Click(Tab(host.window(), 2));
        host.settle();
    };
    const auto toAGenre = [toTheClub, club] {
        toTheClub();
        Click(club().Label_Cabecalho_Loja(2));
    };
    const auto toTheLibrary = [host] { Click(Tab(host.window(), 0)); };
    const auto isPicture = [](const QByteArray &t) { return t.contains("/capas/"); };
    return {
        {"cover panel", [](const QByteArray &t) { return t.startsWith("/cover/"); },
         [host] { host.select(2); }, [host] { host.select(1); }, [host] { host.select(2); }},
        {"club page", [](const QByteArray &t) { return t.contains("accao.asp"); }, toTheClub,
         [club] { Click(club().Label_Cabecalho_Loja(2)); }, toTheLibrary},
        {"club picture", isPicture, toTheClub, [club] { Click(club().Label_Cabecalho_Loja(2)); },
         toTheLibrary},
        {"vote",
         [](const QByteArray &t) { return t.contains("eugosto.asp"); },
         [host, toAGenre, club] {
             // Waits after opening the genre so its results exist before the first result picture
             // is clicked.
             toAGenre();
             host.settle();
             Click(club().Picture_Resultado_Pesquisa(0));
             host.settle();
         },
         [club] { Click(club().Label_Like()); },
         {}},
        {"version check",
         [](const QByteArray &t) { return t.contains("verificarversao"); },
         [] {},
         host.checkVersion,
         {}},
    };
}

} // namespace test_support
