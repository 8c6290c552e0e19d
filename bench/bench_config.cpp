// Loading and saving config.dat holding the default settings, in memory and through
// a file in a temporary folder.
#include "core/ConfigFile.h"

#include <cstdlib>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

TConfiguration DefaultRecord(const QTemporaryDir& dir) {
    // The general defaults register an autostart entry: keep it in the temporary folder.
    setenv("XDG_CONFIG_HOME", dir.filePath("config").toLocal8Bit().constData(), 1);
    TConfiguration c;
    SetGeneralDefaults(c);
    SetEditorDefaults(c);
    return c;
}

void BM_SaveConfigurationData(benchmark::State& state) {
    QTemporaryDir dir;
    const TConfiguration c = DefaultRecord(dir);
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveConfigurationData(c));
}
BENCHMARK(BM_SaveConfigurationData)->Unit(benchmark::kMicrosecond);

void BM_LoadConfigurationData(benchmark::State& state) {
    QTemporaryDir dir;
    const QByteArray data = SaveConfigurationData(DefaultRecord(dir));
    TConfiguration c;
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadConfigurationData(data, c));
}
BENCHMARK(BM_LoadConfigurationData)->Unit(benchmark::kMicrosecond);

// Includes the temporary file, fsync and rename.
void BM_SaveConfigurationFile(benchmark::State& state) {
    QTemporaryDir dir;
    const TConfiguration c = DefaultRecord(dir);
    const QString path = dir.filePath("config.dat");
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveConfigurationFile(path, c));
}
BENCHMARK(BM_SaveConfigurationFile)->Unit(benchmark::kMicrosecond);

void BM_LoadConfigurationFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.dat");
    SaveConfigurationFile(path, DefaultRecord(dir));
    TConfiguration c;
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadConfigurationFile(path, c));
}
BENCHMARK(BM_LoadConfigurationFile)->Unit(benchmark::kMicrosecond);

} // namespace
