#pragma once
// Windows from sway's IPC: Wayland gives clients no window list, but sway answers
// `get_tree` on the socket named by $SWAYSOCK (i3-ipc framing) with every container
// and its rectangle in layout units.

#include "gfx/TRect.h"
#include "platform/CapturePlatform.h"

#include <QByteArray>
#include <QString>

#include <vector>

// A top-level window as the compositor reports it, in layout units.
struct TIpcWindow {
    TWindowId Id = 0;
    TRect Rect;
    bool Focused = false;
    friend bool operator==(const TIpcWindow&, const TIpcWindow&) = default;
};

struct TIpcTree {
    // The visible windows on the visible workspaces, topmost first (floating ones
    // before tiled ones); no child windows.
    std::vector<TIpcWindow> Windows;
    // The outputs' rectangles, scratchpad left out.
    std::vector<TRect> Outputs;
};

// Reads a `get_tree` reply; false when it is no JSON object.
bool ParseSwayTree(const QByteArray& json, TIpcTree& tree);

// The i3-ipc message types Kapto sends.
constexpr quint32 kSwayGetTree = 4;

// Sends one message to the IPC socket at socketPath and reads the reply's payload,
// waiting at most timeoutMs for each part. False with error set when the socket
// cannot be reached or answers with something else.
bool SwayRequest(const QByteArray& socketPath, quint32 type, const QByteArray& payload,
                 QByteArray& reply, QString& error, int timeoutMs = 2000);
