// Download throughput of the updater's control against curl, both fetching
// the same 100 MB release from one loopback server in the same run. The
// server runs on its own thread (sendfile), so it serves both alike.
//
// Prints the transfer alone and the whole update (transfer, writing to disk,
// signature check, rename), each as our time / curl's time.
#include "Actualizador/dl/DownloadControl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr qint64 kSize = 100LL * 1024 * 1024;

// A minimal HTTP/1.1 server: one connection at a time, whole file per GET.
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
        thread_ = std::thread([this] { run(); });
    }
    ~SendfileServer()
    {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    int port() const { return port_; }

private:
    void run()
    {
        while (!stop_) {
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
        while (!request.contains("\r\n\r\n")) {
            const ssize_t got = ::read(client, buffer, sizeof buffer);
            if (got <= 0)
                return;
            request.append(buffer, got);
        }
        const bool wantsSignature = request.startsWith("GET /release.sig ");
        const QByteArray &path = wantsSignature ? signature_ : file_;
        const int fd = ::open(path.constData(), O_RDONLY);
        struct stat info = {};
        ::fstat(fd, &info);
        const QByteArray head =
            "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(qint64(info.st_size)) +
            "\r\nConnection: close\r\n\r\n";
        ::write(client, head.constData(), size_t(head.size()));
        off_t offset = 0;
        while (offset < info.st_size)
            if (::sendfile(client, fd, &offset, size_t(info.st_size - offset)) <= 0)
                break;
        ::close(fd);
    }

    QByteArray file_, signature_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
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
    unsigned char signature[64];
    size_t signatureSize = sizeof signature;
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key);
    EVP_DigestSign(context, signature, &signatureSize,
                   reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()));
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    QFile sig(signaturePath);
    sig.open(QIODevice::WriteOnly);
    sig.write(QByteArray(reinterpret_cast<char *>(signature), 64).toBase64() + "\n");
}

double timeCurl(const QString &url, const QString &target)
{
    QElapsedTimer timer;
    timer.start();
    QProcess::execute(QStringLiteral("curl"),
                      {QStringLiteral("-s"), QStringLiteral("-o"), target, QStringLiteral("-H"),
                       QStringLiteral("Range: bytes=0-"), url});
    return double(timer.nsecsElapsed()) / 1e6;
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

    // Best of five each, alternating, so both see the same machine state.
    double received = 1e300;
    double total = 1e300;
    double curl = 1e300;
    for (int round = 0; round < 5; ++round) {
        curl = std::min(curl, timeCurl(url, folder.filePath(QStringLiteral("by-curl"))));
        const ControlTimes times =
            timeControl(url, folder.filePath(QStringLiteral("Quorlen")), publicKey);
        received = std::min(received, times.received);
        total = std::min(total, times.total);
    }
    // The transfer itself, then the whole update: the transfer plus writing
    // the file out to disk, the signature check over 100 MB and the rename.
    std::printf("download: %.2fx (%.1f ms vs %.1f ms baseline)\n", received / curl, received, curl);
    std::printf("download-verified-installed: %.2fx (%.1f ms vs %.1f ms baseline)\n", total / curl,
                total, curl);
    return 0;
}
