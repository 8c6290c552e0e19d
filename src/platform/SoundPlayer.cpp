#include "platform/SoundPlayer.h"

#include <map>
#include <memory>

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

void PlayWaveResource(const QString& resourcePath) {
    if (QMediaDevices::defaultAudioOutput().isNull()) return;
    // One effect per sound, loaded on first use and kept: a later play starts at once.
    static std::map<QString, std::unique_ptr<QSoundEffect>> effects;
    auto& fx = effects[resourcePath];
    if (!fx) {
        fx = std::make_unique<QSoundEffect>();
        fx->setSource(QUrl(QStringLiteral("qrc") + resourcePath));
    }
    fx->play();
}
