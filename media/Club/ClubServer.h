#pragma once

#include "platform/Http.h"

#include <QString>
#include <QUrl>

namespace platform {
class FlexGrid;
}

namespace club {

// The club's addresses and requests against one server root (scheme and
// host, e.g. "http://127.0.0.1:8080"). Every text that comes from the server
// or the user goes into an address percent-encoded as one path segment or
// one query value, so a name with "#", "?", " " or "../" cannot change where
// the request goes.
class ClubServer
{
public:
    ClubServer() = default;
    explicit ClubServer(const QString &root, int timeoutMs = platform::Http::DefaultTimeoutMs);

    QString root() const { return root_; }
    bool isConfigured() const;
    int timeoutMs() const { return timeoutMs_; }

    // <root>/quorlen/videoclub/servidor/<key>.asp
    QUrl pageAddress(const QString &key) const;
    // <root>/quorlen/videoclub/capas/<file>
    QUrl coverAddress(const QString &file) const;
    // <root>/quorlen/videoclub/servidor/eugosto.asp?Id_Filme=<id>
    QUrl voteAddress(const QString &filmId) const;

    // One blocking GET (the window waits); an unset root answers at once
    // with a failure.
    platform::HttpResponse get(const QUrl &address) const;

private:
    QUrl withPath(const QString &encodedPath) const;

    QString root_;
    int timeoutMs_ = platform::Http::DefaultTimeoutMs;
};

// The acceptance tests and the parse of a club answer into a grid of
// Registo_Filme_Loja rows: "false", a body holding "HTTP Error", anything but
// a complete 200 answer, text that is not XML and XML without
// /pesquisa/resultado all leave the grid with 11 columns and no rows.
// Returns the number of films stored.
int Preencher_Grelha(const platform::HttpResponse &answer, platform::FlexGrid &grid);

// Sets the grid to 11 columns and no rows.
void Formatar_Grelha(platform::FlexGrid &grid);

// The number of result pages of six for `films` films (at least 1).
int numeroPaginas(int films);

// The text of the vote answer that means the vote was counted.
bool votoAceite(const platform::HttpResponse &answer);

} // namespace club
