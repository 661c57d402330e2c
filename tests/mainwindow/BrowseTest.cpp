/*
 * Tests browsing through a library's works in the main window. The first, last, forward and back
 * commands, the browse scroll bar, and the status and position texts are all checked. Each test
 * fills a MainWindow through giveLibrary with numbered works, where work n has author "Autor AA"
 * plus the n-th letter and signature "RO-n". It then drives commands or the scroll bar and
 * compares the shown author, statusText, positionText, the thumb and the catalogue position. The
 * catalogue position counts from 0, while the thumb and gotoWork count from 1.
 */
#include "tests/mainwindow/TestLibrary.h"

#include "mainwindow/LibraryFileCommands.h"

#include "platform/FieldEdit.h"
#include "platform/Windows1252.h"
#include "tests/support/ScriptedSeams.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace katalox;
using namespace katalox::testing;

namespace {

// The author is read from the field edit with id 900, the control that browsing gives the focus
// to.
QString shownAutor(const MainWindow& w) {
    return w.fieldEdit(900)->text();
}

// Status texts for stepping past the last work and before the first one.
const QString kEnd = QStringLiteral("Bibliotheksende erreicht");
const QString kStart = QStringLiteral("Bibliotheksanfang erreicht");

} // namespace

// Stepping beyond either end keeps the current work and sets kStart or kEnd. A successful move
// leaves the status empty. The position text is "Werk: p / n" followed by three spaces.
TEST(Browse, CommandsStopAtBothEndsWithTheirStatus) {
    MainWindow w;
    giveLibrary(w, {{"Romane", "RO"}}, numberedWorks(3));
    struct Step {
        int command;
        QString autor;
        QString status;
        QString position;
    };
    const Step steps[] = {
        {command::ErstesWerk, QStringLiteral("Autor AAA"), QString(),
         QStringLiteral("Werk: 1 / 3   ")},
        {command::Zurueck, QStringLiteral("Autor AAA"), kStart, QStringLiteral("Werk: 1 / 3   ")},
        {command::Vorwaerts, QStringLiteral("Autor AAB"), QString(),
         QStringLiteral("Werk: 2 / 3   ")},
        {command::Vorwaerts, QStringLiteral("Autor AAC"), QString(),
         QStringLiteral("Werk: 3 / 3   ")},
        {command::Vorwaerts, QStringLiteral("Autor AAC"), kEnd, QStringLiteral("Werk: 3 / 3   ")},
        {command::ErstesWerk, QStringLiteral("Autor AAA"), QString(),
         QStringLiteral("Werk: 1 / 3   ")},
        {command::LetztesWerk, QStringLiteral("Autor AAC"), QString(),
         QStringLiteral("Werk: 3 / 3   ")},
    };
    for (const Step& s : steps) {
        w.commands().execute(s.command);
        EXPECT_EQ(shownAutor(w), s.autor) << s.command;
        EXPECT_EQ(w.statusText(), s.status) << s.command;
        EXPECT_EQ(w.positionText(), s.position) << s.command;
        // mid(6, 1) is the one character after "Werk: ", so "Werk: 3 / 3   " gives 3. This works
        // here only because every position has a single digit.
        EXPECT_EQ(w.browseScrollBar()->value(), w.positionText().mid(6, 1).toInt());
    }
    EXPECT_EQ(w.signaturText(), QStringLiteral("RO-3"));
}

// Text typed into field 901 is dropped when another work loads, without any question. At an end
// nothing loads, yet the stored record is shown again. The count of 2 shows that nothing was
// stored.
TEST(Browse, TypedTextIsReplacedWithoutAQuestion) {
    MainWindow w;
    giveLibrary(w, {{"Romane", "RO"}}, numberedWorks(2));
    w.commands().execute(command::ErstesWerk);
    typeInto(w.fieldEdit(901), QStringLiteral(" geändert"));
    w.commands().execute(command::LetztesWerk);
    w.commands().execute(command::ErstesWerk);
    EXPECT_EQ(w.fieldEdit(901)->text(), QStringLiteral("Titel"));
    // At an end nothing is loaded, and the unchanged record is shown again.
    typeInto(w.fieldEdit(901), QStringLiteral(" neu"));
    w.commands().execute(command::Zurueck);
    EXPECT_EQ(w.fieldEdit(901)->text(), QStringLiteral("Titel"));
    EXPECT_EQ(w.library().catalogue.cataloguePosition().count, 2);
}

