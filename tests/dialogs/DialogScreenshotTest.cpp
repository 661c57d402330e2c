// Pictures of the dialogs for a person to look at (written to the build
// folder), filled as a user would have them just before pressing OK.

#include "dialogs/AboutBox.h"
#include "dialogs/GeheZuDialog.h"
#include "dialogs/ListenListeDialog.h"
#include "dialogs/ListenWahlDialog.h"
#include "dialogs/MarkedOrAllDialog.h"
#include "dialogs/RegalAbbauenDialog.h"
#include "dialogs/RegalEinrichtenDialog.h"
#include "dialogs/RegalUmbenennenDialog.h"
#include "dialogs/SuchAnsichtDialog.h"
#include "dialogs/SuchErgebnisDialog.h"
#include "dialogs/SuchWahlDialog.h"

#include "core/Signatur.h"
#include "widgets/PictureButton.h"

#include "tests/support/DesktopTheme.h"
#include "tests/support/FilledLibrary.h"
#include "tests/support/Screenshots.h"
#include "tests/support/ScriptedSeams.h"
#include "tests/support/StandardFaces.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyle>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace katalox;
using namespace katalox::testing;

namespace {

// Added to the names of the pictures taken under a desktop theme.
QString screenshotSuffix;

// Pixels checked by hand on the pictures: a frame, field, chosen row or
// default button where it belongs, in its colour. A desktop theme changes none.
struct HandChecked {
    // Printed in the failure message, so a wrong pixel is reported by the feature it stands for
    // and not only by its place.
    const char* what;
    // Image coordinates in the saved picture, which expectDrawn requires to be exactly the
    // dialog's fixed size, so each point must lie inside that size for every run.
    QPoint at;
    // Only red, green and blue count: both this value and the pixel read from the picture pass
    // through QColor and are compared as their "#rrggbb" names.
    QRgb colour;
};

// Written as 0xRRGGBB with no alpha byte, which the name comparison ignores anyway. kGray is 192,
// 192, 192, the same gray that expectDrawn asks of the window palette and of read-only fields.
constexpr QRgb kGray = 0xC0C0C0, kWhite = 0xFFFFFF, kGroove = 0x808080, kFieldFrame = 0x898989,
               kFocus = 0x000066, kChosen = 0x000080, kDot = 0x4B4B4B;

// Shared by the four list pictures, each a ListenListeDialog of a different Listenart, so the four
// must keep one layout for these points to hold.
const std::vector<HandChecked> kListPixels = {
    {"first entry chosen", {400, 34}, kChosen},
    {"second entry not chosen", {400, 50}, kWhite},
    {"line above the buttons", {5, 321}, kGroove},
    {"OK is the default button", {100, 344}, kFocus},
};
// Used for both MarkedOrAllDialog forms, which holds only while the two forms place their choices,
// frame and buttons in the same spots.
const std::vector<HandChecked> kMarkedOrAllPixels = {
    {"first choice on", {62, 44}, kDot},
    {"second choice off", {62, 76}, kWhite},
    {"frame of the choices", {42, 60}, kGroove},
    {"line above the buttons", {100, 135}, kGroove},
    {"OK is the default button", {100, 158}, kFocus},
};
// Keyed by the picture name given to shoot, without screenshotSuffix, so the themed run checks the
// same points and colours as the plain one. A picture name missing here is itself a failure.
const std::map<QString, std::vector<HandChecked>> kPixels = {
    {"REGAL_EINRICHTEN",
     {{"Name has the focus", {146, 40}, kFocus},
      {"inside the name field", {250, 40}, kWhite},
      {"frame of the code field", {175, 79}, kFieldFrame},
      {"line above the buttons", {160, 104}, kGroove},
      {"OK is the default button", {70, 118}, kFocus}}},
    {"REGAL_ABBAUEN",
     {{"frame of the shelf list", {116, 35}, kFieldFrame},
      {"frame of the fields", {10, 20}, 0x949494},
      {"OK is the default button", {70, 86}, kFocus}}},
    {"REGAL_UMBENENNEN",
     {{"frame of the shelf list", {116, 35}, kFieldFrame},
      {"inside the new name", {250, 70}, kWhite},
      {"line above the buttons", {160, 104}, kGroove},
      {"OK is the default button", {70, 118}, kFocus}}},
    {"GEHEZU",
     {{"call number has the focus", {150, 24}, kFocus},
      {"inside the call number", {200, 30}, kWhite},
      {"OK is the default button", {60, 86}, kFocus}}},
    {"ABOUTBOX",
     {{"title panel raised: top", {100, 10}, kWhite},
      {"title panel raised: left", {10, 50}, kWhite},
      {"title panel raised: bottom", {100, 100}, kGroove},
      {"read-only text", {100, 220}, 0xBEBEBE},
      {"OK is the default button", {240, 256}, kFocus}}},
    {"SUCH_WAHL",
     {{"1. Autor has the focus", {140, 34}, kFocus},
      {"inside 1. Autor", {480, 34}, kWhite},
      {"frame of Titelwort", {140, 100}, kFieldFrame},
      {"frame of the upper group", {10, 100}, kGroove},
      {"OK is the default button", {195, 330}, kFocus}}},
    {"SUCH_ERGEBNIS",
     {{"second line not chosen", {500, 72}, kWhite},
      {"third line chosen", {500, 89}, kChosen},
      {"fourth line not chosen", {500, 106}, kWhite},
      {"Ansicht button raised", {170, 312}, 0x000000},
      {"OK is the default button", {255, 341}, kFocus}}},
    {"SUCH_ANSICHT",
     {{"Autoren has the focus", {110, 24}, kFocus},
      {"inside Autoren: read-only gray", {112, 24}, kGray},
      {"frame of Titel", {110, 54}, kFieldFrame},
      {"inside Titel: read-only gray", {400, 60}, kGray},
      {"OK is the default button", {300, 378}, kFocus}}},
    {"SUCH_DRUCK_WAHL", kMarkedOrAllPixels},
    {"LISTEN_REGAL_WAHL", kMarkedOrAllPixels},
    {"LISTEN_WAHL",
     {{"Schlagworte chosen", {66, 114}, kDot},
      {"Autoren not chosen", {66, 36}, kWhite},
      {"frame of the choices", {42, 100}, kGroove},
      {"line above the buttons", {100, 203}, kGroove},
      {"OK is the default button", {100, 222}, kFocus}}},
    {"LISTEN_LISTE_Autoren", kListPixels},
    {"LISTEN_LISTE_Titel", kListPixels},
    {"LISTEN_LISTE_Schlagworte", kListPixels},
    {"LISTEN_LISTE_Regale", kListPixels},
};

// Saves the picture, then checks it against the hand-checked pixels for that name. It hands the
// image back so the caller can pass it on to expectDrawn.
QImage shoot(QWidget& dialog, const QString& name) {
    const QImage image =
        saveScreenshot(dialog, QStringLiteral(KATALOX_SCREENSHOT_DIR), name + screenshotSuffix);
    // Looked up by the bare name: the suffix only keeps the themed files apart on disk.
    const auto pixels = kPixels.find(name);
    // A non-fatal check, so even an unknown name still returns its picture and the remaining
    // checks still run.
    EXPECT_NE(pixels, kPixels.end()) << name.toStdString() << " has no hand-checked pixels";
    if (pixels != kPixels.end()) {
        // Each point is compared as a colour name; the message names the picture with its suffix,
        // the feature and the coordinates.
        for (const HandChecked& p : pixels->second)
            EXPECT_EQ(QColor(image.pixel(p.at)).name().toStdString(),
                      QColor(p.colour).name().toStdString())
                << name.toStdString() << screenshotSuffix.toStdString() << ": " << p.what << " at "
                << p.at.x() << "," << p.at.y();
    }
    return image;
}

// A dialog keeps the fixed size of its form and is drawn, not blank. It has
// the program's font and light gray, and no text of a label or button is cut.
void expectDrawn(const QImage& image, const QWidget& dialog) {
    // Equal sizes make the hand-checked coordinates address the same spot in every run.
    EXPECT_EQ(image.size(), dialog.size());
    // A fixed-size form shows as equal minimum and maximum sizes; a layout that could grow under a
    // larger theme font would break this.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    // A blank or single-colour picture has too few distinct colours to pass.
    EXPECT_GT(distinctColours(image), 8) << "frames, text and fields are drawn";
    const std::string name = dialog.objectName().toStdString();
    // Checked on the dialog itself, so a desktop theme's font must not reach it; the themed test
    // runs this same check.
    EXPECT_EQ(dialog.font().family(), QStringLiteral("Liberation Sans")) << name;
    EXPECT_EQ(dialog.font().pixelSize(), 13) << name;
    EXPECT_FALSE(dialog.font().bold()) << name;
    EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(192, 192, 192)) << name;
    EXPECT_EQ(dialog.palette().color(QPalette::WindowText), QColor(0, 0, 0)) << name;
    // findChildren searches all descendants, not only direct children. Hidden widgets are skipped,
    // since they draw nothing that could be cut.
    for (const QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        // Fields are white, or light gray when read-only; nothing takes a
        // colour from elsewhere.
        const QColor base = w->palette().color(QPalette::Base);
        // Every visible widget's Base must be white or the window gray. A dark theme palette
        // leaking into any child fails here.
        EXPECT_TRUE(base == QColor(255, 255, 255) || base == QColor(192, 192, 192))
            << name << " " << w->objectName().toStdString() << " " << base.name().toStdString();
        // Text is measured in the widget's own font, because a child may use a font other than the
        // dialog's.
        const QFontMetrics metrics(w->font());
        // The branches below either set needed and room or skip the widget; room starts as the
        // full width, which buttons keep.
        int needed = 0;
        int room = w->width();
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            // A wrapping label can use more lines, so its width alone cannot show a cut. An empty
            // label has nothing to cut.
            if (label->wordWrap() || label->text().isEmpty())
                continue;
            needed = metrics.horizontalAdvance(label->text());
            // Only the contents rectangle holds text: the frame and margins are left out.
            room = label->contentsRect().width();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            // Buttons with no text and PictureButton widgets are left out of the width check.
            if (button->text().isEmpty() || qobject_cast<const PictureButton*>(w) != nullptr)
                continue;
            QString text = button->text();
            // An ampersand marks the shortcut letter and is not drawn, so it takes no width: "&OK"
            // is measured as "OK".
            text.remove(QLatin1Char('&'));
            // The icon (a radio button's circle) and a little space beside it.
            const int icon = qobject_cast<const QRadioButton*>(w) != nullptr
                                 ? w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth)
                                 : (button->icon().isNull() ? 0 : button->iconSize().width());
            // Text width plus icon plus 4 pixels of space. For example, a radio button with a
            // 13-pixel indicator and text 60 pixels wide needs 77.
            needed = metrics.horizontalAdvance(text) + icon + 4;
        } else {
            // Fields, lists and frames have no text of their own to measure here.
            continue;
        }
        // A text wider than its room is drawn cut off, and the message names the widget.
        EXPECT_LE(needed, room) << name << " " << w->objectName().toStdString() << " is cut";
    }
}

} // namespace

