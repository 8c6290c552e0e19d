#pragma once
// Small helpers shared by the test programs.

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Path of a file under tests/data.
QString TestDataPath(const QString& name);

// What a child run of this test program left: its exit code (-1 when it did not
// finish in time) and its whole output.
struct TChildRun {
    int ExitCode = -1;
    QString Output;
};
// Runs the tests AFilter selects, the disabled ones included, in a child of this
// test program whose Qt scales by 2 (QT_SCALE_FACTOR=2).
TChildRun RunAtScaleTwo(const QString& AFilter, int ATimeoutMs = 180000);
// The same for exactly one test: succeeds when that test ran and passed.
::testing::AssertionResult RunOneTestScaledByTwo(const QString& AFilter);
