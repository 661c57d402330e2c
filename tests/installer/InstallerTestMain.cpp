// main of the installer tests: the installer's look and strict seams around
// every test.

#include "installer/InstallerLook.h"
#include "tests/support/GuiTestRun.h"
#include "tests/support/ScriptedWidgetSeams.h"

int main(int argc, char** argv) {
    return katalox::testing::runGuiTests(argc, argv, katalox::installer::applyInstallerLook,
                                         katalox::testing::installStrictWidgetSeams);
}
