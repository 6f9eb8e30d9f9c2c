#pragma once

#include "Hang.h"

#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <string>

// Cases that need something of the machine (the right to mount a file
// system, a user whom permissions bind) run wherever that can be had, and
// otherwise skip. A skip counts as passed for ctest, so CI sets
// QUORLEN_REQUIRE_ALL_CASES=1 and every such skip fails instead.

inline bool allCasesRequired()
{
    return qEnvironmentVariableIntValue("QUORLEN_REQUIRE_ALL_CASES") == 1;
}

// Skips the test with `why`, or fails it when every case is required.
#define QUORLEN_SKIP_UNLESS_REQUIRED(why)                                                          \
    do {                                                                                           \
        if (allCasesRequired()) {                                                                  \
            FAIL() << (why) << " (QUORLEN_REQUIRE_ALL_CASES=1: every case must run)";              \
        } else {                                                                                   \
            GTEST_SKIP() << (why);                                                                 \
        }                                                                                          \
    } while (false)

namespace test_namespace {

constexpr char kInside[] = "QUORLEN_TEST_IN_NAMESPACE";

// This process is the child that runInChild started.
inline bool inside()
{
    return qEnvironmentVariableIsSet(kInside);
}

// Whether `unshare` with `options` (e.g. {"--user", "--map-root-user",
// "--mount"}) works on this machine: the kernel may forbid user namespaces.
inline bool available(const QStringList &options)
{
    static QMap<QStringList, bool> known;
    if (!known.contains(options)) {
        QProcess probe;
        probe.setProcessChannelMode(QProcess::MergedChannels);
        probe.start(QStringLiteral("unshare"), options + QStringList{QStringLiteral("true")});
        const bool ended = test_support::waitForEnd(probe);
        EXPECT_TRUE(ended) << "hung: unshare never ended";
        known[options] =
            ended && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    }
    return known.value(options);
}

// Runs the current test again, alone, in a child process started through
// `unshare` with `options`, and makes the child's verdict this test's: a
// failure, a skip or a child that does not end fails here, with the
// child's output.
inline void runInChild(const QStringList &options)
{
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name =
        QString::fromStdString(std::string(test->test_suite_name()) + "." + test->name());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kInside), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("unshare"),
                options + QStringList{QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                                      QStringLiteral("--gtest_filter=") + name});
    const bool ended = test_support::waitForEnd(child);
    const QByteArray output = child.readAll();
    EXPECT_TRUE(ended) << "hung: the child running " << name.toStdString() << " never ended:\n"
                       << output.toStdString();
    EXPECT_TRUE(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                output.contains("[  PASSED  ] 1 test") && !output.contains("[  SKIPPED ]"))
        << "in " << (QStringList{QStringLiteral("unshare")} + options).join(' ').toStdString()
        << ":\n"
        << output.toStdString();
}

} // namespace test_namespace
