#include "platform/Net/Http.h"

#include "platform/Net/HttpEngine.h"
#include "platform/System/ProgramClock.h"
#include "platform/Text/TextEncoding.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace platform {

namespace {

constexpr int kMaxRedirects = 5;

// Requests under way, on every thread.
std::atomic<int> requestsRunning{0};

// Followed as browsers do by default: never from a secure address to a
// plain one, and only to web addresses.
bool mayFollow(const QUrl &from, const QUrl &to)
{
    const bool web = to.scheme() == QLatin1String("http") || to.scheme() == QLatin1String("https");
    return web &&
           !(from.scheme() == QLatin1String("https") && to.scheme() == QLatin1String("http"));
}

bool isWebUrl(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

HttpResponse failure(const QString &reason, bool timedOut = false)
{
    HttpResponse response;
    response.readyState = 1;
    response.timedOut = timedOut;
    response.error = reason;
    return response;
}

} // namespace

QString HttpResponse::text() const
{
    return text_encoding::decode(body);
}

bool Http::busy()
{
    return requestsRunning.load() > 0;
}

HttpExchange::HttpExchange(QObject *parent) : QObject(parent) {}

HttpExchange::~HttpExchange()
{
    cancel();
}

void HttpExchange::start(const QUrl &url)
{
    cancel();
    url_ = url;
    started_ = true;
    ending_ = Ending::Running;
    error_.clear();
    head_ = {};
    auto exchange = std::make_shared<http_engine::Exchange>();
    exchange->options.url = url;
    // The raw bytes: the length the answer announces is the length of the
    // body that arrives.
    exchange->options.requestHeaders =
        QList<QByteArray>{"Accept-Encoding: identity"} + requestHeaders_;
    exchange->options.maxBodyBytes = maxBodyBytes_;
    exchange->receiver = this;
    exchange->deliver = [this, raw = exchange.get()](int what) {
        // Calls posted before a cancel may still come; they are not ours.
        if (exchange_.get() == raw)
            told(what);
    };
    exchange_ = exchange;
    if (!isWebUrl(url)) {
        // Told from the event loop, as every other end.
        const std::lock_guard lock(exchange->mutex);
        exchange->ending = Ending::Failed;
        exchange->error = QStringLiteral("not an HTTP address");
        QMetaObject::invokeMethod(
            this, [deliver = exchange->deliver] { deliver(http_engine::Ended); },
            Qt::QueuedConnection);
        return;
    }
    http_engine::start(exchange);
}

void HttpExchange::cancel()
{
    const std::shared_ptr<http_engine::Exchange> exchange = std::exchange(exchange_, nullptr);
    started_ = false;
    if (!exchange)
        return;
    {
        const std::lock_guard lock(exchange->mutex);
        exchange->receiver = nullptr;
        exchange->deliver = nullptr;
    }
    http_engine::stop(exchange);
}

QUrl HttpExchange::redirectTarget() const
{
    const QByteArray location = head_.header("Location").trimmed();
    if (location.isEmpty())
        return {};
    return url_.resolved(QUrl::fromEncoded(location));
}

qint64 HttpExchange::received() const
{
    if (!exchange_)
        return 0;
    const std::lock_guard lock(exchange_->mutex);
    return exchange_->bodyBytes;
}

QByteArray HttpExchange::takeBody()
{
    if (!exchange_)
        return {};
    QByteArray body;
    bool paused = false;
    {
        const std::lock_guard lock(exchange_->mutex);
        body = std::exchange(exchange_->buffer, QByteArray());
        exchange_->bodyTold = false;
        paused = exchange_->paused;
    }
    if (paused && ending_ == Ending::Running)
        http_engine::resume(exchange_);
    return body;
}

void HttpExchange::told(int what)
{
    switch (what) {
    case http_engine::HeadArrived: {
        {
            const std::lock_guard lock(exchange_->mutex);
            head_ = exchange_->head;
        }
        Q_EMIT headReceived();
        return;
    }
    case http_engine::BodyArrived:
        Q_EMIT bodyArrived();
        return;
    default: {
        {
            const std::lock_guard lock(exchange_->mutex);
            head_ = exchange_->head;
            ending_ = exchange_->ending;
            error_ = exchange_->error;
        }
        Q_EMIT finished();
        return;
    }
    }
}

// One request and the redirects it follows, on the thread that started it.
// It never waits: each step runs from a signal of its exchange or of its
// clock.
class HttpTransfer : public QObject
{
public:
    HttpTransfer(const QUrl &url, int timeoutMs, qint64 maxBytes, Http::Done done)
        : at_(url), maxBytes_(maxBytes), done_(std::move(done))
    {
        ++requestsRunning;
        // The clock starts before anything else: every redirect,
        // connecting, headers and body all come out of the same time-out.
        QObject::connect(&clock_, &ClockTimer::timeout, this,
                         [this] { fail(QStringLiteral("timed out"), true); });
        clock_.start(std::max(0, timeoutMs));
        startHop();
    }

    ~HttpTransfer() override { cancel(); }

    HttpTransfer(const HttpTransfer &) = delete;
    HttpTransfer &operator=(const HttpTransfer &) = delete;

