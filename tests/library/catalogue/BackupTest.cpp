#include "library/Backup.h"
#include "tests/library/catalogue/Fixtures.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <gtest/gtest.h>

using backup::Outcome;

TEST(Backup, PathHoldsTheIsoDateInEveryLocale)
{
    const QLocale saved;
    for (const char *locale : {"en_US", "pt_PT", "de_DE", "ar_EG"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        const QString path = backup::backupPath("/p", QDate(2026, 3, 7));
        EXPECT_EQ(path, "/p/Data/Backups/Library(2026-03-07).ini") << locale;
    }
    QLocale::setDefault(saved);
}

TEST(Backup, CopiesAskingBeforeReplacing)
{
    TempProgramFolder folder;
    QByteArray catalogue(2500, '\0');
    for (int i = 0; i < catalogue.size(); ++i)
        catalogue[i] = char(i * 7);
    folder.write("Data/Library.ini", catalogue);
    const QString from = folder.file("Data/Library.ini");
    const QString to = backup::backupPath(folder.path(), QDate(2026, 3, 7));
    ASSERT_FALSE(QFileInfo::exists(folder.file("Data/Backups"))); // made on the way

    int asked = 0;
    const auto answer = [&asked](bool yes) {
        return [&asked, yes] {
            ++asked;
            return yes;
        };
    };
    backup::Result r = backup::copyFile(from, to, answer(true));
    EXPECT_EQ(r.outcome, Outcome::Copied);
    EXPECT_EQ(r.bytes, 2500);
    EXPECT_EQ(asked, 0); // nothing to replace
    EXPECT_EQ(ReadAll(to), catalogue);

    // A second copy the same day: "Nao" or a closed box keep the first.
    folder.write("Data/Library.ini", "changed since");
    r = backup::copyFile(from, to, answer(false));
    EXPECT_EQ(r.outcome, Outcome::Declined);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ReadAll(to), catalogue);

    r = backup::copyFile(from, to, answer(true));
    EXPECT_EQ(r.outcome, Outcome::Copied);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(ReadAll(to), "changed since");
    // No temporary file is left behind.
    EXPECT_EQ(QDir(folder.file("Data/Backups")).entryList(QDir::Files | QDir::Hidden),
              QStringList({"Library(2026-03-07).ini"}));
}

TEST(Backup, FailuresKeepTheOldCopy)
{
    TempProgramFolder folder;
    const QString from = folder.file("Data/Library.ini");
    const QString to = backup::backupPath(folder.path(), QDate(2026, 3, 7));
    int asked = 0;
    const auto yes = [&asked] {
        ++asked;
        return true;
    };

    // No catalogue: an error, not an empty copy; nothing created.
    EXPECT_EQ(backup::copyFile(from, to, yes).outcome, Outcome::SourceMissing);
    EXPECT_FALSE(QFileInfo::exists(from));
    EXPECT_FALSE(QFileInfo::exists(to));

    // The backups folder cannot be made (a file stands in its place).
    folder.write("Data/Library.ini", "films");
    folder.write("Data/Backups", "not a folder");
    EXPECT_EQ(backup::copyFile(from, to, yes).outcome, Outcome::Failed);

    // The old copy stays when the new one cannot be written: a folder that
    // cannot take a new file (a folder in the copy's place stands for it).
    QFile::remove(folder.file("Data/Backups"));
    QDir().mkpath(to + "/x");
    EXPECT_EQ(backup::copyFile(from, to, yes).outcome, Outcome::Failed);
    EXPECT_TRUE(QFileInfo(to + "/x").isDir());
    EXPECT_EQ(asked, 1);
}
