#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace katalox {

// Conversion between the program's Windows-1252 texts (records, files) and the
// QString of the widgets. Only the widget boundary converts.
QString fromWindows1252(std::string_view text);
// Characters that Windows-1252 cannot hold are dropped; callers that must not
// lose text check isRepresentable first.
std::string toWindows1252(const QString& text);

// True when c is one of the 251 characters of Windows-1252 (code 0 and the five
// unassigned codes 0x81, 0x8D, 0x8F, 0x90, 0x9D are not characters).
bool isRepresentable(QChar c);
bool isRepresentable(const QString& text);
// The Windows-1252 code of c, or -1 when it has none.
int windows1252Code(QChar c);

} // namespace katalox

namespace katalox {

// Upper case one character at a time, as the program's texts are (ß and
// letters without a Windows-1252 capital stay as they are).
QString upperCase1252(const QString& text);
// The file title of a path (no folder) in upper case, as the program names a
// library: in the library-name box and in the messages (TITLE).
QString upperFileTitle(const QString& path);

} // namespace katalox
