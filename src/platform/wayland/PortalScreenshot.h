#pragma once
// The desktop picture through the desktop portal (org.freedesktop.portal.Screenshot,
// not interactive), for compositors without screen copies (GNOME, KDE Plasma). The
// portal writes a file and answers with its address: the picture is read from it,
// and the file is removed only when it is the one this request produced.

#include "gfx/Bitmap32.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

class TPortalScreenshot : public QObject {
    Q_OBJECT
public:
    // A request left unanswered this long fails.
    explicit TPortalScreenshot(int timeoutMs = 30000);

    // target becomes the portal's picture with alpha 255; false with error set when
    // the portal is missing, refuses or fails (target left as it was).
    bool Grab(Bitmap32& target, QString& error);

signals:
    void Answered();

private slots:
    void OnResponse(uint response, const QVariantMap& results);

private:
    int FTimeoutMs;
    bool FAnswered = false;
    uint FResponse = 2;
    QString FUri;
};

// Reads the picture at path into target, every pixel opaque.
bool ReadPortalPicture(const QString& path, Bitmap32& target);
// Removes path when it is a regular file of this user, with one name, written at
// or after notBefore (CLOCK_REALTIME_COARSE nanoseconds): the file a request made.
bool RemoveIfProducedSince(const QString& path, long long notBefore);
// Now on the clock file times are taken from.
long long FileClockNow();
