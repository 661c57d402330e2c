// main of the tests of the generic widgets: Qt's German texts and strict
// seams around every test, nothing of either program.

#include "tests/support/GuiTestRun.h"
#include "tests/support/ScriptedWidgetSeams.h"
#include "widgets/GermanQtTexts.h"

#include <QApplication>

int main(int argc, char** argv) {
    return katalox::testing::runGuiTests(
        argc, argv, [](QApplication& app) { katalox::installGermanQtTexts(app); },
        katalox::testing::installStrictWidgetSeams);
}
