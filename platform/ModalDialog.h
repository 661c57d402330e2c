#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace katalox {

// Every modal dialog of the program runs through here, with its standard
// faces given. Returns QDialog::Accepted or QDialog::Rejected, as
// QDialog::exec does.
int runModal(QDialog& dialog);

// The buttons "1" (OK) and "2" (Cancel) of a dialog get the standard OK and
// cancel faces, the ones the message boxes' buttons show.
void giveStandardFaces(QWidget& dialog);

// The test seam: the runner gets the dialog instead of an event loop. It can
// show it, fill its controls (found by objectName) and press its buttons "1"
// (OK) or "2" (Cancel); runModal returns the dialog's result afterwards.
using ModalRunner = std::function<void(QDialog&)>;
void setModalRunner(ModalRunner runner);

} // namespace katalox