// Field 904 takes the focus before each command, so each command has to move the focus itself.
TEST(Browse, EachCommandMovesTheFocusToAutoren) {
    MainWindow w;
    giveLibrary(w, {{"Romane", "RO"}}, numberedWorks(2));
    w.show();
    QApplication::setActiveWindow(&w);
    for (int c :
         {command::ErstesWerk, command::Vorwaerts, command::Zurueck, command::LetztesWerk}) {
        w.controlWidget(904)->setFocus();
        w.commands().execute(c);
        EXPECT_EQ(QApplication::focusWidget(), w.controlWidget(900)) << c;
    }
}

// Each case places the thumb at from through gotoWork, showStatus(0) and showWork, then triggers
// one action. PageStepSub from 20 of 25 landing on 10 gives a page step of 10. PageStepAdd from 3
// of 5 stops at 5 with kEnd. With one work, even a step backwards reports kEnd.
TEST(Browse, ScrollBarNotificationsGoToTheThumbPosition) {
    struct Case {
        int works;
        int from;
        QAbstractSlider::SliderAction action;
        int to;
        QString status;
    };
    const Case cases[] = {
        {5, 3, QAbstractSlider::SliderPageStepAdd, 5, kEnd},
        {5, 3, QAbstractSlider::SliderSingleStepAdd, 4, QString()},
        {5, 3, QAbstractSlider::SliderSingleStepSub, 2, QString()},
        {25, 20, QAbstractSlider::SliderPageStepSub, 10, QString()},
        {5, 3, QAbstractSlider::SliderToMinimum, 1, kStart},
        {5, 3, QAbstractSlider::SliderToMaximum, 5, kEnd},
        {1, 1, QAbstractSlider::SliderSingleStepSub, 1, kEnd}, // end test before start test
        {1, 1, QAbstractSlider::SliderPageStepAdd, 1, kEnd},
    };
    for (const Case& c : cases) {
        MainWindow w;
        giveLibrary(w, {{"Romane", "RO"}}, numberedWorks(c.works));
        EXPECT_NE(w.library().catalogue.gotoWork(w.currentWork(), c.from), Status::LibraryEmpty);
        w.showStatus(0);
        w.showWork();
        ASSERT_EQ(w.browseScrollBar()->value(), c.from);
        w.browseScrollBar()->triggerAction(c.action);
        // The catalogue position counts from 0, hence the + 1 against the 1-based to.
        EXPECT_EQ(w.library().catalogue.cataloguePosition().position + 1, c.to) << c.action;
        EXPECT_EQ(w.browseScrollBar()->value(), c.to);
        EXPECT_EQ(w.statusText(), c.status) << c.works << " " << c.action;
        EXPECT_EQ(w.signaturText(), QStringLiteral("RO-%1").arg(c.to));
    }
}

// Clicks of the mouse, as a user makes them: Qt by itself ignores clicks on a
// bar whose range is a single position.
TEST(Browse, ClickingTheScrollBarWithOneWorkOrNoneStillNotifies) {
    // Builds the style option as the bar would and asks the bar's style for the centre of a
    // sub-control. The click then lands on that arrow in any style.
    const auto pointOf = [](QScrollBar* bar, QStyle::SubControl part) {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Horizontal;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar).center();
    };
    struct Case {
        int works;
        int from;
        std::optional<QStyle::SubControl> part; // nothing: the middle of the bar
        int to;
        QString status;
    };
    // With one work the range is 1..1, and every click, on either arrow or in the middle, still
    // reports kEnd. With no works, to is 0, meaning the catalogue position stays at -1 and no
    // status appears.
    const Case cases[] = {
        {5, 3, QStyle::SC_ScrollBarAddLine, 4, QString()},
        {1, 1, QStyle::SC_ScrollBarAddLine, 1, kEnd},
        {1, 1, QStyle::SC_ScrollBarSubLine, 1, kEnd},
        {1, 1, std::nullopt, 1, kEnd},
        {0, 0, QStyle::SC_ScrollBarAddLine, 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.works);
        MainWindow w;
        giveLibrary(w, {{"Romane", "RO"}}, numberedWorks(c.works));
        w.show();
        QApplication::setActiveWindow(&w);
        if (c.works > 0) {
            EXPECT_NE(w.library().catalogue.gotoWork(w.currentWork(), c.from),
                      Status::LibraryEmpty);
            w.showWork();
        }
        w.showStatus(0);
        w.controlWidget(901)->setFocus();
        QScrollBar* bar = w.browseScrollBar();
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          c.part ? pointOf(bar, *c.part) : bar->rect().center());
        EXPECT_EQ(w.library().catalogue.cataloguePosition().position + 1, c.to);
        EXPECT_EQ(w.statusText(), c.status);
        // Field 901 had the focus before the click, so a click must move it to field 900 in every
        // case, including the one with no works.
        EXPECT_EQ(QApplication::focusWidget(), w.controlWidget(900));
    }
}

