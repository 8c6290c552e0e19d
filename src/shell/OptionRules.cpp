/*
 * Helpers for option fields that need no widget. They filter typed file names, append delimiters,
 * and check and parse port text. They also guess an FTP web prefix and read the recipient and FTP
 * server histories from the configuration.
 */
#include "shell/OptionRules.h"

bool IsRefusedFileNameChar(QChar AChar) {
    return QStringLiteral("\"*/:<>?\\|").contains(AChar);
}

QString FilterFileNameInput(const QString& AText, bool ABlankToUnderscore) {
    QString result;
    result.reserve(AText.size());
    for (QChar c : AText) {
        if (IsRefusedFileNameChar(c)) continue;
        result += ABlankToUnderscore && c == u' ' ? QChar(u'_') : c;
    }
    return result;
}

QString WithTrailingDelimiter(const QString& AText, QChar ADelimiter) {
    if (AText.isEmpty() || AText.endsWith(ADelimiter)) return AText;
    return AText + ADelimiter;
}

bool IsPortInput(const QString& AText) {
    // Digits are checked first, so "+1" and " 80" fail. "" passes so that the field can be
    // emptied. "65536" fails the range check, and "123456" fails on length.
    for (QChar c : AText)
        if (c < u'0' || c > u'9') return false;
    return AText.size() <= kPortDigits && (AText.isEmpty() || AText.toInt() <= kHighestPort);
}

std::int32_t ParsePort(const QString& AText, std::int32_t AFallback) {
    bool ok = false;
    // toInt fails on "" and on any text that is not a number, so these give AFallback, as does
    // "70000".
    const int port = AText.toInt(&ok);
    return ok && port >= 0 && port <= kHighestPort ? port : AFallback;
}

QString PortText(std::int32_t APort, bool AZeroIsEmpty) {
    return APort == 0 && AZeroIsEmpty ? QString() : QString::number(APort);
}

QString SuggestFTPPrefix(const QString& AServer, const QString& APath) {
    QString path = APath;
    for (const QString& folder : {QStringLiteral("httpdocs/"), QStringLiteral("public_html/")}) {
        const qsizetype at = path.indexOf(folder, 0, Qt::CaseInsensitive);
        if (at >= 0) path.remove(at, folder.size());
    }
    if (path.startsWith(u'/')) path.remove(0, 1);
    if (path.endsWith(u'/')) path.chop(1);
    const QString server = AServer.trimmed();
    if (server.isEmpty()) return QString();
    QString prefix = QStringLiteral("http://") + server + u'/';
    if (!path.isEmpty()) prefix += path + u'/';
    return prefix;
}

QStringList RecipientHistory(const TConfiguration& AConfig) {
    QStringList list;
    for (const QString& recipient : AConfig.DstEmailLastRecipients)
        if (!recipient.isEmpty()) list << recipient;
    return list;
}

QStringList ServerHistory(const TConfiguration& AConfig) {
    QStringList list;
    for (const TFTP& entry : AConfig.DstFTPLast)
        if (!entry.Server.isEmpty()) list << entry.Server;
    return list;
}

const TFTP* FindServerInHistory(const TConfiguration& AConfig, const QString& AServer) {
    if (AServer.isEmpty()) return nullptr;
    for (const TFTP& entry : AConfig.DstFTPLast)
        if (entry.Server.compare(AServer, Qt::CaseInsensitive) == 0) return &entry;
    return nullptr;
}
