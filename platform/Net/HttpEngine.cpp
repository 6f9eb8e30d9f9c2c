#include "platform/Net/HttpEngine.h"

#include "platform/System/ProgramClock.h"
#include "platform/System/WorkerThreads.h"

#include <QCoreApplication>

#include <curl/curl.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace platform {

QByteArray HttpHead::header(const QByteArray &name) const
{
    QByteArray value;
    for (const auto &[key, text] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!value.isEmpty())
            value += ", ";
        value += text;
    }
    return value;
}

qint64 HttpHead::contentLength() const
{
    bool ok = false;
    const qint64 length = header("Content-Length").toLongLong(&ok);
    return ok && length >= 0 ? length : -1;
}

} // namespace platform

namespace platform::http_engine {

namespace {

bool isRedirect(const Head &head)
{
    switch (head.status) {
    case 301:
    case 302:
    case 303:
    case 307:
    case 308:
        return !head.header("Location").isEmpty();
    default:
        return false;
    }
}

// Queued to the asker's thread; called with the exchange's mutex held, so
// that the asker, which clears `receiver` under the same mutex before it
// goes, is never posted to once gone (its going takes back what was posted).
void tell(Exchange &exchange, int what)
{
    if (!exchange.receiver || !exchange.deliver)
        return;
    QMetaObject::invokeMethod(
        exchange.receiver, [deliver = exchange.deliver, what] { deliver(what); },
        Qt::QueuedConnection);
}

// The answer's head passed its bound: the server's answer, told as such.
void endAsHeadTooLarge(Exchange &exchange)
{
    exchange.ending = Ending::HeadTooLarge;
    exchange.error =
        QStringLiteral("the answer's headers pass %1 KB").arg(exchange.options.maxHeadBytes / 1024);
}

void readStatusLine(Head &head, const QByteArray &line)
{
    const QList<QByteArray> parts = line.split(' ');
    head.version = parts.value(0);
    head.status = parts.value(1).toInt();
    head.reason =
        parts.size() > 2 ? line.mid(parts[0].size() + parts[1].size() + 2).trimmed() : QByteArray();
    head.headers.clear();
}

// The status line and each header line as they come: counted against the
// bound whatever they hold, so a server that sends headers without end is
// cut off at the bound.
size_t onHeaderLine(char *data, size_t size, size_t count, void *user)
{
    auto &exchange = *static_cast<Exchange *>(user);
    const size_t bytes = size * count;
    const std::lock_guard lock(exchange.mutex);
    exchange.headBytes += qint64(bytes);
    if (exchange.headBytes > exchange.options.maxHeadBytes) {
        endAsHeadTooLarge(exchange);
        return 0;
    }
    if (exchange.headDone)
        return bytes; // trailers after the body
    Head &head = exchange.head;
    const QByteArray line = QByteArray(data, qsizetype(bytes)).trimmed();
    if (line.startsWith("HTTP/")) {
        readStatusLine(head, line);
        return bytes;
    }
    if (!line.isEmpty()) {
        const char first = data[0];
        const qsizetype colon = line.indexOf(':');
        if ((first == ' ' || first == '\t') && !head.headers.isEmpty())
            head.headers.last().second += ' ' + line; // a folded line
        else if (colon > 0)
            head.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        return bytes;
    }
    // The head's end; an interim answer (100 Continue) has another after it.
    if (head.status >= 100 && head.status < 200)
        return bytes;
    exchange.headDone = true;
    if (isRedirect(head)) {
        exchange.ending = Ending::Redirected;
        return 0;
    }
    const qint64 bound = exchange.options.maxBodyBytes;
    if (bound >= 0 && head.contentLength() > bound) {
        exchange.ending = Ending::BodyTooLarge;
        return 0;
    }
    tell(exchange, HeadArrived);
    return bytes;
}

size_t onBody(char *data, size_t size, size_t count, void *user)
{
    auto &exchange = *static_cast<Exchange *>(user);
    const size_t bytes = size * count;
    const std::lock_guard lock(exchange.mutex);
    if (exchange.ending != Ending::Running)
        return 0;
    if (exchange.buffer.size() >= exchange.options.bufferBytes) {
        // Handed over again when the asker has taken some (resume()).
        exchange.paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    exchange.bodyBytes += qint64(bytes);
    const qint64 bound = exchange.options.maxBodyBytes;
    if (bound >= 0 && exchange.bodyBytes > bound) {
        exchange.ending = Ending::BodyTooLarge;
        exchange.buffer = QByteArray();
        return 0;
    }
    exchange.buffer.append(data, qsizetype(bytes));
    if (!exchange.bodyTold) {
        exchange.bodyTold = true;
        tell(exchange, BodyArrived);
    }
    return bytes;
}

Ending endingOf(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return Ending::Completed;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return Ending::Unreachable;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
        return Ending::Broken;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
        return Ending::Insecure;
    case CURLE_FILESIZE_EXCEEDED:
        return Ending::BodyTooLarge;
    default:
        return Ending::Failed;
    }
}

// libcurl holds a header line until it ends, so a line longer than its own
// bound (100 KB, above ours) never reaches the count of ours: libcurl
// refuses it as out of memory (newer versions as too large). Before the
// head's end that is taken for such a line: nothing else libcurl holds
// then grows with what the server sends.
bool passedCurlsHeadBound(const Exchange &exchange, CURLcode code)
{
    if (exchange.headDone)
        return false;
#if LIBCURL_VERSION_NUM >= 0x080600
    if (code == CURLE_TOO_LARGE)
        return true;
#endif
    return code == CURLE_OUT_OF_MEMORY;
}

// Every connection is opened close-on-exec: a process the program starts
// (a picture decoder, the updater) never holds one open after the program
// has let it go.
curl_socket_t openSocket(void *, curlsocktype, curl_sockaddr *address)
{
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

// Connections kept for the next request to the same server are closed once
// no request has run for this long on the program clock.
constexpr qint64 kIdleConnectionsKeptMs = 30000;

// The longest poll libcurl takes (its time-out is an int): until woken, in
// effect.
constexpr int kUntilWoken = std::numeric_limits<int>::max();

enum class Command { Start, Stop, Resume };
using Commands = std::vector<std::pair<Command, std::shared_ptr<Exchange>>>;

// What libcurl refused while an exchange was set up: the first refusal is
// kept, naming the option, with libcurl's reason.
class Refusals
{
public:
    void check(CURLcode code, const char *what)
    {
        if (code != CURLE_OK && reason_.isEmpty())
            reason_ = QStringLiteral("libcurl refused %1: %2")
                          .arg(QLatin1String(what), QLatin1String(curl_easy_strerror(code)));
    }
    bool any() const { return !reason_.isEmpty(); }
    const QString &reason() const { return reason_; }

private:
    QString reason_;
};

// The network thread. Every easy handle is made, driven and cleaned up on
// it alone; other threads hand it commands and wake it. It sleeps until
// there is work: while exchanges run, as long as libcurl asks (their
// sockets wake it sooner); with connections kept and nothing running, until
// they are due to close; otherwise until a command, the end, or a move of a
// test clock wakes it.
class Engine
{
public:
    static Engine &instance()
    {
        static Engine engine;
        return engine;
    }

    ~Engine() { close(); }
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    void post(Command command, const std::shared_ptr<Exchange> &exchange)
    {
        const std::lock_guard lock(mutex_);
        if (closed_) {
            if (command == Command::Start)
                endNow(*exchange, QStringLiteral("the program is ending"));
            return;
        }
        commands_.emplace_back(command, exchange);
        wakeLocked();
    }

    int running() const { return running_.load(); }

    // Ends the thread and every exchange under way, each told it failed:
    // at the application's end (or at exit), so that no connection, thread
    // or buffer outlives the program's objects.
    void close()
    {
        // First, and without mutex_, which its calls take.
        clockWatch_.reset();
        {
            const std::lock_guard lock(mutex_);
            if (closed_)
                return;
            closed_ = true;
            wakeLocked();
        }
        if (thread_.joinable())
            thread_.join();
        for (const auto &[command, exchange] : commands_)
            if (command == Command::Start)
                endNow(*exchange, QStringLiteral("the program is ending"));
        commands_.clear();
        endAll(QStringLiteral("the program is ending"));
        if (multi_)
            curl_multi_cleanup(multi_);
        multi_ = nullptr;
    }

private:
    Engine()
    {
        if (const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
            startFailure_ = QStringLiteral("libcurl could not start: %1")
                                .arg(QLatin1String(curl_easy_strerror(code)));
        // A test clock that moves may bring the idle close due.
        clockWatch_ = std::make_unique<program_clock::ChangeWatch>([this] {
            const std::lock_guard lock(mutex_);
            wakeLocked();
        });
        thread_ = std::thread([this] { run(); });
        if (QCoreApplication::instance())
            qAddPostRoutine([] { Engine::instance().close(); });
    }

    // Wakes the network thread, wherever it sleeps. Under mutex_: the
    // network thread may put another multi handle in multi_'s place.
    void wakeLocked()
    {
        // Fails only for a handle that cannot be woken, which makeMulti()
        // never keeps.
        if (multi_)
            curl_multi_wakeup(multi_);
        wake_.notify_one();
    }

    // A multi handle the thread can sleep in and be woken from; null (with
    // the reason in `failure`) when libcurl cannot make one.
    static CURLM *makeMulti(QString &failure)
    {
        CURLM *multi = curl_multi_init();
        if (!multi) {
            failure = QStringLiteral("libcurl could not start its transfers: out of memory");
            return nullptr;
        }
        // Connections kept open for the next request to the same server.
        CURLMcode code = curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, 8L);
        // Without a way to wake it (libcurl found no descriptors for one),
        // the thread would sleep through every command. The wake-up tried
        // here only ends the first poll at once.
        if (code == CURLM_OK)
            code = curl_multi_wakeup(multi);
        if (code != CURLM_OK) {
            failure = QStringLiteral("libcurl could not start its transfers: %1")
                          .arg(QLatin1String(curl_multi_strerror(code)));
            curl_multi_cleanup(multi);
            return nullptr;
        }
        return multi;
    }

    void setMulti(CURLM *multi)
    {
        CURLM *old = nullptr;
        {
            const std::lock_guard lock(mutex_);
            old = std::exchange(multi_, multi);
        }
        // Closes the connections it kept.
        if (old)
            curl_multi_cleanup(old);
        keptConnections_ = false;
    }

    // The start of the idle time after an exchange's end, taken before the
    // asker is told of it: a test that moves its clock once told moves it
    // past this moment.
    void markIdle()
    {
        idleClock_ = ClockSource::current();
        idleSince_ = idleClock_.nowMs();
    }

    // Closes the connections kept for reuse once no exchange has run for
    // kIdleConnectionsKeptMs: a new multi handle takes the place of the one
    // that keeps them.
    void closeIdleConnections()
    {
        if (!exchanges_.empty() || !keptConnections_)
            return;
        if (!(idleClock_ == ClockSource::current())) {
            // A test clock was made or ended meanwhile: the time starts
            // again on the program clock as it is now.
            markIdle();
            return;
        }
        if (idleClock_.nowMs() - idleSince_ >= kIdleConnectionsKeptMs)
            setMulti(makeMulti(multiFailure_));
    }

    // How long the thread may sleep in libcurl's poll.
    int sleepMs() const
    {
        if (!exchanges_.empty()) {
            long ms = -1;
            // On a failure, libcurl's poll still keeps to its own timers.
            if (curl_multi_timeout(multi_, &ms) == CURLM_OK && ms >= 0)
                return int(std::min<long>(ms, kUntilWoken));
            return kUntilWoken;
        }
        // A test clock moves only when told to, and wakes the thread then.
        if (keptConnections_ && idleClock_ == ClockSource())
            return int(std::clamp<qint64>(idleSince_ + kIdleConnectionsKeptMs - idleClock_.nowMs(),
                                          0, kUntilWoken));
        return kUntilWoken;
    }

    // libcurl's multi handle failed as a whole (out of memory, a poll the
    // system refused): what runs on it cannot be trusted to go on, so each
    // exchange ends, failed with the reason, and the handle goes. The
    // thread then waits for the next request, which gets a new handle: it
    // neither spins on the failure nor stops serving.
    void abandonMulti(const QString &why)
    {
        endAll(why);
        markIdle();
        setMulti(nullptr);
    }

    void run()
    {
        WorkerThreads::nameThisThread("http");
        for (;;) {
            Commands commands;
            {
                std::unique_lock lock(mutex_);
                // Without a multi handle (libcurl failed to make one, or
                // its last one failed) nothing runs and no connection is
                // kept: the thread waits for a command.
                if (!multi_)
                    wake_.wait(lock, [this] { return closed_ || !commands_.empty(); });
                if (closed_)
                    return;
                commands.swap(commands_);
            }
            // Before any command: a request asked for after the clock has
            // passed the idle close finds the kept connections closed.
            closeIdleConnections();
            if (!multi_ && startFailure_.isEmpty() && startsAmong(commands))
                setMulti(makeMulti(multiFailure_));
            for (const auto &[command, exchange] : commands)
                apply(command, exchange);
            if (multi_)
                transfer();
            if (multi_)
                sleep();
        }
    }

    static bool startsAmong(const Commands &commands)
    {
        return std::ranges::any_of(commands,
                                   [](const auto &c) { return c.first == Command::Start; });
    }

    void transfer()
    {
        int active = 0;
        if (const CURLMcode code = curl_multi_perform(multi_, &active); code != CURLM_OK) {
            abandonMulti(QStringLiteral("libcurl's transfers failed: %1")
                             .arg(QLatin1String(curl_multi_strerror(code))));
            return;
        }
        int left = 0;
        while (CURLMsg *message = curl_multi_info_read(multi_, &left))
            if (message->msg == CURLMSG_DONE)
                finish(message->easy_handle, message->data.result);
    }

    void sleep()
    {
        if (const CURLMcode code = curl_multi_poll(multi_, nullptr, 0, sleepMs(), nullptr);
            code != CURLM_OK)
            abandonMulti(QStringLiteral("libcurl could not wait for the network: %1")
                             .arg(QLatin1String(curl_multi_strerror(code))));
    }

    void apply(Command command, const std::shared_ptr<Exchange> &exchange)
    {
        switch (command) {
        case Command::Start:
            begin(exchange);
            break;
        case Command::Stop:
            if (exchange->easy)
                markIdle();
            drop(*exchange);
            break;
        case Command::Resume: {
            std::unique_lock lock(exchange->mutex);
            if (!exchange->easy || !exchange->paused)
                return;
            exchange->paused = false;
            CURL *easy = static_cast<CURL *>(exchange->easy);
            lock.unlock();
            // May hand over what waited at once, through onBody, and end
            // the exchange when that refuses it.
            if (const CURLcode code = curl_easy_pause(easy, CURLPAUSE_CONT); code != CURLE_OK)
                finish(easy, code);
            break;
        }
        }
    }

    void begin(const std::shared_ptr<Exchange> &exchange)
    {
        if (!multi_) {
            endNow(*exchange, startFailure_.isEmpty() ? multiFailure_ : startFailure_);
            return;
        }
        CURL *easy = curl_easy_init();
        curl_slist *headers = nullptr;
        bool listed = true;
        for (const QByteArray &header : exchange->options.requestHeaders) {
            curl_slist *longer = curl_slist_append(headers, header.constData());
            listed = listed && longer;
            headers = longer ? longer : headers;
        }
        if (!easy || !listed) {
            curl_easy_cleanup(easy);
            curl_slist_free_all(headers);
            endNow(*exchange, QStringLiteral("libcurl could not start the request: out of memory"));
            return;
        }
        const Refusals refusals = setUp(easy, *exchange, headers);
        if (refusals.any()) {
            // Never run half set up.
            curl_easy_cleanup(easy);
            curl_slist_free_all(headers);
            endNow(*exchange, refusals.reason());
            return;
        }
        {
            const std::lock_guard lock(exchange->mutex);
            exchange->easy = easy;
            exchange->requestList = headers;
        }
        exchanges_.emplace(easy, exchange);
        ++running_;
        if (const CURLMcode code = curl_multi_add_handle(multi_, easy); code != CURLM_OK) {
            endNow(*exchange, QStringLiteral("libcurl refused the request: %1")
                                  .arg(QLatin1String(curl_multi_strerror(code))));
            drop(*exchange);
        }
    }

    static Refusals setUp(CURL *easy, Exchange &exchange, curl_slist *headers)
    {
        Refusals refused;
        const QByteArray url = exchange.options.url.toEncoded();
        refused.check(curl_easy_setopt(easy, CURLOPT_URL, url.constData()), "the address");
        // Web addresses only, and redirects are the asker's to follow (or
        // refuse), each as an exchange of its own.
        refused.check(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"), "the protocols");
        refused.check(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"),
                      "the redirect protocols");
        refused.check(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L), "not following");
        // Straight to the server, as before: no proxy from the environment.
        refused.check(curl_easy_setopt(easy, CURLOPT_PROXY, ""), "no proxy");
        refused.check(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L), "no signals");
        // Taking a handle off never waits for a name lookup to end.
        refused.check(curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L), "the quick exit");
        refused.check(curl_easy_setopt(easy, CURLOPT_USERAGENT, QUORLEN_PRODUCT_NAME),
                      "the user agent");
        refused.check(curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers), "the request headers");
        if (exchange.options.maxBodyBytes >= 0)
            refused.check(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                                           curl_off_t(exchange.options.maxBodyBytes)),
                          "the body's bound");
        refused.check(curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, openSocket),
                      "the socket opener");
        refused.check(curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeaderLine),
                      "the header reader");
        refused.check(curl_easy_setopt(easy, CURLOPT_HEADERDATA, &exchange), "the header reader");
        refused.check(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody), "the body reader");
        refused.check(curl_easy_setopt(easy, CURLOPT_WRITEDATA, &exchange), "the body reader");
        refused.check(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, exchange.errorText),
                      "the error buffer");
        return refused;
    }

    void finish(CURL *easy, CURLcode code)
    {
        const auto found = exchanges_.find(easy);
        if (found == exchanges_.end())
            return;
        const std::shared_ptr<Exchange> exchange = found->second;
        markIdle();
        {
            const std::lock_guard lock(exchange->mutex);
            if (exchange->ending == Ending::Running && passedCurlsHeadBound(*exchange, code)) {
                endAsHeadTooLarge(*exchange);
            } else if (exchange->ending == Ending::Running) {
                exchange->ending = endingOf(code);
                if (exchange->ending != Ending::Completed)
                    exchange->error = QString::fromUtf8(
                        exchange->errorText[0] ? exchange->errorText : curl_easy_strerror(code));
            }
            tell(*exchange, Ended);
        }
        drop(*exchange);
    }

    // Takes the exchange's handle off: its connection is closed unless its
    // answer ended whole.
    void drop(Exchange &exchange)
    {
        CURL *easy = nullptr;
        curl_slist *headers = nullptr;
        {
            const std::lock_guard lock(exchange.mutex);
            easy = static_cast<CURL *>(std::exchange(exchange.easy, nullptr));
            headers = static_cast<curl_slist *>(std::exchange(exchange.requestList, nullptr));
        }
        if (!easy)
            return;
        // Fails only for a handle not on it (one refused by add) or a call
        // from within libcurl's callbacks, which this never is; and the
        // cleanup takes a handle off its multi handle itself.
        if (multi_ && curl_multi_remove_handle(multi_, easy) == CURLM_OK)
            keptConnections_ = true;
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
        exchanges_.erase(easy);
        --running_;
    }

    // Ends every exchange under way, each told it failed with `why`.
    void endAll(const QString &why)
    {
        while (!exchanges_.empty()) {
            const std::shared_ptr<Exchange> exchange = exchanges_.begin()->second;
            endNow(*exchange, why);
            drop(*exchange);
        }
    }

    static void endNow(Exchange &exchange, const QString &why)
    {
        const std::lock_guard lock(exchange.mutex);
        if (exchange.ending != Ending::Running)
            return;
        exchange.ending = Ending::Failed;
        exchange.error = why;
        tell(exchange, Ended);
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    Commands commands_;
    bool closed_ = false;
    // Made for the first request, anew at each idle close, and for the next
    // request after a failure; written under mutex_ by the network thread
    // alone.
    CURLM *multi_ = nullptr;
    std::unique_ptr<program_clock::ChangeWatch> clockWatch_;
    std::thread thread_;
    // Network thread only (and close(), once it has ended).
    std::map<CURL *, std::shared_ptr<Exchange>> exchanges_;
    bool keptConnections_ = false; // some may be kept by multi_
    ClockSource idleClock_;        // the clock the idle time is read on
    qint64 idleSince_ = 0;         // the last exchange's end on it
    QString startFailure_;         // libcurl could not be started at all
    QString multiFailure_;         // why the last multi handle could not be made
    std::atomic<int> running_{0};
};

} // namespace

void start(const std::shared_ptr<Exchange> &exchange)
{
    Engine::instance().post(Command::Start, exchange);
}

void stop(const std::shared_ptr<Exchange> &exchange)
{
    Engine::instance().post(Command::Stop, exchange);
}

void resume(const std::shared_ptr<Exchange> &exchange)
{
    Engine::instance().post(Command::Resume, exchange);
}

int running()
{
    return Engine::instance().running();
}

} // namespace platform::http_engine
