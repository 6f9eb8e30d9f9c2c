// Writes of the user's data that fail part-way (a full disk, a failed flush
// or rename): each is reported and leaves the old file exactly as it was,
// with no temporary file behind.
#include "tests/library/catalogue/Fixtures.h"

#include "foundation/Ler_INI.h"
#include "library/Backup.h"
#include "platform/System/AtomicFile.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

using namespace catalogue;
using platform::AtomicFile;

namespace {

// The user's files in `root`, and the writers that replace them.
struct UserFiles
{
    explicit UserFiles(const QString &root) : root(root)
    {
        QDir().mkpath(root + "/Data/Backups");
        QDir().mkpath(root + "/Options");
        Fill(films, {Film("1", "Alpha", "Drama"), Film("2", "Beta", "Comedy")});
        EXPECT_EQ(save(films, library(), true), SaveResult::Written);
        writeFile(preferences(), "[Preferences]\r\nLanguage=English\r\n[Information]\r\n"
                                 "Server=https://club.example.org\r\n");
        writeFile(backup(), "yesterday's good copy");
        films.setRows(films.Rows() + 1);
        films.setRowTexts(films.Rows() - 1, Film("3", "Gamma", "Drama").cells());
    }

    QString library() const { return root + "/Data/Library.ini"; }
    QString preferences() const { return root + "/Options/Properties.ini"; }
    QString backup() const { return root + "/Data/Backups/Library(2026-03-07).ini"; }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QStringList everyFile() const
    {
        QStringList files;
        for (const char *folder : {"/Data", "/Data/Backups", "/Options"})
            for (const QString &name : QDir(root + QLatin1String(folder))
                                           .entryList(QDir::Files | QDir::Hidden | QDir::System))
                files << QString::fromLatin1(folder) + "/" + name;
        return files;
    }

    QMap<QString, QByteArray> contents() const
    {
        QMap<QString, QByteArray> all;
        for (const QString &file : everyFile())
            all[file] = ReadAll(root + file);
        return all;
    }

    QString root;
    platform::FlexGrid films;
};

struct Writer
{
    const char *name;
    // True when the writer said it succeeded.
    std::function<bool(UserFiles &)> write;
};

const Writer kWriters[] = {
    {"catalogue save",
     [](UserFiles &u) {
         SaveGuard guard = SaveGuard::None;
         return save(u.films, u.library(), guard, u.root + "/Data/Backups") == SaveResult::Written;
     }},
    {"damaged catalogue kept before its save",
     [](UserFiles &u) {
         SaveGuard guard = SaveGuard::KeepOriginal;
         return save(u.films, u.library(), guard, u.root + "/Data/Backups") == SaveResult::Written;
     }},
    {"preferences key",
     [](UserFiles &u) { return Escrever_INI("Settings", "Form_Width", "12345", u.preferences()); }},
    {"backup replacing today's copy",
     [](UserFiles &u) {
         return backup::copyFile(u.library(), u.backup(), [] { return true; }).outcome ==
                backup::Outcome::Copied;
     }},
};

void expectNothingChanged(const UserFiles &u, const QMap<QString, QByteArray> &before,
                          const char *writer)
{
    const auto after = u.contents();
    EXPECT_EQ(after.keys(), before.keys()) << writer; // no temporary file left
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << writer << " " << it.key().toStdString();
}

} // namespace

// A real full disk: a small file system of its own, filled to the last block.
TEST(FullDisk, EveryWriterFailsAndKeepsTheOldFile)
{
    QUORLEN_MOUNT_HERE_OR_IN_A_CHILD();
    for (const Writer &w : kWriters) {
        SmallDisk disk(512);
        ASSERT_TRUE(disk.mounted());
        UserFiles files(disk.path());
        disk.fill();
        const auto before = files.contents();
        EXPECT_FALSE(w.write(files)) << w.name;
        expectNothingChanged(files, before, w.name);
    }
}

// Each step of a replacement failing in turn: the open, a write, the flush
// and the rename.
TEST(FullDisk, AFailureAtAnyStepKeepsTheOldFile)
{
    using Step = AtomicFile::Step;
    for (const Step failing : {Step::Open, Step::Write, Step::Sync, Step::Rename}) {
        for (const Writer &w : kWriters) {
            QTemporaryDir dir;
            UserFiles files(dir.path());
            const auto before = files.contents();
            AtomicFile::setFailureHook([failing](Step step, const QString &, qint64) {
                return step == failing ? ENOSPC : 0;
            });
            const bool written = w.write(files);
            AtomicFile::setFailureHook({});
            EXPECT_FALSE(written) << w.name << " step " << int(failing);
            expectNothingChanged(files, before, w.name);
        }
    }
}

// What a killed save leaves behind is cleared away, and nothing else.
TEST(FullDisk, StaleTemporaryFilesAreRemoved)
{
    QTemporaryDir dir;
    UserFiles::writeFile(dir.filePath("Library.ini.saving-a1B2c3"), "half a catalogue");
    UserFiles::writeFile(dir.filePath("Library.ini.backup"), "the user's own");
    UserFiles::writeFile(dir.filePath("Library.ini"), "the catalogue");
    EXPECT_EQ(AtomicFile::removeStaleTemporaries(dir.path()), 1);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList({"Library.ini", "Library.ini.backup"}));
}
