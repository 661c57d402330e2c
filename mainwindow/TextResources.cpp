/*
 * Reads the program's text resources from the Qt resource system: the entries of a menu, and the
 * numbered status texts. Both readers use resourceLines and fieldsOf. resourceLines registers the
 * texts and icons resources, reads a UTF-8 file and drops blank lines and '#' comment lines.
 * fieldsOf splits one line at '|' into trimmed fields.
 */
#include "mainwindow/TextResources.h"

#include <QFile>
#include <QStringList>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initTextResources() {
    Q_INIT_RESOURCE(texts);
    Q_INIT_RESOURCE(icons);
}

namespace katalox {
namespace {

// A missing or unreadable file gives an empty list, so both readers then return no entries instead
// of failing.
QStringList resourceLines(const QString& path) {
    initTextResources();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char('#')))
            lines << trimmed;
    }
    return lines;
}

QStringList fieldsOf(const QString& line) {
    QStringList fields = line.split(QLatin1Char('|'));
    for (QString& f : fields)
        f = f.trimmed();
    return fields;
}

} // namespace

// Accepted line forms are "SEPARATOR", "POPUP | text [| RIGHT]" and "number | text [| GRAYED]".
// For example, "104 | &Drucken | GRAYED" gives a grayed item with command 104. Any other line with
// a single field is skipped, and a first field that is not a number gives command 0.
std::vector<MenuEntry> loadMenuResource(const QString& path) {
    std::vector<MenuEntry> entries;
    for (const QString& line : resourceLines(path)) {
        const QStringList f = fieldsOf(line);
        MenuEntry e;
        if (f[0] == QLatin1String("SEPARATOR")) {
            e.kind = MenuEntry::Kind::Separator;
        } else if (f[0] == QLatin1String("POPUP") && f.size() >= 2) {
            e.kind = MenuEntry::Kind::Popup;
            e.text = f[1];
            e.rightEnd = f.size() >= 3 && f[2] == QLatin1String("RIGHT");
        } else if (f.size() >= 2) {
            e.command = f[0].toInt();
            // The two characters backslash and t become a real tab, which separates the item text
            // from its key hint.
            e.text = QString(f[1]).replace(QLatin1String("\\t"), QLatin1String("\t"));
            e.grayed = f.size() >= 3 && f[2] == QLatin1String("GRAYED");
        } else {
            continue;
        }
        entries.push_back(e);
    }
    return entries;
}

StringTable StringTable::load() {
    std::map<int, QString> entries;
    for (const QString& line : resourceLines(QStringLiteral(":/texts/STRINGTABLE.txt"))) {
        const QStringList f = fieldsOf(line);
        // When two lines have the same number, the later line wins.
        if (f.size() >= 2)
            entries[f[0].toInt()] = f[1];
    }
    return StringTable(std::move(entries));
}

QString StringTable::text(int number) const {
    const auto it = m_entries.find(number);
    // Longer texts are cut to 50 characters.
    return it == m_entries.end() ? QString() : it->second.left(50);
}

} // namespace katalox