// While the slider is down, each setSliderPosition loads that work at once. Releasing at position
// 5 loads the last work and also sets kEnd, as stepping past it would.
TEST(Browse, DraggingTheThumbFollowsItAndReleasingEndsThere) {
    MainWindow w;
    giveLibrary(w, {{"Romane", "RO"}}, numberedWorks(5));
    w.commands().execute(command::ErstesWerk);
    QScrollBar* bar = w.browseScrollBar();
    bar->setSliderDown(true);
    bar->setSliderPosition(3); // while dragging
    EXPECT_EQ(w.positionText(), QStringLiteral("Werk: 3 / 5   "));
    EXPECT_EQ(shownAutor(w), QStringLiteral("Autor AAC"));
    bar->setSliderPosition(5);
    bar->setSliderDown(false); // released at the last position
    EXPECT_EQ(shownAutor(w), QStringLiteral("Autor AAE"));
    EXPECT_EQ(w.statusText(), kEnd); // although a work was loaded
}

// With an empty library the action moves no position and sets no status, yet the focus still
// leaves field 901.
TEST(Browse, ScrollBarWithoutWorksOnlyMovesTheFocus) {
    MainWindow w;
    giveLibrary(w, {{"Romane", "RO"}}, {});
    w.show();
    QApplication::setActiveWindow(&w);
    w.controlWidget(901)->setFocus();
    w.browseScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(w.positionText(), QStringLiteral("Werk: 0 / 0   "));
    EXPECT_EQ(w.statusText(), QString());
    EXPECT_EQ(QApplication::focusWidget(), w.controlWidget(900));
}

// The range runs from 1 to the number of works, but the position shows 0 until a work is current.
TEST(Browse, PositionTextAndThumbFollowTheCurrentWork) {
    MainWindow w;
    giveLibrary(w, {{"Romane", "RO"}}, numberedWorks(12));
    EXPECT_EQ(w.positionText(), QStringLiteral("Werk: 0 / 12   ")); // nothing current yet
    EXPECT_EQ(w.library().catalogue.gotoWork(w.currentWork(), 5), Status::Ok);
    w.showStatus(0);
    EXPECT_EQ(w.positionText(), QStringLiteral("Werk: 5 / 12   "));
    EXPECT_EQ(w.browseScrollBar()->value(), 5);
    EXPECT_EQ(w.browseScrollBar()->minimum(), 1);
    EXPECT_EQ(w.browseScrollBar()->maximum(), 12);
}

// newCatalogue and newShelfList give an empty library whose works file name is shown as given.
// libraryTitle upper-cases only the name without its folder, and ß stays lower-case in both
// titles. upperFileTitle applied to worksFileName must give the same title that the messages use.
TEST(Browse, ANewEmptyLibraryShowsZeroOfZero) {
    MainWindow w;
    w.library().catalogue.newCatalogue();
    w.library().shelves.newShelfList();
    w.setFileNames(QStringLiteral("BUECHER.KXB"), QStringLiteral("BUECHER.KXR"));
    w.updateCommands();
    EXPECT_EQ(w.positionText(), QStringLiteral("Werk: 0 / 0   "));
    EXPECT_EQ(w.libraryNameText(), QStringLiteral("BUECHER.KXB"));
    w.setFileNames(QStringLiteral("/daten/straße.kxb"), QStringLiteral("/daten/STRAßE.KXR"));
    EXPECT_EQ(w.libraryTitle(), QStringLiteral("STRAßE.KXB"));
    // The messages name the library as the box shows it, also where a letter
    // has no capital in Windows-1252 (µ).
    w.setFileNames(QStringLiteral("/daten/µ-maß.kxb"), QStringLiteral("/daten/µ-maß.kxr"));
    EXPECT_EQ(w.libraryTitle(), QStringLiteral("µ-MAß.KXB"));
    EXPECT_EQ(upperFileTitle(w.worksFileName()), w.libraryTitle());
}

