/*
 * Tests the release checks an updater applies before it trusts a download. It covers which server
 * addresses are accepted, which program names count as plain file names, and whether bytes are an
 * executable for this machine. It also covers signature decoding and verification, three-part
 * version parsing and ordering, the installed-version option, and reading a signed release
 * statement. Each test runs a table of good and bad inputs through one free function of
 * Actualizador::ReleaseCheck. The signature tests expect every TestSigner to hold its own key, so
 * a second one stands for a foreign signer.
 */
#include "Actualizador/dl/ReleaseCheck.h"

#include "TestSigner.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

namespace Check = Actualizador::ReleaseCheck;

namespace {

TEST(ReleaseCheck, OnlyHttpsOrThisMachineIsAnAcceptedAddress)
{
    // Plain http passes only for loopback hosts: any 127.x.x.x address and [::1]. A host that
    // merely begins with localhost is refused, as are a private LAN address, other schemes, an
    // empty string and a bare name. The https scheme matches regardless of case.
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
    // A plain name has no slash and is neither . nor .., and a double dot anywhere also refuses
    // it, so Quorlen..new fails while Quorlen.bin passes.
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
    // The running test binary is the known-good sample, and 64 bytes are read to cover its ELF
    // header.
    QFile self(QCoreApplication::applicationFilePath());
    ASSERT_TRUE(self.open(QIODevice::ReadOnly));
    const QByteArray elf = self.read(64);
    const auto isProgram = [](const QByteArray &bytes) {
        return Check::isProgramForThisMachine(reinterpret_cast<const uchar *>(bytes.constData()),
                                              bytes.size());
    };
    EXPECT_TRUE(isProgram(elf));

    // Each bad header changes one byte at a standard ELF header offset: byte 4 is the class, 16
    // the type and 18 the start of e_machine.
    QByteArray otherMachine = elf;
    otherMachine[18] = char(otherMachine[18] ^ 0x7f); // e_machine
    QByteArray sharedObjectOnly = elf;
    sharedObjectOnly[16] = 1; // ET_REL: an object file, not a program
    QByteArray otherClass = elf;
    // Three minus the class swaps 1 and 2, so a 32-bit header reads as 64-bit and the other way
    // round.
    otherClass[4] = char(3 - otherClass[4]);
    // A header cut to 10 bytes, HTML, a shell script, a zip header and empty input must all be
    // refused.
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
    // Decoding yields exactly 32 key bytes here and, below, 64 signature bytes.
    ASSERT_EQ(key.size(), 32);
    const QByteArray data("\x7f"
                          "ELF a release",
                          14);
    const QByteArray signature = Check::signatureFromText(signer.sign(data));
    ASSERT_EQ(signature.size(), 64);
    const auto verify = [](const QByteArray &k, const QByteArray &s, const QByteArray &d) {
        return Check::verifySignature(k, s, reinterpret_cast<const uchar *>(d.constData()),
                                      d.size());
    };

    // One extra data byte, one flipped signature bit, another signer's key and an empty key each
    // make verification fail.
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
    // A signature one byte short is still valid base64, so its rejection shows the length is
    // checked after decoding.
    EXPECT_TRUE(Check::signatureFromText(signature.left(63).toBase64()).isEmpty());
    EXPECT_TRUE(Check::signatureFromText("@@not base64@@").isEmpty());
    // Text that is valid base64 is still refused as a key, since only a 32-byte result counts.
    EXPECT_TRUE(Check::publicKeyFromBase64(QStringLiteral("c2hvcnQ=")).isEmpty());
}

TEST(ReleaseCheck, VersionsAreThreeWholeNumbersComparedInOrder)
{
    using V = Check::ReleaseVersion;
    EXPECT_LT(*V::parse("1.0.0"), *V::parse("1.0.1"));
    EXPECT_LT(*V::parse("1.9.0"), *V::parse("1.10.0")); // not as text
    EXPECT_LT(*V::parse("0.99.99"), *V::parse("1.0.0"));
    // Leading zeros are accepted and dropped when compared.
    EXPECT_EQ(*V::parse("01.2.3"), *V::parse("1.2.3"));
    // Nine digits in a part still parse and print back unchanged, while ten digits are refused.
    // Signs, spaces, empty parts and any number of parts other than three also fail.
    EXPECT_EQ(V::parse("999999999.0.0")->text(), QStringLiteral("999999999.0.0"));
    for (const char *bad : {"", "1", "1.0", "1.0.0.0", "1.0.x", " 1.0.0", "1.0.0 ", "-1.0.0",
                            "1.+1.0", "1234567890.0.0", "1..0"})
        EXPECT_FALSE(V::parse(QString::fromLatin1(bad))) << bad;
}

// After an update the program is newer than the updater, which never
// replaces itself: the version the program names is the one to beat, and a
// lower or unreadable one changes nothing.
TEST(ReleaseCheck, TheInstalledVersionOnlyRaisesTheBar)
{
    using V = Check::ReleaseVersion;
    const V own{1, 0, 0};
    // The lambda puts a program name first, as in QCoreApplication::arguments, so only the
    // following entries are options.
    const auto with = [&own](QStringList arguments) {
        arguments.prepend("Update");
        return Check::installedVersion(arguments, own);
    };
    EXPECT_EQ(with({}), own);
    // A higher version replaces the updater's own, so 1.4.2 beats 1.0.0. A lower version, a
    // non-version and a missing value all leave 1.0.0.
    EXPECT_EQ(with({"--installed-version", "1.4.2"}), (V{1, 4, 2}));
    EXPECT_EQ(with({"--installed-version", "0.9.0"}), own);
    EXPECT_EQ(with({"--installed-version", "latest"}), own);
    EXPECT_EQ(with({"--installed-version"}), own);
}

// The statement is read only in its one form, and only with a valid
// signature over its first three lines.
TEST(ReleaseCheck, StatementNamesProgramVersionAndHashUnderItsSignature)
{
    const TestSigner signer;
    const QByteArray key = Check::publicKeyFromBase64(signer.publicKeyBase64());
    const QByteArray file("\x7f"
                          "ELF a release",
                          14);
    const QByteArray hash = QCryptographicHash::hash(file, QCryptographicHash::Sha256);
    // The signer writes four lines, Program, Version, SHA-256 and Signature, in that order.
    // Splitting them lets cases reorder or rebuild single lines.
    const QByteArray good = signer.signatureFile(file, "Quorlen", "2.3.4");
    const QList<QByteArray> lines = good.split('\n');
    // signedAs signs whatever text it gets with the right key, so a case built with it can fail
    // only for its content.
    const auto signedAs = [&](const QByteArray &statement) {
        return statement + "Signature: " + signer.sign(statement) + "\n";
    };
    using R = Check::StatementResult;
    struct Case
    {
        const char *name;
        QByteArray text;
        R expected;
    };
    const QList<Case> cases = {
        {"as the signer writes it", good, R::Valid},
        {"without the last line feed", good.chopped(1), R::Valid},
        {"with CR LF line ends", QByteArray(good).replace("\n", "\r\n"), R::Valid},
        {"program changed after signing",
         QByteArray(good).replace("Program: Quorlen", "Program: Update"), R::BadSignature},
        {"version changed after signing",
         QByteArray(good).replace("Version: 2.3.4", "Version: 9.3.4"), R::BadSignature},
        {"hash changed after signing", QByteArray(good).replace(hash.toHex(), QByteArray(64, 'a')),
         R::BadSignature},
        {"signed by another key", TestSigner().signatureFile(file, "Quorlen", "2.3.4"),
         R::BadSignature},
        {"the signature of the file's bytes only", "Signature: " + signer.sign(file) + "\n",
         R::Unreadable},
        {"lines in another order", lines[1] + "\n" + lines[0] + "\n" + lines[2] + "\n" + lines[3],
         R::Unreadable},
        {"an extra line", signedAs(lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\nNote: x\n"),
         R::Unreadable},
        // Signed, but naming what cannot be read: the signature holds, so the
        // statement is genuine and the value itself is the cause.
        {"a program name with a folder",
         signedAs("Program: ../Quorlen\n" + lines[1] + "\n" + lines[2] + "\n"),
         R::ProgramUnreadable},
        {"a short hash",
         signedAs(lines[0] + "\n" + lines[1] + "\nSHA-256: " + hash.toHex().left(62) + "\n"),
         R::HashUnreadable},
        {"a version of two parts", signedAs(lines[0] + "\nVersion: 2.3\n" + lines[2] + "\n"),
         R::VersionUnreadable},
        {"a version too long to read",
         signedAs(lines[0] + "\nVersion: 1234567890.0.0\n" + lines[2] + "\n"),
         R::VersionUnreadable},
        // Unsigned, a statement is not genuine whatever else is wrong with it.
        {"a version too long, and another key's signature",
         TestSigner().signatureFile(file, "Quorlen", "1234567890.0.0"), R::BadSignature},
        {"a signature line that is not base64",
         lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\nSignature: @@@\n", R::Unreadable},
        {"far too long", good + QByteArray(5000, '\n'), R::Unreadable},
        {"empty", QByteArray(), R::Unreadable},
    };
    for (const Case &c : cases) {
        Check::ReleaseStatement statement;
        EXPECT_EQ(Check::readStatement(c.text, key, &statement), c.expected) << c.name;
        // Only a Valid result promises filled fields, so they are checked only then.
        if (c.expected != R::Valid)
            continue;
        EXPECT_EQ(statement.program, QStringLiteral("Quorlen")) << c.name;
        EXPECT_EQ(statement.version, (Check::ReleaseVersion{2, 3, 4})) << c.name;
        EXPECT_TRUE(statement.sha256 == hash) << c.name;
    }
    // The free sha256 helper must agree with Qt's SHA-256 of the same bytes, the value the
    // statement's hash line carries.
    EXPECT_TRUE(Check::sha256(reinterpret_cast<const uchar *>(file.constData()), file.size()) ==
                hash);
}

} // namespace
