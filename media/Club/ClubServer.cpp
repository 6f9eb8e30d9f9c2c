/*
 * Builds the club's request addresses under one server root, starts GET requests bounded by a user
 * action's deadline, and judges the server's answers. Every address passes through withPath, which
 * gives an invalid QUrl when the root is not an http or https address with a host. start turns
 * that invalid address, or a spent deadline, into a failure delivered as an answer would be.
 * fillGrid empties and re-formats the grid before parsing, so a rejected answer leaves it with
 * columns and no rows. numeroPaginas and votoAceite read the results.
 */
#include "media/Club/ClubServer.h"

#include "media/Club/Registo_Filme_Loja.h"
#include "platform/Grid/FlexGrid.h"
#include "platform/Net/Xml.h"

#include <QUrlQuery>

#include <algorithm>

namespace club {

namespace {

// Both folders start and end with "/", so root_ (kept without a trailing slash) plus folder plus
// an encoded segment forms exactly one path.
const QString kServerFolder = QStringLiteral("/quorlen/videoclub/servidor/");
const QString kCoversFolder = QStringLiteral("/quorlen/videoclub/capas/");

// Encodes everything but the unreserved characters, "/" included: the text
// stays one segment.
QString segment(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

ClubServer::ClubServer(const QString &root, int timeoutMs, int actionBudgetMs)
    : root_(root.trimmed()), timeoutMs_(timeoutMs), actionBudgetMs_(actionBudgetMs)
{
    while (root_.endsWith(QLatin1Char('/')))
        root_.chop(1);
}

bool ClubServer::isConfigured() const
{
    // Strict parsing makes a malformed root an invalid URL instead of a tolerantly repaired one.
    const QUrl url(root_, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

QUrl ClubServer::withPath(const QString &encodedPath) const
{
    // The default QUrl is invalid, which start() reports as "no club server configured".
    if (!isConfigured())
        return {};
    // Callers pass paths whose user texts are already percent-encoded, so nothing here re-encodes
    // them.
    return QUrl(root_ + encodedPath, QUrl::StrictMode);
}

QUrl ClubServer::pageAddress(const QString &key) const
{
    return withPath(kServerFolder + segment(key) + QStringLiteral(".asp"));
}

QUrl ClubServer::coverAddress(const QString &file) const
{
    return withPath(kCoversFolder + segment(file));
}

QUrl ClubServer::voteAddress(const QString &filmId) const
{
    // The id is encoded like a segment, so an "&" or "#" in it stays inside the Id_Filme value
    // instead of adding a parameter or a fragment.
    return withPath(kServerFolder + QStringLiteral("eugosto.asp?Id_Filme=") + segment(filmId));
}

platform::HttpRequest ClubServer::start(const QUrl &address, const platform::Deadline &budget,
                                        platform::Http::Done done, qint64 maxBytes) const
{
    // The address is tested first: with no valid address the reason is "no club server configured"
    // even when the budget is also spent, and timedOut is set only for a valid address whose
    // budget ran out.
    if (!address.isValid() || budget.hasExpired()) {
        const QString reason = address.isValid() ? QStringLiteral("timed out")
                                                 : QStringLiteral("no club server configured");
        const bool timedOut = address.isValid();
        // An address that is no web address fails without a request, from
        // the event loop; the reason is ours.
        return platform::Http::start(
            QUrl(), [reason, timedOut, done = std::move(done)](const platform::HttpResponse &) {
                // The answer of the empty request is ignored; a fresh response carries only
                // timedOut and the reason.
                platform::HttpResponse none;
                none.timedOut = timedOut;
                none.error = reason;
                if (done)
                    done(none);
            });
    }
    // A budget that never ends leaves the server's own time-out; otherwise the shorter wins, e.g.
    // a 10000 ms time-out with 3000 ms left gives 3000.
    const qint64 left = budget.isNever() ? timeoutMs_ : budget.remainingMs();
    return platform::Http::start(address, std::move(done),
                                 static_cast<int>(std::min<qint64>(timeoutMs_, left)), maxBytes);
}

void Formatar_Grelha(platform::FlexGrid &grid)
{
    grid.setCols(kColunasRegisto);
    grid.setRows(0);
}

int fillGrid(const platform::HttpResponse &answer, platform::FlexGrid &grid)
{
    const QString body = answer.text();
    // The three tests run in this order: the nothing-found answer, an error
    // page the server let through with status 200 (this also rejects a valid
    // page whose text mentions those words), then the HTTP outcome.
    if (body == QLatin1String("false") || body.contains(QLatin1String("HTTP Error")) ||
        !answer.completed() || answer.status != 200) {
        // On every rejection the grid is still emptied, so no films from an earlier answer
        // survive.
        grid.Clear();
        Formatar_Grelha(grid);
        return 0;
    }
    grid.Clear();
    Formatar_Grelha(grid);

    platform::XmlDocument document;
    // Text that cannot be loaded as XML returns 0 with the grid already emptied.
    if (!document.loadXML(body, QStringLiteral("resultado"), kMaxFilmesResposta))
        return 0;
    QList<platform::XmlNode> films = document.selectNodes(QStringLiteral("/pesquisa/resultado"));
    // Films past the limit are dropped before rows are made, so the grid never holds more than
    // kMaxFilmesResposta rows.
    if (films.size() > kMaxFilmesResposta)
        films.resize(kMaxFilmesResposta);
    // When the grid refuses the row count, the answer counts as no films.
    if (!grid.setRows(static_cast<int>(films.size())))
        return 0;
    const auto &names = nomesColunas();
    for (int row = 0; row < films.size(); ++row) {
        for (int col = 0; col < kColunasRegisto; ++col) {
            // A film missing a field leaves that cell empty; a present field is cut to
            // kMaxCaracteresCampo characters.
            const platform::XmlNode cell = films[row].selectSingleNode(names[col]);
            if (!cell.isNull())
                grid.setTextMatrix(row, col, cell.text().left(kMaxCaracteresCampo));
        }
    }
    return grid.Rows();
}

int numeroPaginas(int films)
{
    // Ceiling division with a minimum of one: with six per page, 0 films give 1 page, 6 give 1,
    // and 13 give (13 + 5) / 6 = 3.
    return films <= kFilmesPorPagina ? 1 : (films + kFilmesPorPagina - 1) / kFilmesPorPagina;
}

bool votoAceite(const platform::HttpResponse &answer)
{
    const QString body = answer.text();
    // An error page is refused first, whatever its status; only a complete 200 answer whose whole
    // body is "sucesso" counts as accepted.
    if (body.contains(QLatin1String("HTTP Error")))
        return false;
    return answer.completed() && answer.status == 200 && body == QLatin1String("sucesso");
}

} // namespace club
