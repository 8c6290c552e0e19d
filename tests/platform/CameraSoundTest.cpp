// The shutter sound asset and its playback without an audio device.
#include "platform/UScreenGrab.h"

#include <cstring>

#include <QAudioDevice>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <QtEndian>
#include <gtest/gtest.h>

TEST(CameraSound, AssetIsAShortPcmWave) {
    QFile f(CameraSoundResource());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray wav = f.readAll();
    ASSERT_GT(wav.size(), 44);
    EXPECT_EQ(wav.left(4), "RIFF");
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    const auto* d = reinterpret_cast<const uchar*>(wav.constData());
    EXPECT_EQ(qFromLittleEndian<quint16>(d + 20), 1); // PCM
    const quint32 rate = qFromLittleEndian<quint32>(d + 24);
    const quint32 bytesPerSecond = qFromLittleEndian<quint32>(d + 28);
    EXPECT_EQ(rate, 22050u);
    const double seconds = double(wav.size() - 44) / bytesPerSecond;
    EXPECT_GT(seconds, 0.05);
    EXPECT_LT(seconds, 0.5);
}

// The shutter asset is what plays, each time, wherever there is an audio output.
TEST(CameraSound, PlaysTheShutterAssetEachTime) {
    EXPECT_EQ(CameraSoundResource(), QStringLiteral(":/capture/camera.wav"));
    const TWavePlay expected =
        QMediaDevices::defaultAudioOutput().isNull() ? TWavePlay::NoOutput : TWavePlay::Started;
    EXPECT_EQ(PlayCameraSound(), expected);
    EXPECT_EQ(PlayCameraSound(), expected);
    QCoreApplication::processEvents();
    EXPECT_EQ(PlayWaveResource(QStringLiteral(":/capture/no-such.wav")), TWavePlay::NoSound);
}
