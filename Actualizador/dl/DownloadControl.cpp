#include "Actualizador/dl/DownloadControl.h"

#include "Actualizador/dl/ReleaseCheck.h"
#include "Actualizador/dl/WorkFile.h"
#include "platform/Net/Http.h"
#include "platform/System/ProgramClock.h"
#include "platform/System/Version.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <utility>

namespace Actualizador {

namespace DownloadTexts {
QString gettingInformation()
{
    return QStringLiteral("Getting file information");
}
QString nothingToDownload()
{
    return QStringLiteral("Nothing to download!");
}
QString authorizationFailed()
{
    return QStringLiteral("Authorization failed!");
}
QString notFound(const QString &url)
{
    return QStringLiteral("The file, \"%1\" was not found!").arg(url);
}
QString cannotConnect()
{
    return QStringLiteral("Cannot establish connection.");
}
QString serverResponse(const QString &firstHeaderLine)
{
    return QStringLiteral("The server returned the following response:\r\r") + firstHeaderLine;
}
QString notEnoughSpace()
{
    return QStringLiteral("There is not enough free space on disk for this file.");
}
QString connectionReset()
{
    return QStringLiteral("The connection with the server was reset.");
}
QString otherError(const QString &description)
{
    return QStringLiteral("Error: %1 occurred.").arg(description);
}
QString addressNotAllowed()
{
    return QStringLiteral("The update must come over https (or from this computer).");
}
QString redirectNotAllowed()
{
    return QStringLiteral("The server sent the update on to an address that is not accepted.");
}
QString stalled()
{
    return QStringLiteral("The server stopped sending, or sends too little to ever finish.");
}
QString otherProgram(const QString &program)
{
    return QStringLiteral("The update is a release of another program, not of %1; it is refused.")
        .arg(program);
}
QString notNewer(const QString &offered, const QString &running)
{
    return QStringLiteral("The update (version %1) is not newer than the running version %2; it "
                          "is refused.")
        .arg(offered, running);
}
QString noLength()
{
    return QStringLiteral("The server did not announce the length of the file.");
}
QString noPublicKey()
{
    return QStringLiteral("No key to check updates with is installed; the update is refused.");
}
QString signatureMissing()
{
    return QStringLiteral("The update carries no signature; it is refused.");
}
QString signatureInvalid()
{
    return QStringLiteral("The update's signature is not valid; it is refused.");
}
QString notAProgram()
{
    return QStringLiteral("The downloaded file is not a program for this computer.");
}
QString badPublicKey()
{
    return QStringLiteral("The installed key to check updates with is not a valid key; the "
                          "update is refused.");
}
QString statementUnreadable()
{
    return QStringLiteral("The update's release statement cannot be read; it is refused.");
}
QString versionUnreadable()
{
    return QStringLiteral("The update's signed release statement names a version that cannot "
                          "be read; it is refused.");
}
QString hashUnreadable()
{
    return QStringLiteral("The update's signed release statement names a file hash that cannot "
                          "be read; it is refused.");
}
QString destinationIsFolder()
{
    return QStringLiteral("A folder stands where the program file goes.");
}
QString tooLarge()
{
    return QStringLiteral("The server's file is larger than any release of the program (over "
                          "%1 MB); it is refused.")
        .arg(DownloadControl::kLargestProgramBytes / (1024 * 1024));
}
QString longerThanAnnounced()
{
    return QStringLiteral("The server sent more than the length it announced; it is refused.");
}
QString tooSlow()
{
    return QStringLiteral("The server sends the file too slowly ever to finish (under %1 KB a "
                          "second).")
        .arg(DownloadControl::kSlowestAverageBytesPerSecond / 1024);
}
} // namespace DownloadTexts

QString progressText(qint64 received, qint64 announced)
{
    if (announced <= 0)
        return QStringLiteral("0");
    // Exact arithmetic: 2.5 % must round to 2 and 3.5 % to 4.
    const qint64 scaled = received * 100;
    qint64 percent = scaled / announced;
    const qint64 twiceRest = (scaled % announced) * 2;
    if (twiceRest > announced || (twiceRest == announced && percent % 2 == 1))
        ++percent;
    return QString::number(percent);
}

namespace {

constexpr qint64 pieceSize = 1024;
constexpr qint64 largestSignatureFile = 4096;
constexpr int mostRedirects = 5;

qint64 freeSpaceOfVolume(const QString &folder)
{
    const QStorageInfo volume(folder);
    return volume.isValid() && volume.isReady() ? volume.bytesAvailable() : -1;
}

QString nearestExistingFolder(QString folder)
{
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            return folder;
        folder = parent;
    }
    return folder;
}

// The cause of a failed write: a full disk, a folder that is missing or may
// not be written (what the user can check), or anything else, told with the
// system's words.
DownloadControl::Failure writeFailure(int error)
{
    switch (error) {
    case ENOSPC:
        return DownloadControl::Failure::DiskFull;
    case ENOENT:
    case ENOTDIR:
    case EACCES:
    case EPERM:
    case EROFS:
        return DownloadControl::Failure::Disk;
    default:
        return DownloadControl::Failure::DiskError;
    }
}

// The status line as the server sent it, with its closing CR.
QString statusLine(const platform::HttpHead &head)
{
    QString line =
        QString::fromLatin1(head.version.isEmpty() ? QByteArray("HTTP/1.1") : head.version) +
        QLatin1Char(' ') + QString::number(head.status);
    if (!head.reason.isEmpty())
        line += QLatin1Char(' ') + QString::fromLatin1(head.reason);
    return line + QLatin1Char('\r');
}

// A 206 answer must hold the file from its first byte to its announced end.
bool isWholeRange(const QByteArray &contentRange, qint64 length)
{
    static const QRegularExpression form(QStringLiteral("^bytes 0-(\\d+)/(\\d+|\\*)$"));
    const auto match = form.match(QString::fromLatin1(contentRange.trimmed()));
    if (!match.hasMatch())
        return false;
    const bool lastOk = match.captured(1).toLongLong() == length - 1;
    const bool totalOk =
        match.captured(2) == QLatin1String("*") || match.captured(2).toLongLong() == length;
    return lastOk && totalOk;
}

} // namespace