// Builds three shelves, one of them given only two values, and a sorted collection of their names.
// It then runs five dialogs in turn. Each script is registered with ScriptedDialogs under the
// dialog's object name before runModal shows that dialog. The script fills the fields as a user
// would, takes the picture, checks the drawing and closes the dialog.
void everyDialogOfTheShelfAndGoToCommands() {
    ShelfList shelves;
    shelves.newShelfList();
    // A failed insert returns from this helper before any dialog is shown, so no picture is taken
    // of an incomplete list.
    ASSERT_EQ(shelves.insertShelf(makeShelf("Romane", "RO", "12")), Status::Ok);
    ASSERT_EQ(shelves.insertShelf(makeShelf("Kunst", "KU")), Status::Ok);
    ASSERT_EQ(shelves.insertShelf(makeShelf("Zeitschriften", "ZS", "4")), Status::Ok);
    SortedTextCollection names;
    // Filled after all three inserts, so the remove and rename dialogs offer every shelf.
    shelves.fillShelfNames(names);

    // One script holder serves every dialog below; each expect is paired with the runModal that
    // follows it.
    ScriptedDialogs dialogs;
    {
        // Each dialog lives in its own block, so it is destroyed before the next one is built.
        RegalEinrichtenDialog dialog(shelves, nullptr);
        dialogs.expect("REGAL_EINRICHTEN", [](DialogDriver& d) {
            d.type("4001", "Alte Drucke");
            d.type("4002", "ad");
            // The picture shows the fields as filled just before OK; the dialog is then closed
            // with Cancel.
            expectDrawn(shoot(d.dialog(), "REGAL_EINRICHTEN"), d.dialog());
            // "1" is the OK button's object name, as the go-to tests click it; the about box
            // passes only that one.
            expectStandardFaces(d.dialog(), {"1", "2"});
            d.cancel();
        });
        runModal(dialog);
    }
    {
        RegalAbbauenDialog dialog(names, "", nullptr);
        dialogs.expect("REGAL_ABBAUEN", [](DialogDriver& d) {
            d.choose("4501", "Romane");
            expectDrawn(shoot(d.dialog(), "REGAL_ABBAUEN"), d.dialog());
            expectStandardFaces(d.dialog(), {"1", "2"});
            d.cancel();
        });
        runModal(dialog);
    }
    {
        RegalUmbenennenDialog dialog(shelves, names, "", nullptr);
        dialogs.expect("REGAL_UMBENENNEN", [](DialogDriver& d) {
            d.choose("4501", "Zeitschriften");
            d.type("4500", "Periodika");
            expectDrawn(shoot(d.dialog(), "REGAL_UMBENENNEN"), d.dialog());
            expectStandardFaces(d.dialog(), {"1", "2"});
            d.cancel();
        });
        runModal(dialog);
    }
    {
        GeheZuDialog dialog(nullptr);
        dialogs.expect("GEHEZU", [](DialogDriver& d) {
            d.type("3031", "ro12");
            expectDrawn(shoot(d.dialog(), "GEHEZU"), d.dialog());
            expectStandardFaces(d.dialog(), {"1", "2"});
            d.cancel();
        });
        runModal(dialog);
    }
    {
        // An owning pointer, dereferenced for runModal.
        const auto about = createAboutBox(nullptr);
        dialogs.expect("ABOUTBOX", [](DialogDriver& d) {
            expectDrawn(shoot(d.dialog(), "ABOUTBOX"), d.dialog());
            expectStandardFaces(d.dialog(), {"1"});
            // Only OK is offered here, so the about box is closed with it.
            d.ok();
        });
        runModal(*about);
    }
}

