/*
 * Implements the updater's release checks with Qt and OpenSSL: address and file-name rules, strict
 * base64 decoding of the Ed25519 key and signature, signature verification, version parsing,
 * reading the signed statement, SHA-256 hashing and an ELF header test. readStatement ties most of
 * them together. It splits the .sig text into four lines and decodes the signature. It verifies
 * the signature over the first three lines rebuilt with LF endings, and only then parses the name,
 * version and hash. Sha256 keeps one OpenSSL digest context and a failure flag, so add may be
 * called repeatedly before a single result.
 */
#include "Actualizador/dl/ReleaseCheck.h"

#include <QHostAddress>
#include <QRegularExpression>

#include <elf.h>
#include <memory>
#include <openssl/evp.h>

#include <algorithm>

namespace Actualizador::ReleaseCheck {

namespace {

// Raw Ed25519 sizes: decoded keys and signatures of any other length are refused.
constexpr int publicKeySize = 32;
constexpr int signatureSize = 64;

#if defined(__x86_64__)
// The e_machine an accepted program must carry, chosen at compile time; a build for any other
// architecture stops at the #error.
constexpr quint16 thisMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr quint16 thisMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr quint16 thisMachine = EM_386;
#elif defined(__arm__)
constexpr quint16 thisMachine = EM_ARM;
#elif defined(__riscv)
constexpr quint16 thisMachine = EM_RISCV;
#else
#error "Add this machine's ELF e_machine value"
#endif

// This build's word size and byte order, compared with the EI_CLASS and EI_DATA bytes of a
// program's identification.
constexpr unsigned char thisClass = sizeof(void *) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char thisByteOrder = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? ELFDATA2LSB : ELFDATA2MSB;

// Deleters that let unique_ptr free the OpenSSL objects on every return path of verifySignature.
struct KeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct ContextFree
{
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};

// Any decoding error gives an empty array, so both callers reject bad text through their length
// check.
QByteArray strictBase64(const QByteArray &text)
{
    const auto decoded = QByteArray::fromBase64Encoding(
        text, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

} // namespace

bool isAllowedAddress(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    // Only a literal loopback address: a name could be pointed elsewhere.
    const QHostAddress host(url.host());
    return !host.isNull() && host.isLoopback();
}

// Refuses the empty name, ".", any slash, ".." anywhere (so "a..b" too) and an embedded NUL.
bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1String("..")) && !name.contains(QChar(0));
}

QByteArray publicKeyFromBase64(const QString &base64)
{
    const QByteArray key = strictBase64(base64.trimmed().toLatin1());
    return key.size() == publicKeySize ? key : QByteArray();
}

QByteArray signatureFromText(const QByteArray &text)
{
    // Trimming drops a final line feed, so a one-line file ending in one still passes; a line feed
    // left inside means several lines.
    const QByteArray line = text.trimmed();
    if (line.contains('\n'))
        return {};
    const QByteArray signature = strictBase64(line);
    return signature.size() == signatureSize ? signature : QByteArray();
}

bool verifySignature(const QByteArray &publicKey, const QByteArray &signature, const uchar *data,
                     qint64 size)
{
    // Wrong key or signature lengths and negative sizes are refused before any OpenSSL call.
    if (publicKey.size() != publicKeySize || signature.size() != signatureSize || size < 0)
        return false;
    std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char *>(publicKey.constData()),
        publicKeySize));
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    // Ed25519 hashes internally, so no digest type is given and the whole message goes to one
    // EVP_DigestVerify call.
    if (!key || !context ||
        EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // A null `data` is swapped for this static byte, so OpenSSL always receives a real pointer, as
    // an empty message needs.
    static const unsigned char nothing = 0;
    return EVP_DigestVerify(context.get(),
                            reinterpret_cast<const unsigned char *>(signature.constData()),
                            signatureSize, data ? data : &nothing, size_t(size)) == 1;
}

QString ReleaseVersion::text() const
{
    // Parts without padding, e.g. {1, 2, 0} gives "1.2.0".
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision);
}

std::optional<ReleaseVersion> ReleaseVersion::parse(const QString &text)
{
    // Nine digits per part keep each value below 10^9, so toLongLong cannot overflow; leading
    // zeros parse, so "01.2.3" equals "1.2.3".
    static const QRegularExpression form(QStringLiteral("^(\\d{1,9})\\.(\\d{1,9})\\.(\\d{1,9})$"));
    const auto match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return ReleaseVersion{match.captured(1).toLongLong(), match.captured(2).toLongLong(),
                          match.captured(3).toLongLong()};
}

namespace {

// The value of a "Name: value" line, or nothing when the line is another.
std::optional<QByteArray> valueOf(const QByteArray &line, const QByteArray &name)
{
    // Name and case must match exactly with one space after the colon: "Version: 1.2.0" gives
    // "1.2.0", "version: 1.2.0" gives nothing.
    const QByteArray start = name + ": ";
    if (!line.startsWith(start))
        return std::nullopt;
    return line.mid(start.size());
}

} // namespace

