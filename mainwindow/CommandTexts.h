#pragma once

#include "platform/Windows1252.h"

#include <QString>

#include <string_view>

namespace katalox {

// Captions of the commands' message boxes.
inline const QString kAchtung = QStringLiteral("ACHTUNG");
inline const QString kFehler = QStringLiteral("FEHLER");

// A Windows-1252 text of the library (up to its first zero byte) as a message shows it.
inline QString messageText(std::string_view text) {
    return fromWindows1252(text.substr(0, text.find('\0')));
}

} // namespace katalox
