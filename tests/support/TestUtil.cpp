#include "support/TestUtil.h"

#include <cstdlib>

#include <QCoreApplication>
#include <QProcess>

QString TestDataPath(const QString& name) {
    const char* root = std::getenv("KAPTO_TEST_DATA");
    return QString::fromLocal8Bit(root ? root : "tests/data") + "/" + name;
}

::testing::AssertionResult RunOneTestScaledByTwo(const QString& filter) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_SCALE_FACTOR", "2");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=" + filter, "--gtest_also_run_disabled_tests"});
    if (!child.waitForFinished(60000)) return ::testing::AssertionFailure() << "no end in 60 s";
    const QString out = QString::fromLocal8Bit(child.readAll());
    if (child.exitCode() != 0 || !out.contains("[  PASSED  ] 1 test"))
        return ::testing::AssertionFailure() << out.toStdString();
    return ::testing::AssertionSuccess();
}