// Fills a library with three shelves and seven works, leaving Zeitschriften empty, and shows the
// search and list dialogs with scripted input. Every dialog's picture is checked by shoot and
// expectDrawn.
void everyDialogOfSearchAndLists() {
    Library lib;
    // The first part names the columns, the second holds one row per work, and the third sets
    // Auflage, Seiten and Bemerkung. The Bemerkung contains a CR LF line break.
    const WorkTable works = {
        {WorkField::Autoren, WorkField::Titel, WorkField::Jahr, WorkField::Verlag, WorkField::Ort,
         WorkField::Schlagworte, WorkColumn::shelf()},
        {
            {"Fontane", "Effi Briest", "1895", "S. Fischer", "Berlin", "Roman, Ehe", "Romane"},
            {"Mann, Thomas", "Der Zauberberg", "1924", "S. Fischer", "Berlin", "Roman, Davos",
             "Romane"},
            {"Mann, Thomas", "Buddenbrooks. Verfall einer Familie", "1901", "S. Fischer", "Berlin",
             "Roman, L\xFC"
             "beck",
             "Romane"},
            {"Heine", "Buch der Lieder", "1827", "Hoffmann und Campe", "Hamburg", "Lyrik", "Lyrik"},
            {"M\xF6rike", "Gedichte", "1838", "Cotta", "Stuttgart",
             "Lyrik, Schw\xE4"
             "bische Schule",
             "Lyrik"},
            {"Droste-H\xFClshoff", "Die Judenbuche", "1842", "Cotta", "Stuttgart", "Novelle",
             "Romane"},
            {"Goethe, Schiller",
             "Briefwechsel zwischen Schiller und Goethe in den Jahren 1794 bis 1805", "1828",
             "Cotta", "Stuttgart", "Briefe, Weimarer Klassik", "Romane"},
        },
        {{WorkField::Auflage, "3"},
         {WorkField::Seiten, "412"},
         {WorkField::Bemerkung, "Aus dem Nachlass.\r\nLeinen, leicht besto\xDF"
                                "en."}}};
    std::vector<WorkRecord> records;
    // A failed fill returns before any dialog is shown; records receives the stored works, one per
    // row.
    ASSERT_TRUE(fillLibrary(
        lib,
        {makeShelf("Romane", "RO"), makeShelf("Lyrik", "LY"), makeShelf("Zeitschriften", "ZS")},
        works, Entry::AsNewWorks, &records));
    // Index 1 is the second row of the table, which relies on records keeping the order of the
    // rows.
    const WorkRecord& shown = records[1]; // Der Zauberberg
    SortedTextCollection names;
    lib.shelves.fillShelfNames(names);
    // cleared, so no search attributes are set.
    Suchattribute none;
    none.clear();

    ScriptedDialogs dialogs;
    {
        SuchWahlDialog dialog(names, nullptr);
        dialogs.expect("SUCH_WAHL", [](DialogDriver& d) {
            d.type("2041", "Mann");
            d.type("2043", "Zauberberg");
            d.type("2044", "Roman");
            d.choose("2049", "Romane");
            d.type("2046", "1924");
            d.type("2048", "ro2");
            expectDrawn(shoot(d.dialog(), "SUCH_WAHL"), d.dialog());
            d.cancel();
        });
        runModal(dialog);
    }
    {
        SuchErgebnisDialog dialog(none, lib, {}, nullptr);
        // The search runs before the dialog is shown, so the result list is already filled when
        // the picture is taken.
        ASSERT_TRUE(dialog.search());
        dialogs.expect("SUCH_ERGEBNIS", [](DialogDriver& d) {
            // Row index 2 is the third line, which the hand-checked pixels expect to be chosen,
            // with the lines on either side not chosen.
            d.chooseRow("20450", 2);
            // Focus is moved to control "201" before the picture is taken, so the picture shows it
            // holding the focus.
            d.find("201")->setFocus();
            expectDrawn(shoot(d.dialog(), "SUCH_ERGEBNIS"), d.dialog());
            d.ok();
        });
        runModal(dialog);
    }
    {
        SuchAnsichtDialog dialog(shown, lib.shelves, nullptr);
        dialogs.expect("SUCH_ANSICHT", [](DialogDriver& d) {
            expectDrawn(shoot(d.dialog(), "SUCH_ANSICHT"), d.dialog());
            d.ok();
        });
        runModal(dialog);
    }
    // Both forms share one dialog class but are saved under different picture names, and both use
    // the same hand-checked pixels.
    for (const auto& [form, name] :
         {std::pair{MarkedOrAllDialog::Form::SuchDruckWahl, "SUCH_DRUCK_WAHL"},
          std::pair{MarkedOrAllDialog::Form::ListenRegalWahl, "LISTEN_REGAL_WAHL"}}) {
        MarkedOrAllDialog dialog(form, nullptr);
        // The name is captured as a QString copy, the type shoot takes.
        dialogs.expect(name, [name = QString::fromLatin1(name)](DialogDriver& d) {
            expectDrawn(shoot(d.dialog(), name), d.dialog());
            d.cancel();
        });
        runModal(dialog);
    }
    {
        ListenWahlDialog dialog(nullptr);
        dialogs.expect("LISTEN_WAHL", [](DialogDriver& d) {
            d.setChecked("1054", true);
            expectDrawn(shoot(d.dialog(), "LISTEN_WAHL"), d.dialog());
            d.cancel();
        });
        runModal(dialog);
    }
    // One list dialog per Listenart; each is filled before it is shown.
    for (const auto& [kind, name] : {std::pair{Listenart::Autoren, "LISTEN_LISTE_Autoren"},
                                     std::pair{Listenart::Titel, "LISTEN_LISTE_Titel"},
                                     std::pair{Listenart::Schlagworte, "LISTEN_LISTE_Schlagworte"},
                                     std::pair{Listenart::Regale, "LISTEN_LISTE_Regale"}}) {
        ListenListeDialog dialog(kind, lib, {}, nullptr);
        ASSERT_TRUE(dialog.fill());
        // The script is keyed by "LISTEN_LISTE" for all four kinds while each picture gets its own
        // name, so the dialog's object name does not depend on the kind.
        dialogs.expect("LISTEN_LISTE", [name = QString::fromLatin1(name)](DialogDriver& d) {
            expectDrawn(shoot(d.dialog(), name), d.dialog());
            d.ok();
        });
        runModal(dialog);
    }
}

// The helpers hold the steps, so the theme test can run them again unchanged.
TEST(DialogScreenshots, EveryDialogOfTheShelfAndGoToCommands) {
    everyDialogOfTheShelfAndGoToCommands();
}

TEST(DialogScreenshots, EveryDialogOfSearchAndLists) {
    everyDialogOfSearchAndLists();
}

// A desktop theme with a large font and a dark palette changes nothing of the
// dialogs' fixed layouts.
TEST(DialogScreenshots, EveryDialogUnderALargeDarkDesktopTheme) {
    // Kept alive through both runs below.
    const DesktopTheme theme;
    // The suffix keeps the themed pictures from overwriting the plain ones; the pixel checks stay
    // the same.
    screenshotSuffix = QStringLiteral("_theme");
    everyDialogOfTheShelfAndGoToCommands();
    everyDialogOfSearchAndLists();
    // A failed ASSERT only returns from the helper it is in, so this reset still runs and later
    // tests write plain names.
    screenshotSuffix.clear();
}
