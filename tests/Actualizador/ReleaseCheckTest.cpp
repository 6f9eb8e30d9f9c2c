#include "Actualizador/dl/ReleaseCheck.h"

#include "TestSigner.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace Check = Actualizador::ReleaseCheck;

namespace {

TEST(ReleaseCheck, OnlyHttpsOrThisMachineIsAnAcceptedAddress)
{
    const std::pair<const char *, bool> cases[] = {
        {"https://updates.example.org/Quorlen", true},
        {"HTTPS://updates.example.org/Quorlen", true},
        {"http://127.0.0.1:8080/Quorlen", true},
        {"http://127.5.0.1/Quorlen", true},
        {"http://[::1]:8080/Quorlen", true},
        {"http://updates.example.org/Quorlen", false},
        {"http://localhost.example.org/Quorlen", false},
        {"http://192.168.1.10/Quorlen", false},
        {"ftp://127.0.0.1/Quorlen", false},
        {"file:///tmp/Quorlen", false},
        {"", false},
        {"Quorlen", false},
    };
    for (const auto &[address, allowed] : cases)
        EXPECT_EQ(Check::isAllowedAddress(QUrl(QString::fromLatin1(address))), allowed) << address;
}

TEST(ReleaseCheck, ProgramNameMustBeAPlainFileName)
{
    const std::pair<const char *, bool> cases[] = {
        {"Quorlen", true},     {"Quorlen.bin", true}, {"", false},
        {"/usr/bin/x", false}, {"../Quorlen", false}, {"a/b", false},
        {"..", false},         {".", false},          {"Quorlen..new", false},
    };
    for (const auto &[name, plain] : cases)
        EXPECT_EQ(Check::isPlainFileName(QString::fromLatin1(name)), plain) << name;
}

TEST(ReleaseCheck, OnlyAnExecutableForThisMachineCountsAsAProgram)
{
    QFile self(QCoreApplication::applicationFilePath());
    ASSERT_TRUE(self.open(QIODevice::ReadOnly));
    const QByteArray elf = self.read(64);
    const auto isProgram = [](const QByteArray &bytes) {
        return Check::isProgramForThisMachine(reinterpret_cast<const uchar *>(bytes.constData()),
                                              bytes.size());
    };
    EXPECT_TRUE(isProgram(elf));

    QByteArray otherMachine = elf;
    otherMachine[18] = char(otherMachine[18] ^ 0x7f); // e_machine
    QByteArray sharedObjectOnly = elf;
    sharedObjectOnly[16] = 1; // ET_REL: an object file, not a program
    QByteArray otherClass = elf;
    otherClass[4] = char(3 - otherClass[4]);
    for (const QByteArray &bytes :
         {otherMachine, sharedObjectOnly, otherClass, elf.left(10),
          QByteArray("<!DOCTYPE html><html>"), QByteArray("#!/bin/sh\nrm -rf /\n"),
          QByteArray("PK\x03\x04zipzipzipzipzip"), QByteArray()})
        EXPECT_FALSE(isProgram(bytes)) << bytes.left(20).toHex().toStdString();
}

TEST(ReleaseCheck, SignatureMatchesOnlyItsKeyAndItsBytes)
{
    const TestSigner signer;
    const QByteArray key = Check::publicKeyFromBase64(signer.publicKeyBase64());
    ASSERT_EQ(key.size(), 32);
    const QByteArray data("\x7f"
                          "ELF a release",
                          14);
    const QByteArray signature = Check::signatureFromText(signer.signatureFile(data));
    ASSERT_EQ(signature.size(), 64);
    const auto verify = [](const QByteArray &k, const QByteArray &s, const QByteArray &d) {
        return Check::verifySignature(k, s, reinterpret_cast<const uchar *>(d.constData()),
                                      d.size());
    };

    EXPECT_TRUE(verify(key, signature, data));
    EXPECT_FALSE(verify(key, signature, data + "!"));
    QByteArray flipped = signature;
    flipped[10] = char(flipped[10] ^ 1);
    EXPECT_FALSE(verify(key, flipped, data));
    const QByteArray otherKey = Check::publicKeyFromBase64(TestSigner().publicKeyBase64());
    EXPECT_FALSE(verify(otherKey, signature, data));
    EXPECT_FALSE(verify(QByteArray(), signature, data));

    // The .sig file is one base64 line; anything else is no signature.
    EXPECT_TRUE(Check::signatureFromText("  " + signature.toBase64() + "\r\n") == signature);
    EXPECT_TRUE(
        Check::signatureFromText(signature.toBase64() + "\n" + signature.toBase64()).isEmpty());
    EXPECT_TRUE(Check::signatureFromText(signature.left(63).toBase64()).isEmpty());
    EXPECT_TRUE(Check::signatureFromText("@@not base64@@").isEmpty());
    EXPECT_TRUE(Check::publicKeyFromBase64(QStringLiteral("c2hvcnQ=")).isEmpty());
}

} // namespace