struct DownloadControl::Transfer
{
    QUrl url;
    QString destination;
    platform::HttpExchange *exchange = nullptr; // the running hop's
    WorkFile work;
    // What arrived past the last whole piece.
    QByteArray rest;
    qint64 announced = 0;
    qint64 received = 0;
    bool headerChecked = false;
    bool failed = false;
    // Where the current reply redirects to (an allowed address), if it does.
    QUrl redirectTo;
};

DownloadControl::DownloadControl(QObject *parent)
    : QObject(parent), freeSpace_(freeSpaceOfVolume), runningVersion_{platform::Version::major(),
                                                                      platform::Version::minor(),
                                                                      platform::Version::revision()}
{
}

DownloadControl::~DownloadControl() = default;

void DownloadControl::setPublicKey(const QString &base64)
{
    publicKey_ = ReleaseCheck::publicKeyFromBase64(base64);
    keyGiven_ = !base64.trimmed().isEmpty();
}

void DownloadControl::setFreeSpaceQuery(FreeSpaceQuery query)
{
    freeSpace_ = std::move(query);
}

void DownloadControl::setRunningVersion(const ReleaseCheck::ReleaseVersion &version)
{
    runningVersion_ = version;
}

void DownloadControl::cancel()
{
    cancelled_ = true;
    // The work file goes at once: the caller may end the process right after.
    if (current_)
        current_->work.discard();
    if (running_)
        running_->cancel();
    if (waiting_)
        waiting_->quit();
}

void DownloadControl::yield()
{
    QCoreApplication::processEvents();
}

bool DownloadControl::DownloadFile(const QString &strURL, const QString &strDestination,
                                   const QString &UserName, const QString &Password)
{
    cancelled_ = false;
    failure_ = Failure::None;
    failureDetail_.clear();
    pendingError_ = QString();
    bool completed = false;
    {
        Transfer transfer;
        transfer.destination = strDestination;
        current_ = &transfer;
        const auto clear = qScopeGuard([this] { current_ = nullptr; });
        Q_EMIT DownloadEvents(DownloadTexts::gettingInformation());
        yield();
        completed = !cancelled_ && download(transfer, strURL, UserName, Password);
    }
    // The download has ended, and every request, timer and file of it is
    // gone (the work file with its transfer, unless it took the program's
    // place): only now is the end told, once, by its first cause.
    if (cancelled_)
        return completed;
    if (!completed) {
        if (!pendingError_.isNull())
            Q_EMIT DownloadErrors(std::exchange(pendingError_, QString()));
        return false;
    }
    Q_EMIT DowloadComplete();
    return true;
}

