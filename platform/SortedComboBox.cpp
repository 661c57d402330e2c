#include "platform/SortedComboBox.h"

#include <QCollator>
#include <QComboBox>
#include <QSignalBlocker>

#include <algorithm>

namespace katalox {

namespace {

// Names of the letters A-Z, a-z and the blank alone, as shelf names mostly
// are: the German order of those is the order of their capitals, the blank
// before every letter.
bool plainName(const QString& name) {
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u == u' ' || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
    });
}

} // namespace

void sortGerman(QStringList& items) {
    // Setting up the collator costs more than sorting a few plain names.
    if (std::all_of(items.begin(), items.end(), plainName)) {
        std::stable_sort(items.begin(), items.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        return;
    }
    QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(items.begin(), items.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
}

void fillSortedComboBox(QComboBox& box, QStringList items, const QString& selection) {
    sortGerman(items);
    const QSignalBlocker blocker(&box);
    box.clear();
    box.addItems(items);
    box.setCurrentIndex(box.findText(selection, Qt::MatchStartsWith));
}

} // namespace katalox
