/*
 * Shared test helpers: one finds test data through an environment variable with a relative
 * fallback. Others rerun selected tests of this same executable in a child process with
 * QT_SCALE_FACTOR=2, then judge it by its exit code and merged output.
 */
#include "support/TestUtil.h"

#include <cstdlib>

#include <QCoreApplication>
#include <QProcess>

QString TestDataPath(const QString& name) {
    const char* root = std::getenv("KAPTO_TEST_DATA");
    // Without the variable the path is relative to the working directory, so tests must then run
    // from the source root.
    return QString::fromLocal8Bit(root ? root : "tests/data") + "/" + name;
}

TChildRun RunAtScaleTwo(const QString& AFilter, int ATimeoutMs) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    child.setProcessEnvironment(env);
    // Merging makes readAll return stdout and stderr together, so a failure report shows
    // everything the child printed.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + AFilter,
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    TChildRun run;
    // The exit code is kept only for a normal finish within the timeout; a crash or timeout leaves
    // -1, and the child is killed so it does not outlive the parent.
    if (child.waitForFinished(ATimeoutMs) && child.exitStatus() == QProcess::NormalExit)
        run.ExitCode = child.exitCode();
    else
        child.kill();
    run.Output = QString::fromLocal8Bit(child.readAll());
    return run;
}

::testing::AssertionResult RunOneTestScaledByTwo(const QString& AFilter) {
    const TChildRun run = RunAtScaleTwo(AFilter, 60000);
    // The summary must report exactly one passed test, so a filter that matches no test fails even
    // though the child exits with 0.
    if (run.ExitCode != 0 || !run.Output.contains(QStringLiteral("[  PASSED  ] 1 test")))
        return ::testing::AssertionFailure() << run.Output.toStdString();
    return ::testing::AssertionSuccess();
}