bool DownloadControl::download(Transfer &transfer, const QString &strURL, const QString &UserName,
                               const QString &Password)
{
    transfer.url = QUrl(strURL, QUrl::StrictMode);
    if (!ReleaseCheck::isAllowedAddress(transfer.url)) {
        raiseError(DownloadTexts::addressNotAllowed(), Failure::Address);
        return false;
    }
    if (publicKey_.isEmpty()) {
        if (keyGiven_)
            raiseError(DownloadTexts::badPublicKey(), Failure::BadKey);
        else
            raiseError(DownloadTexts::noPublicKey(), Failure::NoKey);
        return false;
    }
    const QFileInfo destination(transfer.destination);
    if (destination.isDir()) {
        raiseError(DownloadTexts::destinationIsFolder(), Failure::DestinationIsFolder);
        return false;
    }
    if (!destination.isAbsolute() || destination.fileName().isEmpty()) {
        raiseError(DownloadTexts::otherError(QStringLiteral("the destination is not a file path")),
                   Failure::DiskError,
                   QStringLiteral("not a file path: %1").arg(transfer.destination));
        return false;
    }
    transfer.destination = destination.absoluteFilePath();
    if (!UserName.isEmpty())
        transfer.url.setUserName(UserName);
    if (!Password.isEmpty())
        transfer.url.setPassword(Password);

    // The statement first: a release that would be refused is not fetched.
    ReleaseCheck::ReleaseStatement statement;
    return fetchStatement(transfer.url, destination.fileName(), &statement) &&
           receiveBody(transfer) && checkAndReplace(transfer, statement);
}

bool DownloadControl::receiveBody(Transfer &transfer)
{
    QUrl url = transfer.url;
    for (int redirects = 0; redirects <= mostRedirects; ++redirects) {
        platform::HttpExchange exchange;
        exchange.setRequestHeaders({"Range: bytes=0-"});
        // Cut off on the network thread, announced or arriving: not read.
        exchange.setMaxBodyBytes(kLargestProgramBytes);
        transfer.exchange = &exchange;
        const auto forget = qScopeGuard([&transfer] { transfer.exchange = nullptr; });
        connect(&exchange, &platform::HttpExchange::headReceived, this,
                [this, &transfer] { checkHeader(transfer); });
        connect(&exchange, &platform::HttpExchange::bodyArrived, this,
                [this, &transfer] { readPieces(transfer, false); });
        exchange.start(url);

        if (!waitFor(exchange, Pace::Averaged) || transfer.failed || cancelled_)
            return false;
        using Ending = platform::HttpExchange::Ending;
        switch (exchange.ending()) {
        case Ending::Completed:
            return checkHeader(transfer) && finishBody(transfer);
        case Ending::BodyTooLarge:
            // Its head is still read for what else it says (a status that
            // is no file): the first cause is told.
            if (transfer.headerChecked || checkAnswer(transfer, exchange.head()))
                raiseError(DownloadTexts::tooLarge(), Failure::ServerAnswer);
            return false;
        case Ending::Redirected: {
            // A redirect: its page is not the file (nor read); the next
            // request goes to its target.
            const QUrl target = exchange.redirectTarget();
            if (!ReleaseCheck::isAllowedAddress(target)) {
                raiseError(DownloadTexts::redirectNotAllowed(), Failure::Redirect);
                return false;
            }
            url = target;
            continue;
        }
        case Ending::Broken:
            if (transfer.headerChecked) {
                // The body was cut short.
                raiseError(DownloadTexts::connectionReset(), Failure::Connection);
                return false;
            }
            raiseRequestError(exchange);
            return false;
        default:
            raiseRequestError(exchange);
            return false;
        }
    }
    raiseError(DownloadTexts::otherError(QStringLiteral("too many redirects")),
               Failure::ServerAnswer);
    return false;
}

bool DownloadControl::finishBody(Transfer &transfer)
{
    readPieces(transfer, true);
    if (transfer.failed || cancelled_)
        return false;
    // The empty piece that ends the body repeats the last percentage.
    Q_EMIT DownloadProgress(progressText(transfer.received, transfer.announced));
    if (cancelled_)
        return false;
    if (transfer.received != transfer.announced) {
        raiseError(DownloadTexts::connectionReset(), Failure::Connection);
        return false;
    }
    QString error;
    if (!transfer.work.finish(&error)) {
        raiseWorkFileError(error, transfer.work);
        return false;
    }
    return true;
}

