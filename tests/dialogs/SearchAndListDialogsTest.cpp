// The search and list dialogs on their own: input rules and limits of
// SUCH_WAHL, what a screen reader finds in every dialog, and the picture
// buttons' faces.

#include "dialogs/ListenListeDialog.h"
#include "dialogs/ListenWahlDialog.h"
#include "dialogs/MarkedOrAllDialog.h"
#include "dialogs/SuchAnsichtDialog.h"
#include "dialogs/SuchErgebnisDialog.h"
#include "dialogs/SuchWahlDialog.h"
#include "platform/PictureFaces.h"
#include "platform/TextListBox.h"
#include "platform/Windows1252.h"
#include "widgets/PictureButton.h"

#include "core/Signatur.h"
#include "tests/support/FilledLibrary.h"
#include "tests/support/Screenshots.h"
#include "tests/support/ScriptedSeams.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>

using namespace katalox;
using namespace katalox::testing;

namespace {

// A small library of German works on two shelves.
Library germanLibrary() {
    Library lib;
    EXPECT_TRUE(
        fillLibrary(lib, {makeShelf("Romane", "RO"), makeShelf("Lyrik", "LY")},
                    {{WorkField::Autoren, WorkField::Titel, WorkField::Jahr, WorkColumn::shelf()},
                     {
                         {"Fontane", "Effi Briest", "1895", "Romane"},
                         {"Mann, Thomas", "Der Zauberberg", "1924", "Romane"},
                         {"Heine", "Buch der Lieder", "1827", "Lyrik"},
                         {"M\xF6rike", "Gedichte", "1838", "Lyrik"},
                     },
                     {{WorkField::Schlagworte, "Literatur, Klassik"}}}));
    return lib;
}

SortedTextCollection shelfNamesOf(const Library& lib) {
    SortedTextCollection names;
    lib.shelves.fillShelfNames(names);
    return names;
}

// Every control a user works with is named for a screen reader.
void expectNamed(const QDialog& dialog) {
    // The dialog needs a non-empty accessible name of its own. Only line edits, comboboxes,
    // buttons, plain text edits and TextListBox controls are checked, so labels and frames are
    // skipped. Each checked control needs a non-empty accessible name and an object name that
    // toInt reads as a number, such as "2041". An empty or textual object name fails. Each failure
    // names the dialog and the control.
    EXPECT_FALSE(dialog.accessibleName().isEmpty()) << dialog.objectName().toStdString();
    for (const QWidget* w : dialog.findChildren<QWidget*>()) {
        const bool works = qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
                           qobject_cast<const QAbstractButton*>(w) ||
                           qobject_cast<const QPlainTextEdit*>(w) ||
                           qobject_cast<const TextListBox*>(w);
        if (!works)
            continue;
        EXPECT_FALSE(w->accessibleName().isEmpty())
            << dialog.objectName().toStdString() << " " << w->objectName().toStdString();
        bool number = false;
        w->objectName().toInt(&number);
        EXPECT_TRUE(number) << dialog.objectName().toStdString() << " control "
                            << w->objectName().toStdString() << " carries its number";
    }
}

} // namespace

