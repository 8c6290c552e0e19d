#include "platform/SoundPlayer.h"

#include <map>
#include <memory>

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace {
// One effect per sound, loaded on first use and kept: a later play starts at once.
// None without an audio output.
QSoundEffect* Effect(const QString& resourcePath) {
    if (QMediaDevices::defaultAudioOutput().isNull()) return nullptr;
    static std::map<QString, std::unique_ptr<QSoundEffect>> effects;
    auto& fx = effects[resourcePath];
    if (!fx) {
        fx = std::make_unique<QSoundEffect>();
        fx->setSource(QUrl(QStringLiteral("qrc") + resourcePath));
    }
    return fx.get();
}
} // namespace

TWavePlay PlayWaveResource(const QString& resourcePath) {
    if (!QFile::exists(resourcePath)) return TWavePlay::NoSound;
    QSoundEffect* fx = Effect(resourcePath);
    if (!fx) return TWavePlay::NoOutput;
    fx->play();
    return TWavePlay::Started;
}

void PrepareWaveResource(const QString& resourcePath) {
    Effect(resourcePath);
}
