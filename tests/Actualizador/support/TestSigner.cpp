/*
 * Generates a fresh Ed25519 key through OpenSSL when constructed and holds it in Key, which frees
 * it with the signer. The public key and signatures come out as base64, and signatureFile() builds
 * a statement and appends its signature.
 */
#include "TestSigner.h"

#include <QCryptographicHash>

#include <openssl/evp.h>
#include <stdexcept>

struct TestSigner::Key
{
    EVP_PKEY *pkey = nullptr;
    ~Key() { EVP_PKEY_free(pkey); }
};

TestSigner::TestSigner() : key_(std::make_unique<Key>())
{
    key_->pkey = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (!key_->pkey)
        throw std::runtime_error("Ed25519 key generation failed");
}

TestSigner::~TestSigner() = default;

QString TestSigner::publicKeyBase64() const
{
    unsigned char raw[32];
    size_t size = sizeof raw;
    // An Ed25519 public key is 32 bytes; size is set to the length actually written.
    EVP_PKEY_get_raw_public_key(key_->pkey, raw, &size);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(raw), qsizetype(size)).toBase64());
}

QByteArray TestSigner::sign(const QByteArray &message) const
{
    unsigned char signature[64];
    size_t size = sizeof signature;
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    // Ed25519 takes no separate digest, so the digest type is null and the one-shot DigestSign
    // signs the message whole.
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_->pkey);
    EVP_DigestSign(context, signature, &size,
                   reinterpret_cast<const unsigned char *>(message.constData()),
                   size_t(message.size()));
    EVP_MD_CTX_free(context);
    return QByteArray(reinterpret_cast<const char *>(signature), qsizetype(size)).toBase64();
}

QByteArray TestSigner::signatureFile(const QByteArray &data, const QString &program,
                                     const QString &version) const
{
    // The signature covers exactly these three lines, the last newline included, and the hash is
    // written as lowercase hex.
    const QByteArray statement =
        "Program: " + program.toUtf8() + "\nVersion: " + version.toUtf8() +
        "\nSHA-256: " + QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex() + "\n";
    return statement + "Signature: " + sign(statement) + "\n";
}
