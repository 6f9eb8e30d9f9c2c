#pragma once

#include "Actualizador/dl/ReleaseCheck.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QEventLoop;
class QUrl;

namespace platform {
class HttpExchange;
struct HttpHead;
} // namespace platform

namespace Actualizador {

class WorkFile;

// `dl`, the updater's download control: fetches one program file over HTTP
// into a work file beside its destination, checks it and puts it in the
// destination's place. `DownloadFile` runs the whole download inside the call
// while the event loop keeps turning, so the window stays responsive and its
// Cancel can stop the transfer; the four signals are raised from inside it.
//
// A download is accepted only when it came over https (or from this machine),
// has exactly the announced length, is an executable for this machine and is
// the file that the release statement in `<URL>.sig` describes: signed with
// the release key, for the program of the destination's file name and newer
// than the running version. The statement is fetched and checked first, so a
// refused release is not downloaded at all.
class DownloadControl : public QObject
{
    Q_OBJECT
public:
    // Free bytes of the volume holding `folder` (an existing folder); -1 when
    // it cannot be told. Tests replace it to act out a full disk.
    using FreeSpaceQuery = std::function<qint64(const QString &folder)>;

    // Why the last download failed, for the window to say so in the user's
    // language (the error texts themselves are fixed English). Each cause
    // the user can act on has its own value, so that no message names
    // another cause than the real one.
    enum class Failure {
        None,
        Connection,          // no connection, reset, stalled, cut short
        TooSlow,             // the file comes too slowly ever to finish
        SecureConnection,    // the https connection could not be made (see failureDetail)
        ServerAnswer,        // the server answered, but not with the file
        Address,             // the configured address is not an accepted one
        Redirect,            // the server sent the download to an address not accepted
        NoKey,               // no release key is installed
        BadKey,              // the installed release key is not a key
        NoStatement,         // the server has no release statement for the file
        StatementUnreadable, // what it has is not a release statement
        NotGenuine, // the statement is not signed with the key, or the file is not the one it names
        VersionUnreadable,   // a signed statement whose version cannot be read
        HashUnreadable,      // a signed statement whose file hash cannot be read
        OtherProgram,        // a genuine release of another program
        NotNewer,            // a genuine release, not newer than the running one
        NotAProgram,         // the genuine file is not a program for this machine
        FreeSpaceUnknown,    // the free space of the volume cannot be told
        NotEnoughSpace,      // the volume cannot hold the file
        DestinationIsFolder, // a folder stands where the program file goes
        Disk,                // the folder is missing or may not be written (no right, read-only)
        DiskFull,            // the disk filled up while the file was written
        DiskError,           // any other failure to write the file (see failureDetail)
    };

    // A transfer that brings fewer than kSlowestBytes of its answer in any
    // kStallTimeoutMs on the program clock (from its start, or from its
    // headers' arrival on) is given up as a lost connection: one that brings
    // none has stopped, one that trickles would never end.
    static constexpr int kStallTimeoutMs = 30000;
    static constexpr qint64 kSlowestBytes = 4096;
    // The program file's body, once its head has come, must keep up an
    // average of kSlowestAverageBytesPerSecond from the end of its first
    // kStallTimeoutMs on, else the download is given up as too slow: a
    // server that sends a few hundred bytes a second meets the rule above
    // and would hold the updater for months, where this one ends it within
    // a minute, and any download within 9 hours (the largest file below).
    static constexpr qint64 kSlowestAverageBytesPerSecond = 8 * 1024;
    // A program file larger than this is refused as the server's answer at
    // once, whether announced or arriving: far above any release of the
    // program (1.7 MB, 58 MB with its debugging information), it keeps a
    // server from having gigabytes written to the disk and read back.
    static constexpr qint64 kLargestProgramBytes = 256LL * 1024 * 1024;

    explicit DownloadControl(QObject *parent = nullptr);
    ~DownloadControl() override;

    // The release key as the preferences file holds it: base64 of the raw
    // 32-byte Ed25519 public key.
    void setPublicKey(const QString &base64);
    void setFreeSpaceQuery(FreeSpaceQuery query);
    // The version a release must be newer than: this build's own unless set.
    void setRunningVersion(const ReleaseCheck::ReleaseVersion &version);

