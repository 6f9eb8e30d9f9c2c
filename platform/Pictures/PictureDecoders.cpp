#include "platform/Pictures/PictureDecoders.h"

#include "platform/Pictures/PictureDecoder/Protocol.h"
#include "platform/System/HeldClock.h"
#include "platform/System/ProgramClock.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

extern char **environ;

namespace platform::pictures::decoders {

namespace wire = platform::pictures::wire;

namespace {

// Decoders kept waiting between pictures: as many as the covers decode at
// once (the worker threads run four background jobs at most). A picture
// decoded while all of them work starts one more, ended after its answer.
constexpr std::size_t kKeptDecoders = 4;
// Requests up to this size are sent in one piece.
constexpr qsizetype kOneSend = 256 * 1024;
// A decoder kept waiting holds about 18 MB once its readers are loaded
// (Debian 12, Qt 6.4), and gives back what a picture took (it trims its
// allocator). One that holds more than this after a picture, its
// allocator's pieces scattered or a library's cache grown, is ended and
// a new one started in its place, so that idle decoders cost what fresh
// ones do.
constexpr qint64 kRecycledResidentBytes = 40 * 1024 * 1024;
// Blocks from this size up are mapped on their own and given back to the
// system when freed. By default the allocator raises this bound to the
// size of the largest block freed (up to 32 MB), and then keeps blocks of
// every size below it: a cover's answer of a few megabytes, a web cover's
// bytes, stayed with the program after use.
constexpr int kMappedFromBytes = 1024 * 1024;

// One decoder process and the program's end of the socket joined to its
// standard input and output.
struct Decoder
{
    pid_t pid = -1;
    int socket = -1;
};

void closeSocket(Decoder &decoder)
{
    if (decoder.socket >= 0)
        ::close(decoder.socket);
    decoder.socket = -1;
}

// Whether a decoder kept waiting has ended (its socket hung up) or said
// something unasked: either way it is of no use. Looks without waiting.
bool hasEnded(const Decoder &decoder)
{
    pollfd state{decoder.socket, POLLIN, 0};
    return ::poll(&state, 1, 0) > 0;
}

// The decoder's resident memory, in bytes; 0 when it cannot be read.
qint64 residentBytes(pid_t pid)
{
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.read(128).split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
}

// Waits for the decoder's end; the status it ended with.
int reap(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

class Pool
{
public:
    static Pool &instance()
    {
        // Never destroyed: worker threads may still ask at exit. The
        // decoders end when the program does, as their input closes.
        static Pool *const pool = [] {
            ::mallopt(M_MMAP_THRESHOLD, kMappedFromBytes);
            return new Pool;
        }();
        return *pool;
    }

    QString program()
    {
        const std::lock_guard lock(mutex_);
        return programLocked();
    }

    // Every decoder of the program before is ended with the change, under
    // the same lock: no picture goes to one afterwards, nor to one started
    // across the change.
    void setProgram(const QString &path)
    {
        std::vector<Decoder> idle;
        {
            const std::lock_guard lock(mutex_);
            if (path == programLocked())
                return;
            program_ = path;
            idle = endAllLocked(false);
        }
        for (Decoder &decoder : idle)
            kill(decoder);
    }

    TimeBounds timeBounds()
    {
        const std::lock_guard lock(mutex_);
        return bounds_;
    }

    void setTimeBounds(const TimeBounds &bounds)
    {
        const std::lock_guard lock(mutex_);
        bounds_ = bounds;
    }

    // A decoder for one picture: one kept waiting, else a new one.
    std::optional<Decoder> take(Refusal &why)
    {
        std::unique_lock lock(mutex_);
        if (ended_) {
            why = Refusal::Ended;
            return std::nullopt;
        }
        while (!idle_.empty()) {
            Decoder decoder = idle_.back();
            idle_.pop_back();
            if (hasEnded(decoder)) {
                kill(decoder);
                continue;
            }
            busy_.insert(decoder.pid);
            return decoder;
        }
        for (;;) {
            const QByteArray path = QFile::encodeName(programLocked());
            const std::uint64_t generation = generation_;
            lock.unlock();
            std::optional<Decoder> started = start(path);
            lock.lock();
            if (!started) {
                why = Refusal::NoDecoder;
                return std::nullopt;
            }
            if (ended_) {
                lock.unlock();
                kill(*started);
                why = Refusal::Ended;
                return std::nullopt;
            }
            if (generation == generation_) {
                busy_.insert(started->pid);
                return started;
            }
            // Every decoder was ended while this one started: it belongs
            // to the decoders ended, and may run a program replaced since.
            lock.unlock();
            kill(*started);
            lock.lock();
        }
    }

    // The decoder answered well: kept for the next picture, or ended. After
    // a `large` picture, one that kept too much of it is ended and another
    // started in its place (which costs the caller the start alone: the
    // new decoder loads its readers while the caller goes on).
    void giveBack(Decoder decoder, bool large = false)
    {
        std::uint64_t generation = 0;
        {
            const std::lock_guard lock(mutex_);
            generation = generation_;
        }
        if (large && residentBytes(decoder.pid) > kRecycledResidentBytes) {
            discard(decoder);
            const std::optional<Decoder> fresh = start(QFile::encodeName(program()));
            if (!fresh)
                return;
            decoder = *fresh;
            const std::lock_guard lock(mutex_);
            busy_.insert(decoder.pid);
        }
        std::unique_lock lock(mutex_);
        busy_.erase(decoder.pid);
        if (!ended_ && generation == generation_ && idle_.size() < kKeptDecoders) {
            idle_.push_back(decoder);
            watchLocked();
            return;
        }
        lock.unlock();
        kill(decoder);
    }

    // The decoder failed (late, garbled, dead): ended; the status it ended
    // with.
    int discard(Decoder decoder)
    {
        {
            const std::lock_guard lock(mutex_);
            busy_.erase(decoder.pid);
        }
        return kill(decoder);
    }

    void prepare()
    {
        std::vector<Decoder> started;
        for (std::size_t i = 0; i < kKeptDecoders; ++i) {
            Refusal why = Refusal::None;
            if (std::optional<Decoder> decoder = take(why))
                started.push_back(*decoder);
            else
                break;
        }
        for (const Decoder &decoder : started)
            giveBack(decoder);
    }

    void endAll(bool forGood)
    {
        std::vector<Decoder> idle;
        {
            const std::lock_guard lock(mutex_);
            idle = endAllLocked(forGood);
        }
        for (Decoder &decoder : idle)
            kill(decoder);
    }

private:
    // Ends the decoders at work; the ones waiting, for the caller to end
    // once the lock is let go.
    std::vector<Decoder> endAllLocked(bool forGood)
    {
        ended_ = ended_ || forGood;
        ++generation_;
        // A decoder at work is reaped by the thread that waits for it,
        // after it has left busy_: its process id is not reused before.
        for (const pid_t pid : busy_)
            ::kill(pid, SIGKILL);
        return std::exchange(idle_, {});
    }

    // The decoders kept waiting are watched by a thread of the pool's own,
    // started with the first of them: one that ends while it waits (it
    // crashed, was killed, or the decoder program ends at its start) is
    // reaped at once, not left a zombie until the next picture is wanted.
    // The thread sleeps in poll on their sockets, which hang up when a
    // decoder ends; an eventfd wakes it when the set changes.
    void watchLocked()
    {
        if (wake_ < 0) {
            wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
            if (wake_ < 0)
                return;
            std::thread([this] { watch(); }).detach();
        }
        const std::uint64_t one = 1;
        (void)!::write(wake_, &one, sizeof one);
    }

    [[noreturn]] void watch()
    {
        for (;;) {
            std::vector<pollfd> sockets{{wake_, POLLIN, 0}};
            std::vector<Decoder> watched;
            {
                const std::lock_guard lock(mutex_);
                watched = idle_;
            }
            for (const Decoder &decoder : watched)
                sockets.push_back({decoder.socket, POLLIN, 0});
            if (::poll(sockets.data(), sockets.size(), -1) <= 0)
                continue;
            std::uint64_t count = 0;
            (void)!::read(wake_, &count, sizeof count);
            std::vector<Decoder> ended;
            {
                const std::lock_guard lock(mutex_);
                // Still waiting (same process, so the socket is its own),
                // and still hung up now: a decoder taken and given back in
                // between has answered and been read.
                std::erase_if(idle_, [&](const Decoder &decoder) {
                    for (std::size_t i = 0; i < watched.size(); ++i)
                        if (sockets[i + 1].revents != 0 && watched[i].pid == decoder.pid &&
                            watched[i].socket == decoder.socket && hasEnded(decoder)) {
                            ended.push_back(decoder);
                            return true;
                        }
                    return false;
                });
            }
            for (Decoder &decoder : ended)
                kill(decoder);
        }
    }

    QString programLocked() const
    {
        if (!program_.isEmpty())
            return program_;
        return QCoreApplication::applicationDirPath() +
               QStringLiteral("/lib/quorlen-picture-decoder");
    }

    static std::optional<Decoder> start(const QByteArray &path)
    {
        if (path.isEmpty() || ::access(path.constData(), X_OK) != 0)
            return std::nullopt;
        int ends[2];
        // Close-on-exec: no other process the program starts inherits them.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            return std::nullopt;
        // Room for a tile's pixels in one go.
        const int room = 1 << 20;
        ::setsockopt(ends[0], SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
        ::setsockopt(ends[1], SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        // What the decoders say about damaged pictures is of no use to
        // anybody reading the program's own output.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // Nothing else of the program's: a descriptor a library opened
        // without close-on-exec (a connection, a pipe) would stay open in
        // the decoder for as long as it lives.
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        // The program runs threads: posix_spawn starts the decoder without
        // copying them half-way through their work, as fork would.
        char *const arguments[] = {const_cast<char *>(path.constData()), nullptr};
        pid_t pid = -1;
        const int failed =
            ::posix_spawn(&pid, path.constData(), &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        if (failed != 0) {
            ::close(ends[0]);
            return std::nullopt;
        }
        ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
        return Decoder{pid, ends[0]};
    }

    static int kill(Decoder &decoder)
    {
        closeSocket(decoder);
        ::kill(decoder.pid, SIGKILL);
        return reap(decoder.pid);
    }

    std::mutex mutex_;
    QString program_;
    TimeBounds bounds_;
    std::vector<Decoder> idle_;
    std::set<pid_t> busy_;
    bool ended_ = false;
    // Counts the calls of endAll: a decoder started across one is ended.
    std::uint64_t generation_ = 0;
    int wake_ = -1; // wakes the watching thread
};

enum class Exchange { Done, Late, Broken };

// The time one decode has had. A decoder opens nothing and waits on
// nothing but this exchange: when none of its threads is ready to run, it
// is stuck (stopped, or held by a broken exchange), or it waits for this
// thread's part of the exchange. The first counts against the held bound,
// the second not (this thread may itself have been kept from a processor),
// nor does the time a busy machine keeps the decoder waiting for one: a
// starved machine does not refuse good pictures. Past the wall bound the
// decoder is ended however starved. Both read the program clock.
class DecodeDeadline
{
public:
    DecodeDeadline(pid_t decoder, const TimeBounds &bounds)
        : held_(decoder), heldBoundMs_(bounds.heldMs), wall_(bounds.wallMs)
    {
    }

    // How long the next wait may last before the decoder is looked at
    // again.
    int nextWaitMs() const
    {
        const qint64 left = std::min(heldBoundMs_ - held_.heldMs(), wall_.remainingMs());
        return int(std::clamp<qint64>(left, 0, kLookAgainMs));
    }

    // Looks at the decoder after a wait for `events` on `socket`; whether
    // the deadline has passed.
    bool passed(int socket, short events)
    {
        pollfd ours{socket, events, 0};
        const bool oursToDo = ::poll(&ours, 1, 0) > 0;
        return held_.look(oursToDo) >= heldBoundMs_ || wall_.hasExpired();
    }

private:
    // Often enough that a stuck decoder is seen soon after its bound, and
    // that a test moving the clock sees it at once.
    static constexpr qint64 kLookAgainMs = 250;
    HeldClock held_;
    qint64 heldBoundMs_;
    Deadline wall_;
};

// Waits until `socket` is ready for `events`, or a while; Late once the
// deadline has passed.
Exchange waitReady(int socket, short events, DecodeDeadline &deadline)
{
    pollfd wanted{socket, events, 0};
    if (::poll(&wanted, 1, deadline.nextWaitMs()) < 0 && errno != EINTR)
        return Exchange::Broken;
    return deadline.passed(socket, events) ? Exchange::Late : Exchange::Done;
}

// Sends all of `size` bytes before the deadline.
Exchange sendAll(int socket, const char *from, std::size_t size, DecodeDeadline &deadline)
{
    while (size > 0) {
        const ssize_t put = ::send(socket, from, size, MSG_NOSIGNAL);
        if (put > 0) {
            from += put;
            size -= std::size_t(put);
            continue;
        }
        if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return Exchange::Broken;
        if (const Exchange waited = waitReady(socket, POLLOUT, deadline); waited != Exchange::Done)
            return waited;
    }
    return Exchange::Done;
}

// Sends the request's header with a copy of the descriptor `fd` attached
// (to its first byte), then the rest of the header, before the deadline.
Exchange sendWithDescriptor(int socket, const char *from, std::size_t size, int fd,
                            DecodeDeadline &deadline)
{
    for (;;) {
        const ssize_t put = wire::sendWithFile(socket, from, size, fd);
        if (put > 0)
            return sendAll(socket, from + put, size - std::size_t(put), deadline);
        if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return Exchange::Broken;
        if (const Exchange waited = waitReady(socket, POLLOUT, deadline); waited != Exchange::Done)
            return waited;
    }
}

// Receives exactly `size` bytes before the deadline.
Exchange receiveAll(int socket, char *to, std::size_t size, DecodeDeadline &deadline)
{
    while (size > 0) {
        const ssize_t got = ::recv(socket, to, size, 0);
        if (got > 0) {
            to += got;
            size -= std::size_t(got);
            continue;
        }
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return Exchange::Broken;
        if (const Exchange waited = waitReady(socket, POLLIN, deadline); waited != Exchange::Done)
            return waited;
    }
    return Exchange::Done;
}

// Whether the answer's header describes pixels the request could have
// produced: anything else is a decoder gone wrong, and its bytes are not
// read.
bool plausible(const wire::Answer &answer, QSize size, const Limits &limits)
{
    if (answer.magic != wire::kAnswerMagic)
        return false;
    if (answer.status != wire::Status::Picture)
        return std::int32_t(answer.status) > 0 && std::int32_t(answer.status) <= wire::kLastStatus;
    const QSize got(answer.width, answer.height);
    const qint64 pixels = qint64(answer.width) * answer.height;
    const bool sized = size.isEmpty() ? pixels <= limits.maxPixels : got == size;
    const bool known = answer.format == QImage::Format_RGB32 ||
                       answer.format == QImage::Format_ARGB32_Premultiplied;
    return !got.isEmpty() && sized && known &&
           qint64(answer.bytesPerLine) == qint64(answer.width) * 4 &&
           answer.byteCount == std::uint64_t(pixels) * 4 &&
           answer.byteCount <= std::uint64_t(limits.maxDecodedMegabytes) * 1024 * 1024;
}

// Why the decoder gave no picture, in the program's words.
Refusal refusalOf(wire::Status status)
{
    switch (status) {
    case wire::Status::Picture:
        break;
    case wire::Status::NotAPicture:
        return Refusal::NotAPicture;
    case wire::Status::TooLarge:
        return Refusal::TooLarge;
    case wire::Status::Damaged:
        return Refusal::Damaged;
    case wire::Status::TooMuchMemory:
        return Refusal::TooMuchMemory;
    case wire::Status::FileTooLarge:
        return Refusal::FileTooLarge;
    case wire::Status::NotRead:
        return Refusal::NotRead;
    }
    return Refusal::None;
}

// Asks `decoder` for the picture in `bytes`, or in the open file `fd` when
// it is not -1.
Decoded ask(Decoder decoder, const QByteArray &bytes, int fd, QSize size, const Limits &limits)
{
    Pool &pool = Pool::instance();
    const TimeBounds bounds = pool.timeBounds();
    DecodeDeadline deadline(decoder.pid, bounds);
    wire::Request request;
    if (size.isValid() && !size.isEmpty()) {
        request.width = size.width();
        request.height = size.height();
    }
    request.maxPixels = limits.maxPixels;
    request.maxDecodedBytes = qint64(limits.maxDecodedMegabytes) * 1024 * 1024;
    request.cpuSeconds = bounds.cpuSeconds;
    request.wallSeconds = std::int32_t(std::min<qint64>((bounds.wallMs + 999) / 1000, INT_MAX));
    request.byteCount = fd >= 0 ? std::uint64_t(limits.maxBytes) : std::uint64_t(bytes.size());
    request.fromFile = fd >= 0 ? 1 : 0;
    // A decoder past its time ended; one that died on the picture, or
    // answered what was not asked, was undone by what the picture holds.
    const auto failed = [&](Exchange how) {
        const int status = pool.discard(decoder);
        const bool outOfTime =
            how == Exchange::Late ||
            (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGALRM));
        return Decoded{QImage(), outOfTime ? Refusal::TooSlow : Refusal::Damaged};
    };
    // A cover's request goes in one piece, so that the decoder wakes once
    // for it.
    const QByteArray head(reinterpret_cast<const char *>(&request), sizeof request);
    Exchange how = Exchange::Done;
    if (fd >= 0) {
        how = sendWithDescriptor(decoder.socket, head.constData(), std::size_t(head.size()), fd,
                                 deadline);
    } else if (bytes.size() <= kOneSend) {
        const QByteArray whole = head + bytes;
        how = sendAll(decoder.socket, whole.constData(), std::size_t(whole.size()), deadline);
    } else {
        how = sendAll(decoder.socket, head.constData(), std::size_t(head.size()), deadline);
        if (how == Exchange::Done)
            how = sendAll(decoder.socket, bytes.constData(), std::size_t(bytes.size()), deadline);
    }
    wire::Answer answer;
    if (how == Exchange::Done)
        how =
            receiveAll(decoder.socket, reinterpret_cast<char *>(&answer), sizeof answer, deadline);
    if (how != Exchange::Done)
        return failed(how);
    if (!plausible(answer, size.isEmpty() ? QSize() : size, limits))
        return failed(Exchange::Broken);
    // What the decoder held for this picture: its file or bytes, and the
    // pixels as read.
    const bool large =
        fd >= 0 || bytes.size() > kOneSend || answer.byteCount > std::uint64_t(kOneSend);
    if (answer.status != wire::Status::Picture) {
        pool.giveBack(decoder, large);
        return {QImage(), refusalOf(answer.status)};
    }
    QImage image(answer.width, answer.height, QImage::Format(answer.format));
    if (image.isNull() || std::uint64_t(image.sizeInBytes()) != answer.byteCount) {
        pool.discard(decoder);
        return {QImage(), Refusal::TooMuchMemory};
    }
    how = receiveAll(decoder.socket, reinterpret_cast<char *>(image.bits()),
                     std::size_t(answer.byteCount), deadline);
    if (how != Exchange::Done)
        return failed(how);
    pool.giveBack(decoder, large);
    return {image, Refusal::None};
}

} // namespace

std::atomic<InProcessDecoder> inProcess{nullptr};

Decoded decode(const QByteArray &bytes, QSize size, const Limits &limits)
{
    if (const InProcessDecoder decoder = inProcess.load())
        return decoder(bytes, size, limits);
    if (bytes.isEmpty() || quint64(bytes.size()) > wire::kMaxRequestBytes)
        return {QImage(), bytes.isEmpty() ? Refusal::NotAPicture : Refusal::FileTooLarge};
    Refusal why = Refusal::None;
    const std::optional<Decoder> decoder = Pool::instance().take(why);
    if (!decoder)
        return {QImage(), why};
    return ask(*decoder, bytes, -1, size, limits);
}

Decoded decodeFile(int fd, QSize size, const Limits &limits)
{
    if (const InProcessDecoder decoder = inProcess.load()) {
        // Benchmarks: the bytes read here, as they were before.
        QFile file;
        if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            return {};
        return decoder(file.read(limits.maxBytes), size, limits);
    }
    if (fd < 0)
        return {};
    Refusal why = Refusal::None;
    const std::optional<Decoder> decoder = Pool::instance().take(why);
    if (!decoder)
        return {QImage(), why};
    return ask(*decoder, {}, fd, size, limits);
}

QString program()
{
    return Pool::instance().program();
}

void setProgram(const QString &path)
{
    Pool::instance().setProgram(path);
}

TimeBounds timeBounds()
{
    return Pool::instance().timeBounds();
}

void setTimeBounds(const TimeBounds &bounds)
{
    Pool::instance().setTimeBounds(bounds);
}

void prepare()
{
    Pool::instance().prepare();
}

void decodeInProcessForBench(InProcessDecoder decoder)
{
    inProcess = decoder;
}

void endAll(bool forGood)
{
    Pool::instance().endAll(forGood);
}

} // namespace platform::pictures::decoders
