// Writes a config.dat for unattended shots (the end-to-end tests' settings: no guide,
// editor, sound or toast; every shot a numbered PNG file) into the given folder.
// usage: kapto_bench_shot_config CONFIG-FILE SHOT-FOLDER/
#include "core/ConfigFile.h"
#include "e2e/KaptoSandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CONFIG-FILE SHOT-FOLDER/\n", argv[0]);
        return 1;
    }
    TConfiguration c = TKaptoSandbox().ShotConfig();
    c.DstFilePath = QString::fromLocal8Bit(argv[2]);
    const QString file = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(QFileInfo(file).path());
    QDir().mkpath(c.DstFilePath);
    return SaveConfigurationFile(file, c) ? 0 : 1;
}