// Whether the answer's head announces the whole file, as it may come;
// otherwise the cause is raised.
bool DownloadControl::checkAnswer(Transfer &transfer, const platform::HttpHead &head)
{
    switch (head.status) {
    case 200:
    case 206:
        break;
    case 204:
        raiseError(DownloadTexts::nothingToDownload(), Failure::ServerAnswer);
        return false;
    case 401:
        raiseError(DownloadTexts::authorizationFailed(), Failure::ServerAnswer);
        return false;
    case 404:
        raiseError(DownloadTexts::notFound(transfer.url.toString(QUrl::RemovePassword)),
                   Failure::ServerAnswer);
        return false;
    default:
        raiseError(DownloadTexts::serverResponse(statusLine(head)), Failure::ServerAnswer);
        return false;
    }

    const QByteArray encoding = head.header("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity") {
        raiseError(DownloadTexts::otherError(QStringLiteral("the file arrived compressed")),
                   Failure::ServerAnswer);
        return false;
    }
    transfer.announced = head.contentLength();
    if (transfer.announced <= 0) {
        raiseError(DownloadTexts::noLength(), Failure::ServerAnswer);
        return false;
    }
    if (transfer.announced > kLargestProgramBytes) {
        raiseError(DownloadTexts::tooLarge(), Failure::ServerAnswer);
        return false;
    }
    if (head.status == 206 && !isWholeRange(head.header("Content-Range"), transfer.announced)) {
        raiseError(DownloadTexts::otherError(QStringLiteral("the server sent part of the file")),
                   Failure::ServerAnswer);
        return false;
    }
    return true;
}

bool DownloadControl::checkHeader(Transfer &transfer)
{
    if (transfer.failed)
        return false;
    if (transfer.headerChecked)
        return true;
    transfer.headerChecked = true;
    if (!checkAnswer(transfer, transfer.exchange->head()))
        return false;
    const QString folder = QFileInfo(transfer.destination).absolutePath();
    const qint64 free = freeSpace_ ? freeSpace_(nearestExistingFolder(folder)) : -1;
    // Free space that cannot be told counts as none (nothing is written on
    // a guess), but the user is told that it could not be told.
    if (free < transfer.announced) {
        raiseError(DownloadTexts::notEnoughSpace(),
                   free < 0 ? Failure::FreeSpaceUnknown : Failure::NotEnoughSpace);
        return false;
    }
    if (QFileInfo(folder).isDir())
        WorkFile::removeLeftovers(folder, QFileInfo(transfer.destination).fileName());
    QString error;
    if (!transfer.work.create(transfer.destination, &error)) {
        raiseWorkFileError(error, transfer.work);
        return false;
    }
    return true;
}

void DownloadControl::readPieces(Transfer &transfer, bool toTheEnd)
{
    if (!transfer.headerChecked || transfer.failed || !transfer.exchange)
        return;
    transfer.rest += transfer.exchange->takeBody();
    // Only whole pieces until the body has ended, so that every piece but
    // the last is full.
    qint64 at = 0;
    const qint64 size = transfer.rest.size();
    while (!transfer.failed && !cancelled_ && at < size) {
        const qint64 piece = std::min(pieceSize, size - at);
        if (piece < pieceSize && !toTheEnd)
            break;
        if (!takePiece(transfer, transfer.rest.constData() + at, piece))
            return;
        at += piece;
    }
    transfer.rest.remove(0, at);
}

bool DownloadControl::takePiece(Transfer &transfer, const char *piece, qint64 size)
{
    // The free space was checked for the announced length, and the file is
    // bounded by it: a server that sends on (chunks past a length it also
    // announced) is refused before its excess is written.
    if (size > transfer.announced - transfer.received) {
        raiseError(DownloadTexts::longerThanAnnounced(), Failure::ServerAnswer);
        return false;
    }
    QString error;
    if (!transfer.work.append(piece, size, &error)) {
        raiseWorkFileError(error, transfer.work);
        return false;
    }
    if (cancelled_)
        return false;
    transfer.received += size;
    Q_EMIT DownloadProgress(progressText(transfer.received, transfer.announced));
    return !cancelled_ && !transfer.failed;
}