    Failure failure() const { return failure_; }
    // The system's or the network's own words for the failure, where its
    // cause alone does not say enough (SecureConnection, DiskError); else "".
    QString failureDetail() const { return failureDetail_; }
    // The version the refused release offered (Failure::NotNewer).
    ReleaseCheck::ReleaseVersion offeredVersion() const { return offered_; }
    ReleaseCheck::ReleaseVersion runningVersion() const { return runningVersion_; }

    // Asks a running download to stop; it stops at once, removing its work
    // file, and raises no further event.
    void cancel();
    // True when the download completed and replaced `strDestination`. A
    // download ends once: at its first failure (the one cause it tells), at
    // a cancel or when complete. Its end is told (DownloadErrors once, or
    // DowloadComplete) only after every request, timer and file of it has
    // gone, so nothing of it runs while a handler shows a message, and
    // nothing it started acts after it.
    bool DownloadFile(const QString &strURL, const QString &strDestination,
                      const QString &UserName = QString(), const QString &Password = QString());

Q_SIGNALS:
    void DownloadErrors(const QString &strError);
    void DownloadEvents(const QString &strEvent);
    void DowloadComplete();
    void DownloadProgress(const QString &intPercent);

private:
    struct Transfer;

    bool download(Transfer &transfer, const QString &strURL, const QString &UserName,
                  const QString &Password);
    bool receiveBody(Transfer &transfer);
    bool finishBody(Transfer &transfer);
    bool checkHeader(Transfer &transfer);
    bool checkAnswer(Transfer &transfer, const platform::HttpHead &head);
    void readPieces(Transfer &transfer, bool toTheEnd);
    bool takePiece(Transfer &transfer, const char *piece, qint64 size);
    bool fetchStatement(const QUrl &url, const QString &program,
                        ReleaseCheck::ReleaseStatement *statement);
    bool checkAndReplace(Transfer &transfer, const ReleaseCheck::ReleaseStatement &statement);
    enum class Pace { Unchecked, Averaged };
    bool waitFor(platform::HttpExchange &exchange, Pace pace = Pace::Unchecked);
    void raiseError(const QString &text, Failure why, const QString &detail = {});
    void raiseWorkFileError(const QString &text, const WorkFile &work);
    void raiseRequestError(const platform::HttpExchange &exchange);
    void yield();

    QByteArray publicKey_;
    bool keyGiven_ = false;
    FreeSpaceQuery freeSpace_;
    ReleaseCheck::ReleaseVersion runningVersion_;
    ReleaseCheck::ReleaseVersion offered_;
    Failure failure_ = Failure::None;
    QString failureDetail_;
    bool cancelled_ = false;
    QPointer<platform::HttpExchange> running_;
    Transfer *current_ = nullptr;
    QEventLoop *waiting_ = nullptr;
    // The text of the download's one failure, told once it has ended.
    QString pendingError_;
};

// The fixed English texts of the control's events.
namespace DownloadTexts {
QString gettingInformation();
QString nothingToDownload();
QString authorizationFailed();
QString notFound(const QString &url);
QString cannotConnect();
QString serverResponse(const QString &firstHeaderLine);
QString notEnoughSpace();
QString connectionReset();
QString otherError(const QString &description);
QString addressNotAllowed();
QString redirectNotAllowed();
QString stalled();
QString otherProgram(const QString &program);
QString notNewer(const QString &offered, const QString &running);
QString noLength();
QString noPublicKey();
QString signatureMissing();
QString signatureInvalid();
QString notAProgram();
QString badPublicKey();
QString statementUnreadable();
QString versionUnreadable();
QString hashUnreadable();
QString destinationIsFolder();
QString tooLarge();
QString longerThanAnnounced();
QString tooSlow();
} // namespace DownloadTexts

// The percentage text of `received` bytes out of `announced`, rounded half
// to even as the progress event carries it.
QString progressText(qint64 received, qint64 announced);

} // namespace Actualizador
