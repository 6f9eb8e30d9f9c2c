#pragma once

#include "media/Club/Registo_Filme_Loja.h"
#include "platform/Net/Http.h"

#include "platform/System/ProgramClock.h"

#include <QString>
#include <QUrl>

namespace platform {
class FlexGrid;
}

namespace club {

// A club answer may list any number of films; a genre page has one row of
// page buttons, and no more than this many fit on it. Films past the last
// button could never be reached, so an answer's later films are not read:
// opening a page costs the same for a list of a hundred films or of a
// hundred thousand.
constexpr int kMaxPaginas = 19;
constexpr int kMaxFilmesResposta = kMaxPaginas * kFilmesPorPagina;
// A field longer than this (no title, synopsis or address is) is cut: the
// page lays out what it shows, and no label should lay out megabytes.
constexpr int kMaxCaracteresCampo = 4096;

// The club's addresses and requests against one server root (scheme and
// host, e.g. "http://127.0.0.1:8080"). Every text that comes from the server
// or the user goes into an address percent-encoded as one path segment or
// one query value, so a name with "#", "?", " " or "../" cannot change where
// the request goes.
class ClubServer
{
public:
    ClubServer() = default;
    // The time one user action may spend on the server, its page and all
    // its pictures together.
    static constexpr int DefaultActionBudgetMs = 15000;

    explicit ClubServer(const QString &root, int timeoutMs = platform::Http::DefaultTimeoutMs,
                        int actionBudgetMs = DefaultActionBudgetMs);

    QString root() const { return root_; }
    bool isConfigured() const;
    int timeoutMs() const { return timeoutMs_; }
    int actionBudgetMs() const { return actionBudgetMs_; }

    // <root>/quorlen/videoclub/servidor/<key>.asp
    QUrl pageAddress(const QString &key) const;
    // <root>/quorlen/videoclub/capas/<file>
    QUrl coverAddress(const QString &file) const;
    // <root>/quorlen/videoclub/servidor/eugosto.asp?Id_Filme=<id>
    QUrl voteAddress(const QString &filmId) const;

    // Starts a GET of `address` within what is left of a user action's
    // time: the request's own time-out or the time left, whichever is
    // shorter. `done` gets the answer later (see platform::HttpRequest); an
    // unset root, or a time already spent, starts no request and is told
    // as a failure, as late as an answer.
    platform::HttpRequest start(const QUrl &address, const platform::Deadline &budget,
                                platform::Http::Done done,
                                qint64 maxBytes = platform::Http::DefaultMaxBytes) const;

private:
    QUrl withPath(const QString &encodedPath) const;

    QString root_;
    int timeoutMs_ = platform::Http::DefaultTimeoutMs;
    int actionBudgetMs_ = DefaultActionBudgetMs;
};

// The acceptance tests and the parse of a club answer into a grid of
// Registo_Filme_Loja rows: "false", a body holding "HTTP Error", anything but
// a complete 200 answer, text that is not XML and XML without
// /pesquisa/resultado all leave the grid with 11 columns and no rows.
// Only the first kMaxFilmesResposta films are read. Returns the number of
// films stored.
int fillGrid(const platform::HttpResponse &answer, platform::FlexGrid &grid);

// Sets the grid to 11 columns and no rows.
void Formatar_Grelha(platform::FlexGrid &grid);

// The number of result pages of six for `films` films (at least 1).
int numeroPaginas(int films);

// The text of the vote answer that means the vote was counted.
bool votoAceite(const platform::HttpResponse &answer);

} // namespace club
