#pragma once

#include <QStringList>

class QComboBox;

namespace katalox {

// Fills a drop-down list that keeps its items in alphabetical order itself, as
// the shelf lists of the main window and the shelf dialogs do (German order,
// letter case ignored, umlauts beside their letters), and selects the first
// item that begins with selection, letter case ignored.
void fillSortedComboBox(QComboBox& box, QStringList items, const QString& selection);
// Sorts the items in that order; equal items keep their order.
void sortGerman(QStringList& items);

} // namespace katalox
