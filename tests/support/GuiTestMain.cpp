// main of the catalogue's GUI test programs: the program's look and German Qt
// texts, and strict dialog seams around every test.

#include "platform/AppSetup.h"
#include "tests/support/GuiTestRun.h"
#include "tests/support/ScriptedSeams.h"
#include "widgets/GermanQtTexts.h"

#include <QApplication>

int main(int argc, char** argv) {
    return katalox::testing::runGuiTests(
        argc, argv,
        [](QApplication& app) {
            katalox::installGermanQtTexts(app);
            katalox::applyCatalogueLook(app);
        },
        katalox::testing::installStrictSeams);
}
