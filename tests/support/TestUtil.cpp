#include "support/TestUtil.h"

#include <cstdlib>

QString TestDataPath(const QString& name) {
    const char* root = std::getenv("KAPTO_TEST_DATA");
    return QString::fromLocal8Bit(root ? root : "tests/data") + "/" + name;
}
