#pragma once

#include "TestHttpServer.h"

#include <QHash>
#include <QSize>
#include <QStringList>

#include <optional>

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
    // Every cover and wide picture as a PNG of one colour at this size, of a
    // few kilobytes however large (the drawn pictures of the usual sizes
    // when empty).
    void setPictureSize(QSize size) { pictureSize_ = size; }
    // Every cover and wide picture answered with this reply instead.
    void setPictureReply(const TestHttpServer::Reply &reply) { pictureReply_ = reply; }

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
    QSize pictureSize_;
    std::optional<TestHttpServer::Reply> pictureReply_;
};
