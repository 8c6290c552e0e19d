// fuzz_config_seed <folder>: writes a default configuration file and one with full
// histories there. Run it with XDG_CONFIG_HOME pointing somewhere disposable: the
// defaults register an autostart entry.
#include "core/ConfigFile.h"

#include <QCoreApplication>
#include <QDir>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));

    TConfiguration c;
    SetGeneralDefaults(c);
    SetEditorDefaults(c);
    bool ok = SaveConfigurationFile(out.filePath("default.dat"), c);

    c.AnnotationCaption = QString::fromUtf8("<DATE> \xF0\x9F\x98\x80 <USER NAME>");
    for (int i = 0; i < 10; ++i) {
        c.DstEmailRecipient = QString("user%1@example.org").arg(i);
        AddRecipientToHistory(c);
        c.DstFTP.Server = QString("ftp%1.example.org").arg(i);
        c.DstFTP.Username = QString("user%1").arg(i);
        AddServerToHistory(c);
    }
    ok = SaveConfigurationFile(out.filePath("history.dat"), c) && ok;
    return ok ? 0 : 1;
}