    bool running() const { return !ended_ || telling_; }
    // True while its function runs: whoever drops the request from there
    // must leave its deletion to the event loop.
    bool answering() const { return answering_; }

    // Nothing is told; the connection is closed now.
    void cancel()
    {
        done_ = nullptr;
        telling_ = false;
        end();
    }

private:
    void startHop()
    {
        auto hop = std::make_unique<HttpExchange>();
        hop->setMaxBodyBytes(maxBytes_);
        QObject::connect(hop.get(), &HttpExchange::headReceived, this, [this] { prepareBody(); });
        QObject::connect(hop.get(), &HttpExchange::bodyArrived, this,
                         [this] { body_ += hop_->takeBody(); });
        QObject::connect(hop.get(), &HttpExchange::finished, this, [this] { onFinished(); });
        body_.clear();
        hop_ = std::move(hop);
        hop_->start(at_);
    }

    // The body's buffer is taken at once, as large as the answer announces
    // or else as the bound: its pages are used only as the body fills them,
    // and it never moves, where a buffer that grows is copied each time it
    // doubles.
    void prepareBody()
    {
        const qint64 announced = hop_->head().contentLength();
        body_.reserve(std::min(announced >= 0 ? announced : maxBytes_, maxBytes_));
    }

    void onFinished()
    {
        body_ += hop_->takeBody();
        using Ending = HttpExchange::Ending;
        switch (hop_->ending()) {
        case Ending::Completed: {
            HttpResponse response;
            response.readyState = 4;
            response.status = hop_->head().status;
            response.body = std::exchange(body_, QByteArray());
            response.body.squeeze();
            end();
            tell(response);
            return;
        }
        case Ending::Redirected:
            follow(hop_->redirectTarget());
            return;
        case Ending::BodyTooLarge:
            fail(QStringLiteral("answer too large"));
            return;
        case Ending::HeadTooLarge:
            fail(QStringLiteral("the answer's headers are too large"));
            return;
        default:
            fail(hop_->errorString());
            return;
        }
    }

    void follow(const QUrl &next)
    {
        if (redirects_ == kMaxRedirects) {
            fail(QStringLiteral("too many redirects"));
            return;
        }
        if (!mayFollow(at_, next)) {
            fail(QStringLiteral("redirect to a less safe address refused"));
            return;
        }
        ++redirects_;
        at_ = next;
        retireHop();
        startHop();
    }

    void fail(const QString &reason, bool timedOut = false)
    {
        if (ended_)
            return;
        end();
        tell(failure(reason, timedOut));
    }

    // The request is over: counted out, its clock stopped, its connection
    // closed, its body freed.
    void end()
    {
        if (ended_)
            return;
        ended_ = true;
        --requestsRunning;
        clock_.stop();
        retireHop();
        body_ = QByteArray();
    }

    // The exchange is cancelled at once (its connection closed) and kept
    // until the transfer goes: this may run within one of its signals.
    void retireHop()
    {
        if (!hop_)
            return;
        hop_->cancel();
        hop_->disconnect(this);
        spent_.push_back(std::move(hop_));
    }

    // Told from the event loop, never from within a signal of the exchange:
    // the caller may open a window, start a request or drop the handle (and
    // with it us, later, from the event loop).
    void tell(const HttpResponse &response)
    {
        if (!done_)
            return;
        telling_ = true;
        QMetaObject::invokeMethod(
            this,
            [this, response] {
                telling_ = false;
                const Http::Done done = std::exchange(done_, nullptr);
                if (!done)
                    return;
                answering_ = true;
                done(response);
                answering_ = false;
            },
            Qt::QueuedConnection);
    }

    QUrl at_;
    const qint64 maxBytes_;
    Http::Done done_;
    int redirects_ = 0;
    bool ended_ = false;
    bool telling_ = false; // ended, its function not called yet
    bool answering_ = false;
    ClockTimer clock_;
    std::unique_ptr<HttpExchange> hop_;
    std::vector<std::unique_ptr<HttpExchange>> spent_;
    QByteArray body_;
};

HttpRequest::HttpRequest(HttpRequest &&other) noexcept
    : transfer_(std::exchange(other.transfer_, nullptr))
{
}

HttpRequest &HttpRequest::operator=(HttpRequest &&other) noexcept
{
    if (this != &other) {
        cancel();
        transfer_ = std::exchange(other.transfer_, nullptr);
    }
    return *this;
}

HttpRequest::~HttpRequest()
{
    cancel();
}

bool HttpRequest::running() const
{
    return transfer_ && transfer_->running();
}

void HttpRequest::cancel()
{
    HttpTransfer *transfer = std::exchange(transfer_, nullptr);
    if (!transfer)
        return;
    transfer->cancel();
    // Deleted now wherever possible: a deletion left to the event loop is
    // lost when the handle is dropped as the program ends (by a window the
    // last pass of that loop deletes). From within its own answer's
    // function it waits until that has returned.
    if (transfer->answering())
        transfer->deleteLater();
    else
        delete transfer;
}

HttpRequest Http::start(const QUrl &url, Done done, int timeoutMs, qint64 maxBytes)
{
    return HttpRequest(new HttpTransfer(url, timeoutMs, maxBytes, std::move(done)));
}

} // namespace platform
