// Pictures of the dialogs for a person to look at (written to the build
// folder), filled as a user would have them just before pressing OK.

#include "dialogs/AboutBox.h"
#include "dialogs/GeheZuDialog.h"
#include "dialogs/RegalAbbauenDialog.h"
#include "dialogs/RegalEinrichtenDialog.h"
#include "dialogs/RegalUmbenennenDialog.h"

#include "tests/support/Screenshots.h"
#include "tests/support/ScriptedSeams.h"
#include "tests/support/StandardFaces.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

using namespace katalox;
using namespace katalox::testing;

namespace {

QImage shoot(QWidget& dialog, const QString& name) {
    return saveScreenshot(dialog, QStringLiteral(KATALOX_SCREENSHOT_DIR), name);
}

// A dialog keeps the fixed size of its form and is drawn, not blank.
void expectDrawn(const QImage& image, const QWidget& dialog) {
    EXPECT_EQ(image.size(), dialog.size());
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_GT(distinctColours(image), 8) << "frames, text and fields are drawn";
}

} // namespace

TEST(DialogScreenshots, EveryDialogOfTheShelfAndGoToCommands) {
    ShelfList shelves;
    shelves.newShelfList();
    shelves.insertShelf(makeShelf("Romane", "RO", "12"));
    shelves.insertShelf(makeShelf("Kunst", "KU"));
    shelves.insertShelf(makeShelf("Zeitschriften", "ZS", "4"));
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
