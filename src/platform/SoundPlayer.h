#pragma once
// Short WAV sounds from the Qt resources, played asynchronously.

#include <QString>

// Starts the sound at resourcePath (":/...") and returns at once. Without an audio
// output, or when the sound cannot be loaded, nothing is played and nothing reported.
void PlayWaveResource(const QString& resourcePath);
// Loads the sound and the audio output ahead of its first play, without playing it.
void PrepareWaveResource(const QString& resourcePath);