// Each case types into one numbered edit, then compares the text the edit keeps and its maxLength.
// Digits and ß are dropped from the author fields: "Böll 3, Heinrich" keeps "Böll , Heinrich". The
// 70 a's are cut to 59. In the year field 2046, "19a845" loses the letter, and the limit of 4
// keeps "1984" of the digits 1, 9, 8, 4, 5. In the call number 2048, "ro12345" is shown as
// "RO-1234": capitals, the hyphen of the picture, and four digits.
TEST(SuchWahlDialog, FieldsTakeTheirSetsAndLimits) {
    const Library lib = germanLibrary();
    const SortedTextCollection names = shelfNamesOf(lib);
    SuchWahlDialog dialog(names, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Suchattribute"));
    struct Case {
        const char* edit;
        QString typed;
        QString shown;
        int limit;
    };
    const QString longName(70, QLatin1Char('a'));
    const Case cases[] = {
        {"2041", QStringLiteral("Böll 3, Heinrich"), QStringLiteral("Böll , Heinrich"), 59},
        {"2042", longName, longName.left(59), 59},
        {"2043", QStringLiteral("Faust 2. Teil"), QStringLiteral("Faust 2. Teil"), 59},
        {"2044", QStringLiteral("Straße"), QStringLiteral("Strae"), 59},
        {"2045", QStringLiteral("Ärzte"), QStringLiteral("Ärzte"), 59},
        {"2046", QStringLiteral("19a845"), QStringLiteral("1984"), 4},
        {"2047", QStringLiteral("Reich-Ranicki"), QStringLiteral("Reich-Ranicki"), 59},
        {"2048", QStringLiteral("ro12345"), QStringLiteral("RO-1234"), 9},
    };
    // The driver works on the shown dialog directly. No modal loop runs, so the dialog is closed
    // with cancel, and okPressed stays false.
    DialogDriver d(dialog);
    dialog.show();
    for (const Case& c : cases) {
        d.type(c.edit, c.typed);
        EXPECT_EQ(d.control<QLineEdit>(c.edit)->text(), c.shown) << c.edit;
        EXPECT_EQ(d.control<QLineEdit>(c.edit)->maxLength(), c.limit) << c.edit;
    }
    d.cancel();
    EXPECT_FALSE(dialog.okPressed());
}

// The shelf combobox lists both shelves with Lyrik first, starts with no selection (-1) and cannot
// be edited. On OK, the author and title lose their surrounding blanks. "ly" in the call number
// field becomes "LY-", capitalised and with the picture's hyphen, although no digits follow.
// Fields left alone read as empty.
TEST(SuchWahlDialog, OkReadsTrimmedCriteriaAndTheShelfNameAsItIs) {
    const Library lib = germanLibrary();
    const SortedTextCollection names = shelfNamesOf(lib);
    SuchWahlDialog dialog(names, nullptr);
    ScriptedDialogs dialogs;
    dialogs.expect("SUCH_WAHL", [](DialogDriver& d) {
        auto* shelves = d.control<QComboBox>("2049");
        EXPECT_EQ(shelves->count(), 2);
        EXPECT_EQ(shelves->itemText(0), QStringLiteral("Lyrik"));
        EXPECT_EQ(shelves->currentIndex(), -1);
        EXPECT_FALSE(shelves->isEditable());
        d.type("2041", "  Heine  ");
        d.type("2043", " Buch ");
        d.type("2048", "ly");
        d.choose("2049", "Lyrik");
        d.ok();
    });
    // The script registered under "SUCH_WAHL" drives the dialog while runModal blocks; its final
    // OK is what ends the run.
    runModal(dialog);
    ASSERT_TRUE(dialog.okPressed());
    const Suchattribute& s = dialog.criteria();
    EXPECT_EQ(criterionText(s.Autor1), "Heine");
    EXPECT_EQ(criterionText(s.Titelwort), "Buch");
    EXPECT_EQ(criterionText(s.Signatur), "LY-");
    EXPECT_EQ(criterionText(s.Regal), "Lyrik");
    EXPECT_EQ(criterionText(s.Autor2), "");
    EXPECT_EQ(criterionText(s.Jahr), "");
}

// Leaving an incomplete call number for another field shows the picture
// message and brings the focus back; OK is not held up by it.
TEST(SuchWahlDialog, IncompleteCallNumberIsCheckedOnLeavingButNotOnOk) {
    // The picture message is expected once. boxes.pending() of 0 at the end proves it appeared,
    // and no second box was needed for OK. The incomplete "AB-" still reaches the criteria.
    const Library lib = germanLibrary();
    const SortedTextCollection names = shelfNamesOf(lib);
    SuchWahlDialog dialog(names, nullptr);
    ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    boxes.expect(QStringLiteral("Input does not conform to picture:\n    &&-####"),
                 QStringLiteral("Validator"), MessageIcon::Exclamation, MessageButtons::Ok,
                 MessageAnswer::Ok);
    dialogs.expect("SUCH_WAHL", [](DialogDriver& d) {
        // The dialog is made the active window so that moving the focus between its fields sends
        // the focus-out that triggers the check; processEvents then lets the check run and return
        // the focus to 2048.
        QApplication::setActiveWindow(&d.dialog());
        d.focus("2048");
        d.type("2048", "ab");
        d.focus("2047");
        QApplication::processEvents();
        EXPECT_EQ(d.dialog().focusWidget(), d.find("2048"));
        d.ok();
    });
    runModal(dialog);
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(criterionText(dialog.criteria().Signatur), "AB-");
}

// A pasted author with a year in it stays as pasted; leaving the field
// reports the digits and brings the focus back, and OK refuses to close.
TEST(SuchWahlDialog, PastedCharactersOutsideTheSetStayAndAreReportedOnLeaving) {
    // The clipboard text holds digits that typing into 2041 would drop, yet the paste keeps them.
    // Two "Invalid character" boxes are expected, one for leaving the field and one for the
    // refused OK, and pending() of 0 shows that both were used. The dialog is still visible after
    // OK, so the script closes it with cancel.
    const Library lib = germanLibrary();
    const SortedTextCollection names = shelfNamesOf(lib);
    SuchWahlDialog dialog(names, nullptr);
    ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    const QString invalid = QStringLiteral("Invalid character in input");
    for (int i = 0; i < 2; ++i)
        boxes.expect(invalid, QStringLiteral("Validator"), MessageIcon::Exclamation,
                     MessageButtons::Ok, MessageAnswer::Ok);
    dialogs.expect("SUCH_WAHL", [](DialogDriver& d) {
        QApplication::setActiveWindow(&d.dialog());
        d.focus("2041");
        QGuiApplication::clipboard()->setText(QStringLiteral("Gro\u00DF 1999 M\u00FCller"));
        pressKey(d.find("2041"), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(d.control<QLineEdit>("2041")->text(),
                  QStringLiteral("Gro\u00DF 1999 M\u00FCller"));
        d.focus("2042");
        QApplication::processEvents();
        EXPECT_EQ(d.dialog().focusWidget(), d.find("2041"));
        d.ok();
        EXPECT_TRUE(d.dialog().isVisible()) << "OK does not close over a refused character";
        d.cancel();
    });
    runModal(dialog);
    EXPECT_EQ(boxes.pending(), 0);
}

// Every dialog of the search and list group is built here and checked with expectNamed. The
// cleared Suchattribute makes search() run without criteria, so the result list holds all four
// works. The first catalogue record feeds the view dialog. Both MarkedOrAllDialog forms are
// checked.
TEST(SearchAndListDialogs, EveryControlIsNamedForScreenReaders) {
    const Library lib = germanLibrary();
    const SortedTextCollection names = shelfNamesOf(lib);
    Suchattribute none;
    none.clear();
    WorkRecord work;
    lib.catalogue.readWorkAt(0, work);

    SuchWahlDialog wahl(names, nullptr);
    expectNamed(wahl);
    EXPECT_EQ(wahl.findChild<QLineEdit*>("2041")->accessibleName(), QStringLiteral("1. Autor:"));
    SuchErgebnisDialog ergebnis(none, lib, {}, nullptr);
    ASSERT_TRUE(ergebnis.search());
    expectNamed(ergebnis);
    SuchAnsichtDialog ansicht(work, lib.shelves, nullptr);
    expectNamed(ansicht);
    MarkedOrAllDialog druck(MarkedOrAllDialog::Form::SuchDruckWahl, nullptr);
    expectNamed(druck);
    MarkedOrAllDialog regal(MarkedOrAllDialog::Form::ListenRegalWahl, nullptr);
    expectNamed(regal);
    ListenWahlDialog listen(nullptr);
    expectNamed(listen);
    ListenListeDialog liste(Listenart::Autoren, lib, {}, nullptr);
    ASSERT_TRUE(liste.fill());
    expectNamed(liste);

    EXPECT_EQ(ergebnis.findChild<QAbstractButton*>("301")->accessibleName(),
              QStringLiteral("Ansicht"));
    EXPECT_EQ(ergebnis.findChild<QAbstractButton*>("201")->accessibleName(),
              QStringLiteral("Drucken"));

    // The lines are accessible items with their texts, the header is read as
    // static text.
    for (QWidget* listBox : {static_cast<QWidget*>(ergebnis.findChild<TextListBox*>("20450")),
                             static_cast<QWidget*>(liste.findChild<TextListBox*>("10510"))}) {
        auto* box = qobject_cast<TextListBox*>(listBox);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(face, nullptr);
        // childCount need only be at least the line count, and each line text need only occur
        // among the children's names. Extra accessible children, or children in another order, do
        // not fail the check.
        ASSERT_GE(face->childCount(), box->count());
        QStringList read;
        for (int i = 0; i < face->childCount(); ++i)
            read << face->child(i)->text(QAccessible::Name);
        for (int i = 0; i < box->count(); ++i)
            EXPECT_TRUE(read.contains(box->lineText(i))) << box->lineText(i).toStdString();
    }
    EXPECT_TRUE(ergebnis.findChild<TextListBox*>("20450")->lineText(3).startsWith(
        QStringLiteral("Mörike")));
    QAccessibleInterface* header = QAccessible::queryAccessibleInterface(liste.headerLine());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->role(), QAccessible::StaticText);
    EXPECT_EQ(header->text(QAccessible::Name), QStringLiteral("Autoren"));
}

// The result list scrolls 1300 pixels to the side, the index list 800.
TEST(SearchAndListDialogs, ListsScrollToTheirHorizontalExtent) {
    const Library lib = germanLibrary();
    Suchattribute none;
    none.clear();
    SuchErgebnisDialog ergebnis(none, lib, {}, nullptr);
    ASSERT_TRUE(ergebnis.search());
    ListenListeDialog liste(Listenart::Titel, lib, {}, nullptr);
    ASSERT_TRUE(liste.fill());
    const std::pair<QDialog*, std::pair<const char*, int>> cases[] = {{&ergebnis, {"20450", 1300}},
                                                                      {&liste, {"10510", 800}}};
    for (const auto& [dialog, c] : cases) {
        dialog->show();
        QApplication::processEvents();
        auto* box = dialog->findChild<TextListBox*>(c.first);
        EXPECT_EQ(box->horizontalScrollBar()->maximum() + box->viewport()->width(), c.second)
            << c.first;
        EXPECT_EQ(box->selectionMode(), QAbstractItemView::SingleSelection);
        dialog->hide();
    }
}

// The fields of SUCH_ANSICHT that reach the right side end at one edge, and
// all of them are drawn as read-only fields on the window's face colour.
TEST(SuchAnsichtDialog, FieldsEndAtOneEdgeAndLookReadOnly) {
    // The cleared work gives empty fields. The eight named fields must end at x + width = 606.
    // After the dialog is drawn, each line edit, and each plain text edit through its viewport
    // where its background is painted, is sampled 5 pixels inside its right edge at half its
    // height, mapped into dialog coordinates. That pixel must equal the window colour. The count
    // of 15 makes sure no field went unsampled.
    const Library lib = germanLibrary();
    WorkRecord work;
    work.clear();
    SuchAnsichtDialog view(work, lib.shelves, nullptr);
    for (const char* name :
         {"20471", "20472", "20473", "20474", "20475", "20482", "20484", "20485"}) {
        auto* field = view.findChild<QWidget*>(name);
        ASSERT_NE(field, nullptr) << name;
        EXPECT_EQ(field->geometry().x() + field->geometry().width(), 606) << name;
    }
    view.show();
    QApplication::processEvents();
    const QImage shot = view.grab().toImage();
    const QRgb face = view.palette().color(QPalette::Window).rgb();
    int fields = 0;
    for (QWidget* field : view.findChildren<QWidget*>()) {
        QWidget* inside = nullptr;
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            inside = edit;
        else if (auto* text = qobject_cast<QPlainTextEdit*>(field))
            inside = text->viewport();
        if (inside == nullptr)
            continue;
        ++fields;
        const QPoint at = inside->mapTo(&view, QPoint(inside->width() - 5, inside->height() / 2));
        EXPECT_EQ(shot.pixel(at), face) << field->objectName().toStdString();
    }
    EXPECT_EQ(fields, 15);
}

// The faces are drawn at the screen's resolution: at ratio 2 the frame line is
// two device pixels and the picture and word are finer than doubled pixels.
TEST(PictureButton, FacesAreDrawnSharpForAFinerScreen) {
    // The numbers 1201–5301 cover the normal, pressed and focused faces of both pictures. Column
    // 42 is the middle of the 84-pixel face at ratio 1, and column 84 is taken as the same spot at
    // ratio 2. There the top frame line must be 1 dark pixel and then 2 dark pixels thick.
    for (int number : {1201, 3201, 5201, 1301, 3301, 5301}) {
        const QImage one = pictureFace(number, {84, 60}, 1).toImage();
        const QImage two = pictureFace(number, {84, 60}, 2).toImage();
        EXPECT_TRUE(drawnSharpAtTwo(one, two)) << number;
        EXPECT_EQ(darkRunFromTop(one, 42), 1) << number;
        EXPECT_EQ(darkRunFromTop(two, 84), 2) << number;
    }
}

// Adding 1000, 3000 and 5000 to a picture number selects the normal, pressed and focused faces,
// and all three must differ. More than 20 pixels with a grey value below 64 in the band x 10–73, y
// 40–55 show that the word is drawn under the picture. Different pictures give different faces.
// 1999 has no face and gives a null pixmap.
TEST(PictureButton, ThreeFacesWithTheWordBeneathThePicture) {
    for (int number : {201, 301}) {
        const QSize size(84, 60);
        const QImage normal = pictureFace(1000 + number, size).toImage();
        const QImage pressed = pictureFace(3000 + number, size).toImage();
        const QImage focused = pictureFace(5000 + number, size).toImage();
        ASSERT_EQ(normal.size(), size);
        EXPECT_NE(normal, pressed) << number;
        EXPECT_NE(normal, focused) << number;
        EXPECT_NE(pressed, focused) << number;
        // The lower part holds the word: dark pixels there.
        int dark = 0;
        for (int y = 40; y < 56; ++y)
            for (int x = 10; x < 74; ++x)
                dark += qGray(normal.pixel(x, y)) < 64;
        EXPECT_GT(dark, 20) << number;
    }
    EXPECT_NE(pictureFace(1201, {84, 60}).toImage(), pictureFace(1301, {84, 60}).toImage());
    EXPECT_TRUE(pictureFace(1999, {84, 60}).isNull());

    // giveNumberedFaces reads the button's number from its object name: 301 gives the text and
    // accessible name "Ansicht" and an 84×60 size hint. Holding the button down switches it to
    // Pressed, and its grab must match face 3301. Both images are converted to RGB32 so that only
    // the pixels are compared.
    PictureButton button;
    button.setObjectName(QStringLiteral("301"));
    giveNumberedFaces(button);
    EXPECT_EQ(button.text(), QStringLiteral("Ansicht"));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Ansicht"));
    EXPECT_EQ(button.sizeHint(), QSize(84, 60));
    EXPECT_EQ(button.faceState(), FaceState::Normal);
    button.setDown(true);
    EXPECT_EQ(button.faceState(), FaceState::Pressed);
    // The button shows the face of its number for its state.
    button.resize(84, 60);
    EXPECT_EQ(button.grab().toImage().convertToFormat(QImage::Format_RGB32),
              pictureFace(3301, {84, 60}).toImage().convertToFormat(QImage::Format_RGB32));

    // A number with no picture (999) leaves the text set before giveNumberedFaces in place.
    PictureButton other;
    other.setObjectName(QStringLiteral("999"));
    other.setText(QStringLiteral("Mehr"));
    giveNumberedFaces(other);
    EXPECT_EQ(other.text(), QStringLiteral("Mehr")) << "no faces for a number without a picture";
}
