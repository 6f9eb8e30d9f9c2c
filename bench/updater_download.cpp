// Download throughput of the updater's control against curl, both fetching
// the same 100 MB release from one loopback server in the same run. The
// server is a process of its own (sendfile), so it serves both alike and
// takes no time from the control's process. curl's figure is its own
// transfer time (its time_total), without starting the curl process.
//
// Rounds alternate between curl and the control; the medians are printed:
// the transfer alone and the whole update (transfer, writing to disk,
// signature check, rename), each as our time / curl's time, and both
// throughputs.
#include "Actualizador/dl/DownloadControl.h"
#include "bench/BenchSupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <sys/prctl.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr qint64 kSize = 100LL * 1024 * 1024;

// A minimal HTTP/1.1 server in a child process: one connection at a time,
// whole file per GET. The child dies with this process.
class SendfileServer
{
public:
    SendfileServer(QByteArray file, QByteArray signature)
        : file_(std::move(file)), signature_(std::move(signature))
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(listener_, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length);
        port_ = ntohs(address.sin_port);
        const pid_t parent = ::getpid();
        child_ = ::fork();
        if (child_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(0);
            run();
            ::_exit(0);
        }
        ::close(listener_);
    }
    ~SendfileServer()
    {
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
    }
    int port() const { return port_; }
    bool running() const { return child_ > 0; }

private:
    void run()
    {
        for (;;) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0)
                return;
            serve(client);
            ::close(client);
        }
    }
    void serve(int client)
    {
        QByteArray request;
        char buffer[4096];
        while (!request.contains("\r\n\r\n") && request.size() < 65536) {
            const ssize_t got = ::read(client, buffer, sizeof buffer);
            if (got <= 0)
                return;
            request.append(buffer, got);
        }
        const bool wantsSignature = request.startsWith("GET /release.sig ");
        const QByteArray &path = wantsSignature ? signature_ : file_;
        const int fd = ::open(path.constData(), O_RDONLY);
        if (fd < 0)
            return;
        struct stat info = {};
        ::fstat(fd, &info);
        const QByteArray head =
            "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(qint64(info.st_size)) +
            "\r\nConnection: close\r\n\r\n";
        if (::write(client, head.constData(), size_t(head.size())) == head.size()) {
            off_t offset = 0;
            while (offset < info.st_size)
                if (::sendfile(client, fd, &offset, size_t(info.st_size - offset)) <= 0)
                    break;
        }
        ::close(fd);
    }

    QByteArray file_, signature_;
    int listener_ = -1;
    int port_ = 0;
    pid_t child_ = -1;
};

// A release: the bench's own program followed by random bytes up to 100 MB,
// signed with a key made for this run.
void makeRelease(const QString &path, const QString &signaturePath, QString *publicKey)
{
    QFile self(QCoreApplication::applicationFilePath());
    self.open(QIODevice::ReadOnly);
    QByteArray data = self.readAll();
    const qsizetype start = data.size();
    data.resize(kSize);
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32 *>(data.data() + start),
                        (kSize - start) / sizeof(quint32));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(data);
    out.close();

    EVP_PKEY *key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    unsigned char raw[32];
    size_t rawSize = sizeof raw;
    EVP_PKEY_get_raw_public_key(key, raw, &rawSize);
    *publicKey = QString::fromLatin1(QByteArray(reinterpret_cast<char *>(raw), 32).toBase64());
    // The release statement: program, a version newer than any build, the
    // file's hash, and the signature of those three lines.
    const QByteArray statement =
        "Program: Quorlen\nVersion: 900.0.0\nSHA-256: " +
        QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex() + "\n";
    unsigned char signature[64];
    size_t signatureSize = sizeof signature;
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key);
    EVP_DigestSign(context, signature, &signatureSize,
                   reinterpret_cast<const unsigned char *>(statement.constData()),
                   size_t(statement.size()));
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    QFile sig(signaturePath);
    sig.open(QIODevice::WriteOnly);
    sig.write(statement + "Signature: " +
              QByteArray(reinterpret_cast<char *>(signature), 64).toBase64() + "\n");
}

// curl's own time for the transfer, in milliseconds (its start-up is not
// counted); a negative value when curl failed.
double timeCurl(const QString &url, const QString &target)
{
    QProcess curl;
    curl.start(QStringLiteral("curl"),
               {QStringLiteral("-s"), QStringLiteral("-o"), target, QStringLiteral("-H"),
                QStringLiteral("Range: bytes=0-"), QStringLiteral("-w"),
                QStringLiteral("%{time_total}"), url});
    if (!curl.waitForFinished(60000) || curl.exitCode() != 0)
        return -1;
    bool ok = false;
    const double seconds = curl.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? seconds * 1000.0 : -1;
}

struct ControlTimes
{
    double received = 0; // the last byte is written (the final progress event)
    double total = 0;    // the file is checked and in place
};

ControlTimes timeControl(const QString &url, const QString &target, const QString &publicKey)
{
    Actualizador::DownloadControl control;
    control.setPublicKey(publicKey);
    QElapsedTimer timer;
    ControlTimes times;
    QObject::connect(&control, &Actualizador::DownloadControl::DownloadProgress,
                     [&] { times.received = double(timer.nsecsElapsed()) / 1e6; });
    timer.start();
    const bool ok = control.DownloadFile(url, target);
    times.total = double(timer.nsecsElapsed()) / 1e6;
    if (!ok)
        std::fprintf(stderr, "the control's download failed\n");
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    QString publicKey;
    const QString release = folder.filePath(QStringLiteral("release"));
    makeRelease(release, release + QStringLiteral(".sig"), &publicKey);
    SendfileServer server(QFile::encodeName(release), QFile::encodeName(release + ".sig"));
    const QString url = QStringLiteral("http://127.0.0.1:%1/release").arg(server.port());

    if (!server.running()) {
        std::fprintf(stderr, "cannot start the server process\n");
        return 1;
    }

    // Rounds alternate, so both see the same machine state; medians.
    constexpr int kRounds = 7;
    std::vector<double> received, total, curl;
    for (int round = 0; round < kRounds; ++round) {
        const double c = timeCurl(url, folder.filePath(QStringLiteral("by-curl")));
        if (c <= 0) {
            std::fprintf(stderr, "curl's download failed\n");
            return 1;
        }
        curl.push_back(c);
        const ControlTimes times =
            timeControl(url, folder.filePath(QStringLiteral("Quorlen")), publicKey);
        received.push_back(times.received);
        total.push_back(times.total);
    }
    const double curlMs = bench::median(curl);
    const double receivedMs = bench::median(received);
    // The transfer itself, then the whole update: the transfer plus writing
    // the file out to disk, the signature check over 100 MB and the rename.
    bench::report("download", receivedMs, curlMs);
    bench::report("download-verified-installed", bench::median(total), curlMs);
    const double megabytes = double(kSize) / (1024.0 * 1024.0);
    std::printf("download throughput: %.0f MB/s vs curl %.0f MB/s (%.2f of curl's)\n",
                megabytes / (receivedMs / 1000.0), megabytes / (curlMs / 1000.0),
                curlMs / receivedMs);
    return 0;
}
