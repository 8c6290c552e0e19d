#pragma once
// A private desktop for xdg-email and xdg-open: empty XDG folders in which a
// recording script is the default handler of the given URL schemes. The script
// appends each argument it gets as one line of its log.

#include "delivery/TestEnv.h"

#include <memory>
#include <vector>

#include <QDir>
#include <QTemporaryDir>

class HandlerSandbox {
public:
    explicit HandlerSandbox(const QStringList& schemes) {
        const QString root = FDir.path();
        QDir(root).mkpath(QStringLiteral("data/applications"));
        QDir(root).mkpath(QStringLiteral("config"));
        const QString script = root + QStringLiteral("/record.sh");
        Write(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"" +
                          QFile::encodeName(Log()) + "\"\n");
        QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
        QByteArray mime = "MimeType=", defaults = "[Default Applications]\n";
        for (const QString& s : schemes) {
            mime += "x-scheme-handler/" + s.toLatin1() + ";";
            defaults += "x-scheme-handler/" + s.toLatin1() + "=kapto-test-handler.desktop\n";
        }
        Write(root + QStringLiteral("/data/applications/kapto-test-handler.desktop"),
              "[Desktop Entry]\nType=Application\nName=Kapto test handler\nExec=" +
                  QFile::encodeName(script) + " %u\n" + mime + "\nNoDisplay=true\n");
        Write(root + QStringLiteral("/config/mimeapps.list"), defaults);

        Env("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/data")));
        Env("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
        Env("XDG_DATA_DIRS",
            QFile::encodeName(root + QStringLiteral("/data:/usr/local/share:/usr/share")));
        Env("XDG_CONFIG_DIRS", QFile::encodeName(root + QStringLiteral("/config")));
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "MAILER", "BROWSER"})
            Env(name, std::nullopt);
    }

    QString Log() const { return FDir.filePath(QStringLiteral("calls.log")); }
    // The arguments the handler got, once it has been called.
    QStringList WaitForCall(int timeoutMs = 15000) const {
        WaitFor([&] { return QFile::exists(Log()); }, timeoutMs);
        QTest::qWait(50); // the script may still be writing
        return QString::fromUtf8(ReadFile(Log())).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    static void Write(const QString& path, const QByteArray& text) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(text);
    }
    void Env(const char* name, std::optional<QByteArray> value) {
        FEnv.push_back(std::make_unique<ScopedEnv>(name, std::move(value)));
    }

    QTemporaryDir FDir;
    std::vector<std::unique_ptr<ScopedEnv>> FEnv;
};
