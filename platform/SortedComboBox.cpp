#include "platform/SortedComboBox.h"

#include <QCollator>
#include <QComboBox>
#include <QSignalBlocker>

#include <algorithm>

namespace katalox {

void fillSortedComboBox(QComboBox& box, QStringList items, const QString& selection) {
    QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(items.begin(), items.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    const QSignalBlocker blocker(&box);
    box.clear();
    box.addItems(items);
    box.setCurrentIndex(box.findText(selection, Qt::MatchStartsWith));
}

} // namespace katalox
