#pragma once
// The clipboard through the wlroots data-control protocol, on a Wayland connection
// of its own: a program without a focused window can make a picture the selection.
// The picture is served, in each format asked for, until another client takes the
// selection; the connection's events are read in Qt's event loop.

#include <QImage>
#include <QStringList>

#include <functional>
#include <memory>

class TWlDataControl {
public:
    // Connects to displayName (nullptr: $WAYLAND_DISPLAY).
    explicit TWlDataControl(const char* displayName = nullptr);
    ~TWlDataControl();
    TWlDataControl(const TWlDataControl&) = delete;
    TWlDataControl& operator=(const TWlDataControl&) = delete;

    // The compositor is reachable and offers data control on a seat.
    bool Available() const;
    // image becomes the selection; false when it could not be offered. png, when
    // set, makes the PNG (from another thread, once, when first asked for); the
    // other types are written by Qt.
    bool SetImage(const QImage& image, std::function<QByteArray()> png = {});
    // The picture still is the selection (no other client took it).
    bool Serving() const;

    // The MIME types the picture is offered in.
    static QStringList ImageTypes();

    struct TState;

private:
    std::unique_ptr<TState> F;
};
