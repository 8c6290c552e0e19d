#pragma once
// Short WAV sounds from the Qt resources, played asynchronously.

#include <cstdint>

#include <QString>

// What a request to play a sound did.
enum class TWavePlay : std::uint8_t {
    Started,  // handed to the audio output, which plays it once it is loaded
    NoOutput, // there is no audio output: nothing is played
    NoSound,  // there is no such resource
};

// Starts the sound at resourcePath (":/...") and returns at once; nothing is shown
// to the user whatever the outcome.
TWavePlay PlayWaveResource(const QString& resourcePath);
// Loads the sound and the audio output ahead of its first play, without playing it.
void PrepareWaveResource(const QString& resourcePath);
