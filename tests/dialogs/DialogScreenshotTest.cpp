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
#include "platform/PictureButton.h"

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

#include <vector>

using namespace katalox;
using namespace katalox::testing;

namespace {

// Added to the names of the pictures taken under a desktop theme.
QString screenshotSuffix;

QImage shoot(QWidget& dialog, const QString& name) {
    return saveScreenshot(dialog, QStringLiteral(KATALOX_SCREENSHOT_DIR), name + screenshotSuffix);
}

// A dialog keeps the fixed size of its form and is drawn, not blank. It has
// the program's font and light gray, and no text of a label or button is cut.
void expectDrawn(const QImage& image, const QWidget& dialog) {
    EXPECT_EQ(image.size(), dialog.size());
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_GT(distinctColours(image), 8) << "frames, text and fields are drawn";
    const std::string name = dialog.objectName().toStdString();
    EXPECT_EQ(dialog.font().family(), QStringLiteral("Liberation Sans")) << name;
    EXPECT_EQ(dialog.font().pixelSize(), 13) << name;
    EXPECT_FALSE(dialog.font().bold()) << name;
    EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(192, 192, 192)) << name;
    EXPECT_EQ(dialog.palette().color(QPalette::WindowText), QColor(0, 0, 0)) << name;
    for (const QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        // Fields are white, or light gray when read-only; nothing takes a
        // colour from elsewhere.
        const QColor base = w->palette().color(QPalette::Base);
        EXPECT_TRUE(base == QColor(255, 255, 255) || base == QColor(192, 192, 192))
            << name << " " << w->objectName().toStdString() << " " << base.name().toStdString();
        const QFontMetrics metrics(w->font());
        int needed = 0;
        int room = w->width();
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            if (label->wordWrap() || label->text().isEmpty())
                continue;
            needed = metrics.horizontalAdvance(label->text());
            room = label->contentsRect().width();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            if (button->text().isEmpty() || qobject_cast<const PictureButton*>(w) != nullptr)
                continue;
            QString text = button->text();
            text.remove(QLatin1Char('&'));
            // The icon (a radio button's circle) and a little space beside it.
            const int icon = qobject_cast<const QRadioButton*>(w) != nullptr
                                 ? w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth)
                                 : (button->icon().isNull() ? 0 : button->iconSize().width());
            needed = metrics.horizontalAdvance(text) + icon + 4;
        } else {
            continue;
        }
        EXPECT_LE(needed, room) << name << " " << w->objectName().toStdString() << " is cut";
    }
}

} // namespace

void everyDialogOfTheShelfAndGoToCommands() {
    ShelfList shelves;
    shelves.newShelfList();
    ASSERT_EQ(shelves.insertShelf(makeShelf("Romane", "RO", "12")), Status::Ok);
    ASSERT_EQ(shelves.insertShelf(makeShelf("Kunst", "KU")), Status::Ok);
    ASSERT_EQ(shelves.insertShelf(makeShelf("Zeitschriften", "ZS", "4")), Status::Ok);
    SortedTextCollection names;
    shelves.fillShelfNames(names);

    ScriptedDialogs dialogs;
    {
        RegalEinrichtenDialog dialog(shelves, nullptr);
        dialogs.expect("REGAL_EINRICHTEN", [](DialogDriver& d) {
            d.type("4001", "Alte Drucke");
            d.type("4002", "ad");
            expectDrawn(shoot(d.dialog(), "REGAL_EINRICHTEN"), d.dialog());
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
        const auto about = createAboutBox(nullptr);
        dialogs.expect("ABOUTBOX", [](DialogDriver& d) {
            expectDrawn(shoot(d.dialog(), "ABOUTBOX"), d.dialog());
            expectStandardFaces(d.dialog(), {"1"});
            d.ok();
        });
        runModal(*about);
    }
}

void everyDialogOfSearchAndLists() {
    Library lib;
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
    ASSERT_TRUE(fillLibrary(
        lib,
        {makeShelf("Romane", "RO"), makeShelf("Lyrik", "LY"), makeShelf("Zeitschriften", "ZS")},
        works, Entry::AsNewWorks, &records));
    const WorkRecord& shown = records[1]; // Der Zauberberg
    SortedTextCollection names;
    lib.shelves.fillShelfNames(names);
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
        ASSERT_TRUE(dialog.search());
        dialogs.expect("SUCH_ERGEBNIS", [](DialogDriver& d) {
            d.chooseRow("20450", 2);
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
    for (const auto& [form, name] :
         {std::pair{MarkedOrAllDialog::Form::SuchDruckWahl, "SUCH_DRUCK_WAHL"},
          std::pair{MarkedOrAllDialog::Form::ListenRegalWahl, "LISTEN_REGAL_WAHL"}}) {
        MarkedOrAllDialog dialog(form, nullptr);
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
    for (const auto& [kind, name] : {std::pair{Listenart::Autoren, "LISTEN_LISTE_Autoren"},
                                     std::pair{Listenart::Titel, "LISTEN_LISTE_Titel"},
                                     std::pair{Listenart::Schlagworte, "LISTEN_LISTE_Schlagworte"},
                                     std::pair{Listenart::Regale, "LISTEN_LISTE_Regale"}}) {
        ListenListeDialog dialog(kind, lib, {}, nullptr);
        ASSERT_TRUE(dialog.fill());
        dialogs.expect("LISTEN_LISTE", [name = QString::fromLatin1(name)](DialogDriver& d) {
            expectDrawn(shoot(d.dialog(), name), d.dialog());
            d.ok();
        });
        runModal(dialog);
    }
}

TEST(DialogScreenshots, EveryDialogOfTheShelfAndGoToCommands) {
    everyDialogOfTheShelfAndGoToCommands();
}

TEST(DialogScreenshots, EveryDialogOfSearchAndLists) {
    everyDialogOfSearchAndLists();
}

// A desktop theme with a large font and a dark palette changes nothing of the
// dialogs' fixed layouts.
TEST(DialogScreenshots, EveryDialogUnderALargeDarkDesktopTheme) {
    const DesktopTheme theme;
    screenshotSuffix = QStringLiteral("_theme");
    everyDialogOfTheShelfAndGoToCommands();
    everyDialogOfSearchAndLists();
    screenshotSuffix.clear();
}
