#pragma once

class QApplication;

namespace katalox::installer {

// Fusion with the light gray of the old dialogs, Liberation Sans, and Qt's
// own texts (message box buttons) in German whatever the user's locale.
void applyInstallerLook(QApplication& app);

} // namespace katalox::installer
