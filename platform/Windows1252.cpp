#include "platform/Windows1252.h"

#include <QHash>
#include <QStringDecoder>

namespace katalox {
namespace {

constexpr const char* kEncoding = "windows-1252";

bool isAssigned(int code) {
    return code != 0 && code != 0x81 && code != 0x8D && code != 0x8F && code != 0x90 &&
           code != 0x9D;
}

// Unicode -> code for the 251 characters, built once from the decoder.
const QHash<char16_t, int>& codeTable() {
    static const QHash<char16_t, int> table = [] {
        QHash<char16_t, int> t;
        QStringDecoder decoder(kEncoding);
        for (int code = 1; code < 256; ++code) {
            if (!isAssigned(code))
                continue;
            const char byte = static_cast<char>(code);
            const QString s = decoder.decode(QByteArrayView(&byte, 1));
            if (s.size() == 1)
                t.insert(s.at(0).unicode(), code);
        }
        return t;
    }();
    return table;
}

} // namespace

QString fromWindows1252(std::string_view text) {
    QStringDecoder decoder(kEncoding);
    return decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

std::string toWindows1252(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        int code = windows1252Code(c);
        // The unassigned codes decode to the C1 controls of the same number;
        // they go back unchanged so that a record read from a file survives.
        if (code < 0 && c.unicode() >= 0x80 && c.unicode() <= 0x9F && !isAssigned(c.unicode()))
            code = c.unicode();
        if (code >= 0)
            bytes.push_back(static_cast<char>(code));
    }
    return bytes;
}

int windows1252Code(QChar c) {
    return codeTable().value(c.unicode(), -1);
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

} // namespace katalox
