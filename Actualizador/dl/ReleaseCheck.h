#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <compare>
#include <memory>
#include <optional>

// The checks a downloaded program must pass before it may replace the
// installed one. A program file is code the user will run, so it is taken
// only from a trusted channel, only when complete, only when signed with the
// release key and only when it is an executable for this machine.
namespace Actualizador::ReleaseCheck {

// https anywhere; plain http only to this machine (a loopback address), which
// is what local tests and a developer's own server use.
bool isAllowedAddress(const QUrl &url);

// The program's file name as the preferences file gives it: a plain name, so
// it cannot step out of the target folder.
bool isPlainFileName(const QString &name);

// The raw 32-byte Ed25519 public key from its base64 text; empty when the
// text is missing or is not such a key.
QByteArray publicKeyFromBase64(const QString &base64);

// The 64-byte signature from the text of a .sig file (one line of base64);
// empty when the text holds anything else.
QByteArray signatureFromText(const QByteArray &text);

// True when `signature` is the Ed25519 signature of `data` under `publicKey`.
bool verifySignature(const QByteArray &publicKey, const QByteArray &signature, const uchar *data,
                     qint64 size);

// A release's version: Major.Minor.Revision, compared part by part.
struct ReleaseVersion
{
    qint64 major = 0;
    qint64 minor = 0;
    qint64 revision = 0;
    auto operator<=>(const ReleaseVersion &) const = default;
    QString text() const;
    // "1.2.3": three whole numbers of up to nine digits; nothing else.
    static std::optional<ReleaseVersion> parse(const QString &text);
};

// The version a release must be newer than: this build's own (`own`), or
// the program's when it names a newer one as "--installed-version X.Y.Z" in
// the updater's arguments. The updater never replaces itself, so after an
// update the program is newer than it. An argument can only raise the bar.
ReleaseVersion installedVersion(const QStringList &arguments, const ReleaseVersion &own);

// What the release statement (the `.sig` file served beside the release)
// says of the file, once its signature has been checked:
//
//     Program: Quorlen
//     Version: 1.2.0
//     SHA-256: <64 hex digits of the file's hash>
//     Signature: <base64 of the Ed25519 signature of the three lines above>
//
// The signature covers the three lines exactly as written, each ending in
// one line feed, so a signed file cannot be passed off as another program's
// or as another version.
struct ReleaseStatement
{
    QString program;
    ReleaseVersion version;
    QByteArray sha256; // 32 raw bytes
};

// What a statement turned out to be. Its signature is checked before any
// value is read, so a refusal names the real cause: a text that is no
// statement, a statement not signed with the release key, or a signed one
// whose program, version or hash this updater cannot read.
enum class StatementResult {
    Valid,
    Unreadable,        // not four "Name: value" lines with a signature
    BadSignature,      // not signed with the release key, or changed since
    ProgramUnreadable, // signed, but names no plain program file
    VersionUnreadable, // signed, but its version is not Major.Minor.Revision
    HashUnreadable,    // signed, but its hash is not 64 hexadecimal digits
};

// Reads `text` (the whole .sig file) and checks its signature under
// `publicKey`; `statement` is filled only when the result is Valid.
StatementResult readStatement(const QByteArray &text, const QByteArray &publicKey,
                              ReleaseStatement *statement);

// The SHA-256 of `size` bytes at `data`.
QByteArray sha256(const uchar *data, qint64 size);

// The SHA-256 of bytes given a piece at a time: a file is hashed as it is
// read back, never held whole.
class Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void add(const uchar *data, qint64 size);
    // The hash of all that was added; empty when hashing failed.
    QByteArray result();

private:
    struct Context;
    std::unique_ptr<Context> context_;
    bool failed_ = false;
};

// The bytes at a file's start that isProgramForThisMachine reads.
inline constexpr qint64 kProgramHeaderBytes = 64;

// True when the bytes begin with an ELF header of an executable (or a
// position-independent executable) for the machine this updater runs on.
bool isProgramForThisMachine(const uchar *data, qint64 size);

} // namespace Actualizador::ReleaseCheck
