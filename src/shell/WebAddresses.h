#pragma once
// The product's pages on the web, opened in the browser by the About box and the
// Help commands.

#include <QString>

inline const QString kWebsiteAddress = QStringLiteral("https://kapto.example.org/");
inline const QString kHelpAddress = QStringLiteral("https://kapto.example.org/help");
