#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// An Ed25519 key pair made for one test run, to sign stand-in releases.
class TestSigner
{
public:
    TestSigner();
    ~TestSigner();

    // Base64 of the raw 32-byte public key, as the preferences file holds it.
    QString publicKeyBase64() const;
    // The text of a .sig file for `data`: one line of base64.
    QByteArray signatureFile(const QByteArray &data) const;

private:
    struct Key;
    std::unique_ptr<Key> key_;
};