TEST(Browse, WithoutACatalogueTheCommandsReportNoLibrary) {
    MainWindow w;
    // Before any catalogue exists, a browse command reports that no library is open instead of
    // moving.
    w.commands().perform(command::Vorwaerts);
    EXPECT_EQ(w.statusText(), QStringLiteral("Keine Bibliothek geöffnet"));
}

// kEnd survives showWork but is cleared by updateCommands. After another Vorwaerts, a resize
// followed by processed events must leave the status empty.
TEST(Browse, TheStatusTextStaysUntilTheNextFullRepaint) {
    MainWindow w;
    giveLibrary(w, {{"Romane", "RO"}}, numberedWorks(2));
    w.show();
    w.commands().execute(command::LetztesWerk);
    w.commands().execute(command::Vorwaerts);
    EXPECT_EQ(w.statusText(), kEnd);
    w.showWork();
    EXPECT_EQ(w.statusText(), kEnd);
    w.updateCommands();
    EXPECT_EQ(w.statusText(), QString());
    w.commands().execute(command::Vorwaerts);
    w.resize(800, 600);
    QApplication::processEvents();
    EXPECT_EQ(w.statusText(), QString());
}

// Fields 900 to 914 keep their first geometry through growing and shrinking. id - 900 indexes the
// geometry saved for each field.
TEST(Browse, ResizingMovesNoField) {
    MainWindow w;
    w.show();
    std::vector<QRect> before;
    for (int id = 900; id <= 914; ++id)
        before.push_back(w.controlWidget(id)->geometry());
    for (QSize size : {QSize(900, 700), QSize(640, 480), QSize(500, 400)}) {
        w.resize(size);
        QApplication::processEvents();
        for (int id = 900; id <= 914; ++id)
            EXPECT_EQ(w.controlWidget(id)->geometry(), before[static_cast<std::size_t>(id - 900)])
                << id;
    }
}

// Anlegen, filled fields and Einfuegen insert a work, which lands where its author sorts among the
// numbered ones: "Zweig, Stefan" after them, "Aaron, Paul" first. With 3 works plus Zweig, the
// range grows to 4 and both the text and the thumb must read 4.
TEST(Browse, TheThumbStandsAtTheInsertedWorkAlsoWhenTheRangeWidens) {
    // The status is shown while the range is still the old one; the thumb
    // must still agree with "Werk: p / n" once the range has grown.
    struct Case {
        const char* autor;
        int works;
        QString position;
        int thumb;
    };
    const Case cases[] = {
        {"Zweig, Stefan", 1, QStringLiteral("Werk: 2 / 2   "), 2},
        {"Zweig, Stefan", 3, QStringLiteral("Werk: 4 / 4   "), 4},
        {"Aaron, Paul", 2, QStringLiteral("Werk: 1 / 3   "), 1},
    };
    for (const Case& c : cases) {
        MainWindow w;
        giveLibrary(w, {{"Romane", "RO"}}, numberedWorks(c.works));
        w.commands().perform(command::ErstesWerk);
        w.commands().execute(command::Anlegen);
        const std::pair<int, const char*> fields[] = {
            {900, c.autor}, {901, "Novellen"}, {904, "1925"}, {903, "Wien"}, {905, "Insel"}};
        for (const auto& [id, text] : fields)
            typeInto(w.fieldEdit(id), QString::fromLatin1(text));
        w.commands().execute(command::Einfuegen);
        EXPECT_EQ(w.positionText(), c.position) << c.autor << " " << c.works;
        EXPECT_EQ(w.browseScrollBar()->value(), c.thumb) << c.autor << " " << c.works;
    }
}
