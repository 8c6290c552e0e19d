#pragma once
// Small helpers shared by the test programs.

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Path of a file under tests/data.
QString TestDataPath(const QString& name);

// Runs this test program again for the one (disabled) test that filter names, in a
// child process whose Qt scales by 2; succeeds when that test ran and passed.
::testing::AssertionResult RunOneTestScaledByTwo(const QString& filter);
