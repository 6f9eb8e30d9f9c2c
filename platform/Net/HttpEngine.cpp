#include "platform/Net/HttpEngine.h"

#include "platform/System/WorkerThreads.h"

#include <QCoreApplication>

#include <curl/curl.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <map>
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
// nothing has been asked for this long.
constexpr std::chrono::seconds kIdleConnectionsKept{30};

enum class Command { Start, Stop, Resume };

// The network thread. Every easy handle is made, driven and cleaned up on
// it alone; other threads hand it commands and wake it.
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
        {
            const std::lock_guard lock(mutex_);
            if (closed_) {
                if (command == Command::Start)
                    endNow(*exchange, QStringLiteral("the program is ending"));
                return;
            }
            commands_.emplace_back(command, exchange);
            // Under the lock: the network thread may put a new multi
            // handle in its place.
            curl_multi_wakeup(multi_);
        }
    }

    int running() const { return running_.load(); }

    // Ends the thread and every exchange under way, each told it failed:
    // at the application's end (or at exit), so that no connection, thread
    // or buffer outlives the program's objects.
    void close()
    {
        {
            const std::lock_guard lock(mutex_);
            if (closed_)
                return;
            closed_ = true;
            curl_multi_wakeup(multi_);
        }
        if (thread_.joinable())
            thread_.join();
        for (const auto &[command, exchange] : commands_)
            if (command == Command::Start)
                endNow(*exchange, QStringLiteral("the program is ending"));
        commands_.clear();
        while (!exchanges_.empty()) {
            const std::shared_ptr<Exchange> exchange = exchanges_.begin()->second;
            endNow(*exchange, QStringLiteral("the program is ending"));
            drop(*exchange);
        }
        curl_multi_cleanup(multi_);
        multi_ = nullptr;
    }

private:
    Engine()
    {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = makeMulti();
        thread_ = std::thread([this] { run(); });
        if (QCoreApplication::instance())
            qAddPostRoutine([] { Engine::instance().close(); });
    }

    static CURLM *makeMulti()
    {
        CURLM *multi = curl_multi_init();
        // Connections kept open for the next request to the same server.
        curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, 8L);
        return multi;
    }

    // Closes the connections kept for reuse once no request has run for a
    // while: a new multi handle takes the place of the old one, whose
    // cleanup closes them.
    void closeIdleConnections(std::chrono::steady_clock::time_point &lastUse)
    {
        const auto now = std::chrono::steady_clock::now();
        if (!exchanges_.empty()) {
            lastUse = now;
            return;
        }
        if (!keptConnections_ || now - lastUse < kIdleConnectionsKept)
            return;
        CURLM *fresh = makeMulti();
        CURLM *old = nullptr;
        {
            const std::lock_guard lock(mutex_);
            old = std::exchange(multi_, fresh);
        }
        curl_multi_cleanup(old);
        keptConnections_ = false;
    }

    void run()
    {
        WorkerThreads::nameThisThread("http");
        auto lastUse = std::chrono::steady_clock::now();
        for (;;) {
            std::vector<std::pair<Command, std::shared_ptr<Exchange>>> commands;
            {
                const std::lock_guard lock(mutex_);
                if (closed_)
                    return;
                commands.swap(commands_);
            }
            for (const auto &[command, exchange] : commands)
                apply(command, exchange);
            int active = 0;
            curl_multi_perform(multi_, &active);
            int left = 0;
            while (CURLMsg *message = curl_multi_info_read(multi_, &left))
                if (message->msg == CURLMSG_DONE)
                    finish(message->easy_handle, message->data.result);
            closeIdleConnections(lastUse);
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
    }

    void apply(Command command, const std::shared_ptr<Exchange> &exchange)
    {
        switch (command) {
        case Command::Start:
            begin(exchange);
            break;
        case Command::Stop:
            drop(*exchange);
            break;
        case Command::Resume: {
            std::unique_lock lock(exchange->mutex);
            if (!exchange->easy || !exchange->paused)
                return;
            exchange->paused = false;
            CURL *easy = static_cast<CURL *>(exchange->easy);
            lock.unlock();
            // May hand over what waited at once, through onBody.
            curl_easy_pause(easy, CURLPAUSE_CONT);
            break;
        }
        }
    }

    void begin(const std::shared_ptr<Exchange> &exchange)
    {
        CURL *easy = curl_easy_init();
        if (!easy) {
            endNow(*exchange, QStringLiteral("out of memory"));
            return;
        }
        const QByteArray url = exchange->options.url.toEncoded();
        curl_slist *headers = nullptr;
        for (const QByteArray &header : exchange->options.requestHeaders)
            headers = curl_slist_append(headers, header.constData());
        curl_easy_setopt(easy, CURLOPT_URL, url.constData());
        // Web addresses only, and redirects are the asker's to follow (or
        // refuse), each as an exchange of its own.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        // Straight to the server, as before: no proxy from the environment.
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Taking a handle off never waits for a name lookup to end.
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, QUORLEN_PRODUCT_NAME);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        if (exchange->options.maxBodyBytes >= 0)
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                             curl_off_t(exchange->options.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, openSocket);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeaderLine);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, exchange.get());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, exchange.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, exchange->errorText);
        {
            const std::lock_guard lock(exchange->mutex);
            exchange->easy = easy;
            exchange->requestList = headers;
        }
        exchanges_.emplace(easy, exchange);
        ++running_;
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK)
            finish(easy, CURLE_OUT_OF_MEMORY);
    }

    void finish(CURL *easy, CURLcode code)
    {
        const auto found = exchanges_.find(easy);
        if (found == exchanges_.end())
            return;
        const std::shared_ptr<Exchange> exchange = found->second;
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
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        keptConnections_ = true;
        curl_slist_free_all(headers);
        exchanges_.erase(easy);
        --running_;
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
    std::vector<std::pair<Command, std::shared_ptr<Exchange>>> commands_;
    bool closed_ = false;
    CURLM *multi_ = nullptr;
    std::thread thread_;
    // Network thread only (and close(), once it has ended).
    std::map<CURL *, std::shared_ptr<Exchange>> exchanges_;
    bool keptConnections_ = false; // some may be kept since the last new multi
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
