#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// An Ed25519 key pair made for one test run, to sign stand-in releases. It
// writes release statements in the documented form by itself, so a test
// checks the updater against the form, not against the updater's own code.
class TestSigner
{
public:
    TestSigner();
    ~TestSigner();

    // Base64 of the raw 32-byte public key, as the preferences file holds it.
    QString publicKeyBase64() const;
    // The text of a .sig file for `data`: the release statement naming the
    // program, its version and the SHA-256 of `data`, and its signature.
    // The default version is newer than any build of this project.
    QByteArray signatureFile(const QByteArray &data, const QString &program = "Quorlen",
                             const QString &version = "900.0.0") const;
    // The base64 of the Ed25519 signature of `message` itself.
    QByteArray sign(const QByteArray &message) const;

private:
    struct Key;
    std::unique_ptr<Key> key_;
};
