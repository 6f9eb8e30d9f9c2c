/*
 * Builds every answer of the sample club's server. film() makes a film's fields from a page key
 * and an index, answer() wraps a list of them as XML, and png() draws the pictures. reply() sorts
 * a request by its decoded path: the vote page first, then page keys, then pictures, then film web
 * pages. Anything else gets a 404. A page key answers with its fixed reply if one is set,
 * otherwise with the featured count or the genre count. The constructor pairs genre counts with
 * genreKeys() by position, and film links use root_, so setRoot must come before film().
 */
#include "SampleClub.h"

#include "LargePictures.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Element names in field order; answer() names each field by its position here, so film() must
// return its values in this same order.
const QStringList kColumns = {"Id_Filme",    "Titulo",       "Lancamento", "Descricao",
                              "Dia",         "Mes",          "Ano",        "Votos",
                              "Imagem_Capa", "Imagem_Slide", "Link_Filme"};

// Fills a hue taken from the seed, adds translucent diagonal stripes every 40 pixels, centres the
// caption in bold at a tenth of the height, and encodes the result as PNG; seed 3 gives hue 141.
QByteArray png(const QSize &size, const QString &caption, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((seed * 47) % 360, 120, 170));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 6));
    // Starting at minus the height lets the first stripes begin left of the image, so the
    // lower-left corner is striped as well.
    for (int x = -size.height(); x < size.width(); x += 40)
        painter.drawLine(x, size.height(), x + size.height(), 0);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(size.height() / 10);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(QPoint(0, 0), size).adjusted(10, 10, -10, -10),
                     Qt::AlignCenter | Qt::TextWordWrap, caption);
    // Painting must end before the image is saved, or the save could miss the drawing.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString escape(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

const QStringList &SampleClub::genreKeys()
{
    static const QStringList keys = {"accao",    "animacao", "aventura", "comedia",
                                     "drama",    "ficcao",   "policial", "romance",
                                     "suspense", "terror",   "guerra",   "serie"};
    return keys;
}

SampleClub::SampleClub()
{
    // Paired with genreKeys() by position, so "accao" has 13 films and "comedia" has none.
    const QList<int> counts = {13, 7, 6, 0, 12, 3, 18, 1, 8, 5, 2, 9};
    for (int i = 0; i < genreKeys().size(); ++i)
        genres_[genreKeys().at(i)] = counts.at(i);
}

QStringList SampleClub::film(const QString &key, int index) const
{
    // Ids count from one: film("accao", 0) has id "accao-1" and title "Accao 1".
    const QString id = QStringLiteral("%1-%2").arg(key).arg(index + 1);
    const QString title =
        key == QLatin1String("destaque")
            ? QStringLiteral("Destaque nº %1 — Estreia").arg(index + 1)
            : QStringLiteral("%1 %2").arg(key.at(0).toUpper() + key.mid(1)).arg(index + 1);
    // Index 12 gives day 13, year 2022 and 36 votes.
    return {id,
            title,
            QString::number(2000 + index),
            QStringLiteral("Uma história de %1, episódio %2, contada em poucas linhas.")
                .arg(key)
                .arg(index + 1),
            QString::number(1 + index % 28),
            QStringLiteral("Jan"),
            QString::number(2020 + index % 5),
            QString::number(index * 3),
            QStringLiteral("capa_%1.png").arg(id),
            QStringLiteral("slide_%1.png").arg(id),
            root_ + QStringLiteral("/filmes/%1.html").arg(id)};
}

QByteArray SampleClub::answer(const QList<QStringList> &films)
{
    // No films gives the bare "false" the club sends when nothing is found, not an empty list.
    if (films.isEmpty())
        return "false";
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pesquisa>\n");
    for (const QStringList &film : films) {
        xml += QStringLiteral("  <resultado>\n");
        // Stops at the shorter list, so a short film omits its trailing elements and fields past
        // the eleventh are dropped.
        for (int col = 0; col < kColumns.size() && col < film.size(); ++col)
            xml += QStringLiteral("    <%1>%2</%1>\n").arg(kColumns.at(col), escape(film.at(col)));
        xml += QStringLiteral("  </resultado>\n");
    }
    xml += QStringLiteral("</pesquisa>\n");
    return xml.toUtf8();
}

TestHttpServer::Reply SampleClub::reply(const QByteArray &target) const
{
    const QUrl url(QString::fromLatin1(target));
    const QString path = url.path(QUrl::FullyDecoded);
    const QString servidor = QStringLiteral("/quorlen/videoclub/servidor/");
    const QString capas = QStringLiteral("/quorlen/videoclub/capas/");
    if (path == servidor + QStringLiteral("eugosto.asp"))
        return voteReply_;
    if (path.startsWith(servidor) && path.endsWith(QLatin1String(".asp"))) {
        // Drops the folder and ".asp", so ".../servidor/accao.asp" gives "accao". The eugosto.asp
        // check above keeps the vote page from being read as a key.
        const QString key = path.mid(servidor.size()).chopped(4);
        if (pageReplies_.contains(key))
            return pageReplies_.value(key);
        // -1 marks an unknown key; a genre set to zero still answers, with "false".
        int count = -1;
        if (key == QLatin1String("destaque"))
            count = featured_;
        else if (genres_.contains(key))
            count = genres_.value(key);
        if (count < 0)
            return {404, "HTTP Error 404 - File not found", "text/html"};
        QList<QStringList> films;
        for (int i = 0; i < count; ++i)
            films.append(film(key, i));
        return {200, answer(films)};
    }
    if (path.startsWith(capas)) {
        const QString file = path.mid(capas.size());
        // The id is what follows the first underscore, less a four-character extension:
        // "capa_accao-1.png" gives "accao-1". Hashing it keeps each film's colour the same on
        // every request.
        const QString rest = file.section(QLatin1Char('_'), 1);
        const QString id = rest.size() > 4 ? rest.chopped(4) : QString();
        const int seed = static_cast<int>(qHash(id) % 1000);
        const bool picture =
            (file.startsWith(QLatin1String("capa_")) || file.startsWith(QLatin1String("slide_"))) &&
            file.endsWith(QLatin1String(".png"));
        // A fixed picture reply comes before the size setting, which comes before the drawn
        // pictures.
        if (picture && pictureReply_)
            return *pictureReply_;
        if (picture && pictureSize_.isValid())
            return {
                200,
                test_support::flatPng(pictureSize_, QColor::fromHsv((seed * 47) % 360, 120, 170)),
                "image/png"};
        if (file.startsWith(QLatin1String("capa_")) && file.endsWith(QLatin1String(".png")))
            return {200, png(QSize(240, 350), id, seed), "image/png"};
        if (file.startsWith(QLatin1String("slide_")) && file.endsWith(QLatin1String(".png")))
            return {200, png(QSize(770, 277), id, seed), "image/png"};
        return {404, "not found", "text/plain"};
    }
    if (path.startsWith(QLatin1String("/filmes/"))) {
        // Removes "/filmes/" (eight characters) and ".html" (five).
        const QString id = path.mid(8).chopped(5);
        const QString html =
            QStringLiteral(
                "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                "<body style=\"background:#111;color:#eee;font-family:sans-serif\">"
                "<h1>%1</h1><p>A film page of the sample club.</p>"
                "<p><a id=\"other\" href=\"/filmes/outro.html\">Another film</a></p>"
                "</body></html>")
                .arg(escape(id));
        return {200, html.toUtf8(), "text/html; charset=utf-8"};
    }
    return {404, "not found", "text/plain"};
}
