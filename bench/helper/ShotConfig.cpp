// Writes a config.dat for unattended shots (the end-to-end tests' settings: no guide,
// editor, sound or toast; every shot a numbered PNG file) into the given folder;
// with --editor, each shot goes to the editor first.
// usage: kapto_bench_shot_config CONFIG-FILE SHOT-FOLDER/ [--editor]
#include "core/ConfigFile.h"
#include "e2e/KaptoSandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool editor = argc == 4 && std::strcmp(argv[3], "--editor") == 0;
    if (argc != 3 && !editor) {
        std::fprintf(stderr, "usage: %s CONFIG-FILE SHOT-FOLDER/ [--editor]\n", argv[0]);
        return 1;
    }
    TConfiguration c = TKaptoSandbox().ShotConfig();
    c.DstFilePath = QString::fromLocal8Bit(argv[2]);
    c.ShowEditor = editor;
    const QString file = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(QFileInfo(file).path());
    QDir().mkpath(c.DstFilePath);
    return SaveConfigurationFile(file, c) ? 0 : 1;
}
