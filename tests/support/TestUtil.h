#pragma once
// Small helpers shared by the test programs.

#include <QString>
#include <QTemporaryDir>

// Path of a file under tests/data.
QString TestDataPath(const QString& name);
