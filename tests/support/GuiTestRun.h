#pragma once

#include <functional>

class QApplication;

namespace katalox::testing {

// The main of a GUI test program: an offscreen QApplication (unless
// QT_QPA_PLATFORM names another platform) set up by setUp, and the strict
// seams installed before every test, so no real box or dialog waits for a
// user.
int runGuiTests(int argc, char** argv, const std::function<void(QApplication&)>& setUp,
                void (*installStrictSeams)());

} // namespace katalox::testing
