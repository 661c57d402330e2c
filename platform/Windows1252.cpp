#include "platform/Windows1252.h"

#include "core/Windows1252Table.h"

#include <QFileInfo>

namespace katalox {

QString fromWindows1252(std::string_view text) {
    // Through the table: the printouts convert over a million texts for a full
    // catalogue.
    QString s(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* out = s.data();
    for (const char c : text)
        *out++ = QChar(unicodeOf(static_cast<unsigned char>(c)));
    return s;
}

std::string toWindows1252(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        // The C1 controls behind the unassigned codes go back unchanged, so
        // that a record read from a file survives.
        const int code = windows1252CodeOf(c.unicode());
        if (code >= 0)
            bytes.push_back(static_cast<char>(code));
    }
    return bytes;
}

int windows1252Code(QChar c) {
    const int code = windows1252CodeOf(c.unicode());
    return code >= 0 && isAssignedCode(static_cast<unsigned char>(code)) ? code : -1;
}

bool isRepresentable(QChar c) {
    return windows1252Code(c) >= 0;
}

bool isRepresentable(const QString& text) {
    for (QChar c : text) {
        if (!isRepresentable(c))
            return false;
    }
    return true;
}

} // namespace katalox

namespace katalox {

QString upperCase1252(const QString& text) {
    QString upper = text;
    for (QChar& c : upper) {
        const QChar u = c.toUpper();
        if (isRepresentable(u))
            c = u;
    }
    return upper;
}

QString upperFileTitle(const QString& path) {
    return upperCase1252(QFileInfo(path).fileName());
}

} // namespace katalox
