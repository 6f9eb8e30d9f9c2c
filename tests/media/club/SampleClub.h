#pragma once

#include "TestHttpServer.h"

#include <QHash>
#include <QStringList>

// A sample video club as its server publishes it: featured films, every genre
// page, covers and wide pictures (drawn here), votes and a web page per film.
// Tests change its answers; `quorlen_club_server` serves it for a person to
// try the club.
class SampleClub
{
public:
    static const QStringList &genreKeys();

    SampleClub();

    // The server root that film links point at (set once the server runs).
    void setRoot(const QString &root) { root_ = root; }
    void setFeatured(int films) { featured_ = films; }
    void setGenre(const QString &key, int films) { genres_[key] = films; }
    // A fixed answer for one page key ("destaque", "accao", ...).
    void setPageReply(const QString &key, const TestHttpServer::Reply &reply)
    {
        pageReplies_[key] = reply;
    }
    void clearPageReplies() { pageReplies_.clear(); }
    void setVoteReply(const TestHttpServer::Reply &reply) { voteReply_ = reply; }

    // The eleven fields of film i of a page, in column order.
    QStringList film(const QString &key, int index) const;
    // A club answer for these films.
    static QByteArray answer(const QList<QStringList> &films);

    TestHttpServer::Reply reply(const QByteArray &target) const;

private:
    QString root_;
    int featured_ = 5;
    QHash<QString, int> genres_;
    QHash<QString, TestHttpServer::Reply> pageReplies_;
    TestHttpServer::Reply voteReply_{200, "sucesso", "text/html"};
};