StatementResult readStatement(const QByteArray &text, const QByteArray &publicKey,
                              ReleaseStatement *statement)
{
    // Oversized text is refused before any splitting.
    constexpr qsizetype largestStatement = 4096;
    if (text.size() > largestStatement)
        return StatementResult::Unreadable;
    // Four lines, the last line feed optional; a CR before a line feed is
    // tolerated for the lines' values but the signature covers LF lines.
    QList<QByteArray> lines = text.split('\n');
    // A final line feed leaves an empty last element; dropping it makes "a\nb\nc\nd\n" and
    // "a\nb\nc\nd" both four lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() != 4)
        return StatementResult::Unreadable;
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    // The four names must come in this order; any other order is Unreadable.
    const auto program = valueOf(lines[0], "Program");
    const auto version = valueOf(lines[1], "Version");
    const auto hash = valueOf(lines[2], "SHA-256");
    const auto signatureText = valueOf(lines[3], "Signature");
    if (!program || !version || !hash || !signatureText)
        return StatementResult::Unreadable;
    const QByteArray signature = signatureFromText(*signatureText);
    if (signature.isEmpty())
        return StatementResult::Unreadable;

    // Nothing the statement says counts before its signature holds.
    const QByteArray message = lines[0] + '\n' + lines[1] + '\n' + lines[2] + '\n';
    if (!verifySignature(publicKey, signature, reinterpret_cast<const uchar *>(message.constData()),
                         message.size()))
        return StatementResult::BadSignature;

    ReleaseStatement read;
    read.program = QString::fromUtf8(*program);
    // The UTF-8 round trip refuses invalid bytes, which fromUtf8 would replace so the re-encoded
    // name would differ.
    if (!isPlainFileName(read.program) || read.program.toUtf8() != *program)
        return StatementResult::ProgramUnreadable;
    const auto parsedVersion = ReleaseVersion::parse(QString::fromLatin1(*version));
    if (!parsedVersion)
        return StatementResult::VersionUnreadable;
    static const QRegularExpression hexHash(QStringLiteral("^[0-9a-fA-F]{64}$"));
    if (!hexHash.match(QString::fromLatin1(*hash)).hasMatch())
        return StatementResult::HashUnreadable;
    read.version = *parsedVersion;
    // After the 64-digit check, fromHex yields exactly 32 bytes; both letter cases decode.
    read.sha256 = QByteArray::fromHex(*hash);
    *statement = read;
    return StatementResult::Valid;
}

QByteArray sha256(const uchar *data, qint64 size)
{
    // A negative size gives an empty array, like a hashing failure.
    if (size < 0)
        return {};
    Sha256 hash;
    hash.add(data, size);
    return hash.result();
}

// OpenSSL's: it uses the processor's hash instructions where there are.
struct Sha256::Context
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> md{EVP_MD_CTX_new(), EVP_MD_CTX_free};
};

Sha256::Sha256() : context_(std::make_unique<Context>())
{
    // Allocation or init failure is kept in failed_, so add then does nothing and result returns
    // empty.
    failed_ = !context_->md || EVP_DigestInit_ex(context_->md.get(), EVP_sha256(), nullptr) != 1;
}

Sha256::~Sha256() = default;

void Sha256::add(const uchar *data, qint64 size)
{
    // Sizes of zero or less are skipped, so a null pointer with size 0 never reaches OpenSSL.
    if (failed_ || size <= 0)
        return;
    failed_ = EVP_DigestUpdate(context_->md.get(), data, size_t(size)) != 1;
}

QByteArray Sha256::result()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A second call finds failed_ set and returns empty: each object yields one hash.
    if (failed_ || EVP_DigestFinal_ex(context_->md.get(), digest, &length) != 1)
        return {};
    failed_ = true; // finished: nothing more can be added
    return QByteArray(reinterpret_cast<const char *>(digest), int(length));
}

bool isProgramForThisMachine(const uchar *data, qint64 size)
{
    // e_ident, then e_type and e_machine: the same offsets in both classes.
    constexpr qint64 headerStart = EI_NIDENT + 4;
    // headerStart is 20: the 16 identification bytes plus two-byte e_type and e_machine.
    if (!data || size < headerStart)
        return false;
    if (data[EI_MAG0] != ELFMAG0 || data[EI_MAG1] != ELFMAG1 || data[EI_MAG2] != ELFMAG2 ||
        data[EI_MAG3] != ELFMAG3 || data[EI_CLASS] != thisClass || data[EI_DATA] != thisByteOrder)
        return false;
    // Reads a 16-bit field in the byte order already required; bytes 0x34 0x12 give 0x1234
    // little-endian.
    const auto half = [&](int offset) {
        return thisByteOrder == ELFDATA2LSB ? quint16(data[offset] | data[offset + 1] << 8)
                                            : quint16(data[offset] << 8 | data[offset + 1]);
    };
    const quint16 type = half(EI_NIDENT);
    const quint16 machine = half(EI_NIDENT + 2);
    // ET_DYN admits position-independent executables; shared libraries carry that type too and
    // also pass.
    return (type == ET_EXEC || type == ET_DYN) && machine == thisMachine;
}

ReleaseVersion installedVersion(const QStringList &arguments, const ReleaseVersion &own)
{
    // Only the first flag counts; a missing or unparsable value falls back to `own`.
    const qsizetype at = arguments.indexOf(QStringLiteral("--installed-version"));
    if (at < 0 || at + 1 >= arguments.size())
        return own;
    const auto named = ReleaseVersion::parse(arguments.at(at + 1));
    // Own 1.4.0 with argument 1.6.2 gives 1.6.2; with argument 1.2.0 it stays 1.4.0.
    return named ? std::max(*named, own) : own;
}

} // namespace Actualizador::ReleaseCheck