bool DownloadControl::fetchStatement(const QUrl &url, const QString &program,
                                     ReleaseCheck::ReleaseStatement *statement)
{
    QUrl statementUrl = url;
    statementUrl.setPath(url.path() + QLatin1String(".sig"));
    using Ending = platform::HttpExchange::Ending;
    for (int redirects = 0; redirects <= mostRedirects; ++redirects) {
        platform::HttpExchange exchange;
        // A longer answer is no statement of ours: it is not read.
        exchange.setMaxBodyBytes(largestSignatureFile);
        QByteArray text;
        connect(&exchange, &platform::HttpExchange::bodyArrived, this,
                [&exchange, &text] { text += exchange.takeBody(); });
        exchange.start(statementUrl);
        if (!waitFor(exchange) || cancelled_)
            return false;
        text += exchange.takeBody();
        if (exchange.ending() == Ending::Redirected) {
            const QUrl target = exchange.redirectTarget();
            if (!ReleaseCheck::isAllowedAddress(target)) {
                raiseError(DownloadTexts::redirectNotAllowed(), Failure::Redirect);
                return false;
            }
            statementUrl = target;
            continue;
        }
        const bool tooLong = exchange.ending() == Ending::BodyTooLarge;
        const int status = exchange.head().status;
        // Headers without end come after a status line, which is no answer.
        if (exchange.ending() == Ending::HeadTooLarge ||
            (!tooLong && exchange.ending() != Ending::Completed && status == 0)) {
            raiseRequestError(exchange);
            return false;
        }
        if (status == 404 || status == 410) {
            raiseError(DownloadTexts::signatureMissing(), Failure::NoStatement);
            return false;
        }
        if (status != 200) {
            raiseError(DownloadTexts::serverResponse(statusLine(exchange.head())),
                       Failure::ServerAnswer);
            return false;
        }
        if (!tooLong && exchange.ending() != Ending::Completed) {
            raiseError(DownloadTexts::otherError(exchange.errorString()), Failure::Connection);
            return false;
        }
        using Result = ReleaseCheck::StatementResult;
        switch (ReleaseCheck::readStatement(tooLong ? QByteArray() : text, publicKey_, statement)) {
        case Result::Valid:
            break;
        case Result::Unreadable:
            raiseError(DownloadTexts::statementUnreadable(), Failure::StatementUnreadable);
            return false;
        case Result::BadSignature:
            raiseError(DownloadTexts::signatureInvalid(), Failure::NotGenuine);
            return false;
        case Result::ProgramUnreadable:
            // Signed, but naming no plain file: not a release of this program.
            raiseError(DownloadTexts::otherProgram(program), Failure::OtherProgram);
            return false;
        case Result::VersionUnreadable:
            raiseError(DownloadTexts::versionUnreadable(), Failure::VersionUnreadable);
            return false;
        case Result::HashUnreadable:
            raiseError(DownloadTexts::hashUnreadable(), Failure::HashUnreadable);
            return false;
        }
        if (statement->program != program) {
            raiseError(DownloadTexts::otherProgram(program), Failure::OtherProgram);
            return false;
        }
        if (statement->version <= runningVersion_) {
            offered_ = statement->version;
            raiseError(DownloadTexts::notNewer(statement->version.text(), runningVersion_.text()),
                       Failure::NotNewer);
            return false;
        }
        return true;
    }
    raiseError(DownloadTexts::otherError(QStringLiteral("too many redirects")),
               Failure::ServerAnswer);
    return false;
}

bool DownloadControl::checkAndReplace(Transfer &transfer,
                                      const ReleaseCheck::ReleaseStatement &statement)
{
    // Read back a piece at a time: the file may be as large as the bound.
    ReleaseCheck::Sha256 hash;
    QByteArray header;
    qint64 size = 0;
    const bool read = transfer.work.readBack(
        [&](const uchar *data, qint64 bytes) {
            hash.add(data, bytes);
            const qint64 wanted = ReleaseCheck::kProgramHeaderBytes - header.size();
            if (wanted > 0)
                header.append(reinterpret_cast<const char *>(data), std::min(wanted, bytes));
        },
        &size);
    if (!read || size != transfer.announced) {
        const QString why = read ? QStringLiteral("the work file does not hold what was received")
                                 : QString::fromLocal8Bit(std::strerror(transfer.work.lastError()));
        raiseError(DownloadTexts::otherError(QStringLiteral("the work file cannot be read back")),
                   Failure::DiskError, why);
        return false;
    }
    // The bytes on disk, as they will be run, must be the ones signed for;
    // only a genuine file is then told apart as a program for another
    // machine (a release built for the wrong one).
    if (hash.result() != statement.sha256) {
        raiseError(DownloadTexts::signatureInvalid(), Failure::NotGenuine);
        return false;
    }
    if (!ReleaseCheck::isProgramForThisMachine(reinterpret_cast<const uchar *>(header.constData()),
                                               header.size())) {
        raiseError(DownloadTexts::notAProgram(), Failure::NotAProgram);
        return false;
    }
    if (cancelled_)
        return false;
    QString error;
    if (!transfer.work.replace(&error)) {
        raiseWorkFileError(error, transfer.work);
        return false;
    }
    return true;
}

