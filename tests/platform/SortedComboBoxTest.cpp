#include "platform/SortedComboBox.h"

#include <QCollator>
#include <QComboBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using katalox::sortGerman;

namespace {

// The order of the German collator, letter case ignored: what the lists held
// before plain names were sorted without it.
QStringList collated(QStringList items) {
    QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(items.begin(), items.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    return items;
}

} // namespace

// Plain names (letters A-Z, a-z, blanks) are sorted without the collator, in
// the collator's order: lists of random such names, with repeats that differ
// in letter case only, come out as the collator puts them.
TEST(SortedComboBox, PlainNamesSortAsTheGermanCollatorSortsThem) {
    std::mt19937 random(26);
    const QString alphabet = QStringLiteral("aAbBmMnNzZ  ");
    std::uniform_int_distribution<int> length(0, 6);
    std::uniform_int_distribution<qsizetype> letter(0, alphabet.size() - 1);
    for (int round = 0; round < 200; ++round) {
        QStringList items;
        for (int i = 0; i < 12; ++i) {
            QString name;
            for (int n = length(random); n > 0; --n)
                name += alphabet[letter(random)];
            items << name;
        }
        items << items.front().toUpper() << items.back().toLower();
        QStringList sorted = items;
        sortGerman(sorted);
        ASSERT_EQ(sorted, collated(items)) << items.join(QLatin1Char('|')).toStdString();
    }
}

// One name with an umlaut or a sign and the collator sorts them all: umlauts
// beside their letters, not after z.
TEST(SortedComboBox, NamesWithUmlautsOrSignsFollowTheGermanCollator) {
    const QStringList cases[] = {
        {QStringLiteral("Zoologie"), QStringLiteral("Ärzte"), QStringLiteral("Alte Musik"),
         QStringLiteral("Atlanten")},
        {QStringLiteral("Ober-Stufe"), QStringLiteral("Oberstufe"), QStringLiteral("Öfen"),
         QStringLiteral("ober stufe")},
        {QStringLiteral("L^yrik"), QStringLiteral("Lyrik"), QStringLiteral("l`yrik"),
         QStringLiteral("L´yrik")},
    };
    for (const QStringList& items : cases) {
        QStringList sorted = items;
        sortGerman(sorted);
        EXPECT_EQ(sorted, collated(items)) << items.join(QLatin1Char('|')).toStdString();
    }
    QStringList shelves = {QStringLiteral("Zoologie"), QStringLiteral("Ärzte"),
                           QStringLiteral("Bücher")};
    sortGerman(shelves);
    EXPECT_EQ(shelves, QStringList({QStringLiteral("Ärzte"), QStringLiteral("Bücher"),
                                    QStringLiteral("Zoologie")}));
}

TEST(SortedComboBox, FillsSortedAndSelectsTheFirstItemBeginningWithTheSelection) {
    QComboBox box;
    katalox::fillSortedComboBox(box,
                                {QStringLiteral("Romane"), QStringLiteral("lyrik"),
                                 QStringLiteral("Geschichte"), QStringLiteral("Lyrik alt")},
                                QStringLiteral("LY"));
    QStringList shown;
    for (int i = 0; i < box.count(); ++i)
        shown << box.itemText(i);
    EXPECT_EQ(shown, QStringList({QStringLiteral("Geschichte"), QStringLiteral("lyrik"),
                                  QStringLiteral("Lyrik alt"), QStringLiteral("Romane")}));
    EXPECT_EQ(box.currentIndex(), 1);
}
