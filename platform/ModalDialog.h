#pragma once

#include <functional>

class QDialog;

namespace katalox {

// Every modal dialog of the program runs through here. Returns
// QDialog::Accepted or QDialog::Rejected, as QDialog::exec does.
int runModal(QDialog& dialog);

// The test seam: the runner gets the dialog instead of an event loop. It can
// show it, fill its controls (found by objectName) and press its buttons "1"
// (OK) or "2" (Cancel); runModal returns the dialog's result afterwards.
using ModalRunner = std::function<void(QDialog&)>;
void setModalRunner(ModalRunner runner);

} // namespace katalox