bool DownloadControl::waitFor(platform::HttpExchange &exchange, Pace pace)
{
    if (exchange.running()) {
        QEventLoop loop;
        connect(&exchange, &platform::HttpExchange::finished, &loop, &QEventLoop::quit);
        // A server that stops sending, or sends too little to ever finish,
        // is a lost connection: each span of the clock must bring its
        // share of bytes; the headers' arrival starts a span anew. A body
        // that keeps that share but not the average it must keep is too
        // slow (the span is when it is looked at).
        platform::ClockTimer span;
        qint64 before = 0;
        qint64 bodyStart = -1;
        const auto restart = [&] {
            before = exchange.received();
            span.start(kStallTimeoutMs);
        };
        connect(&span, &platform::ClockTimer::timeout, this, [&] {
            const qint64 received = exchange.received();
            if (received - before < kSlowestBytes) {
                raiseError(DownloadTexts::stalled(), Failure::Connection);
                return;
            }
            const qint64 late = platform::program_clock::nowMs() - bodyStart - kStallTimeoutMs;
            if (pace == Pace::Averaged && bodyStart >= 0 &&
                received * 1000 < kSlowestAverageBytesPerSecond * late) {
                raiseError(DownloadTexts::tooSlow(), Failure::TooSlow);
                return;
            }
            restart();
        });
        connect(&exchange, &platform::HttpExchange::headReceived, &span, [&] {
            bodyStart = platform::program_clock::nowMs();
            restart();
        });
        restart();
        running_ = &exchange;
        waiting_ = &loop;
        loop.exec();
        waiting_ = nullptr;
        running_ = nullptr;
    }
    if (current_ && current_->failed)
        return false;
    // The loop also ends when the application quits (the window was closed):
    // that is a cancel, and the transfer stops here.
    if (exchange.running()) {
        cancelled_ = true;
        exchange.cancel();
    }
    return !cancelled_;
}

void DownloadControl::raiseWorkFileError(const QString &text, const WorkFile &work)
{
    const int error = work.lastError();
    raiseError(text, writeFailure(error), QString::fromLocal8Bit(std::strerror(error)));
}

// A request that ended without an answer: no connection, or an https
// connection that could not be made (a certificate that does not hold, a
// server that does not speak https), told with the network's words.
void DownloadControl::raiseRequestError(const platform::HttpExchange &exchange)
{
    using Ending = platform::HttpExchange::Ending;
    switch (exchange.ending()) {
    case Ending::Insecure:
        raiseError(DownloadTexts::otherError(exchange.errorString()), Failure::SecureConnection,
                   exchange.errorString());
        return;
    case Ending::Unreachable:
    case Ending::Broken:
        raiseError(DownloadTexts::cannotConnect(), Failure::Connection);
        return;
    case Ending::HeadTooLarge:
        // The server answered, with headers without end: its answer.
        raiseError(DownloadTexts::otherError(exchange.errorString()), Failure::ServerAnswer);
        return;
    default:
        raiseError(DownloadTexts::otherError(exchange.errorString()), Failure::Connection);
        return;
    }
}

// The download's first failure is its one cause: it ends the download here
// (its request cancelled, its work file removed, its wait left), and is told
// once the download has ended (DownloadFile). Whatever would follow it, a
// stall of the request it cancelled or a later check, is no cause of its own
// and is dropped, as is anything raised once no download runs.
void DownloadControl::raiseError(const QString &text, Failure why, const QString &detail)
{
    if (!current_ || current_->failed || cancelled_)
        return;
    current_->failed = true;
    failure_ = why;
    failureDetail_ = detail;
    pendingError_ = text;
    if (running_)
        running_->cancel();
    if (waiting_)
        waiting_->quit();
    current_->work.discard();
}

} // namespace Actualizador
