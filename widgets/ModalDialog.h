#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace katalox {

// Every modal dialog of a program runs through here: it gets the program's
// dialog look and its standard faces. Returns QDialog::Accepted or
// QDialog::Rejected, as QDialog::exec does.
int runModal(QDialog& dialog);

// The buttons "1" (OK) and "2" (Cancel) of a dialog get the standard OK and
// cancel faces, the ones the message boxes' buttons show.
void giveStandardFaces(QWidget& dialog);

// What a program does to each modal dialog before it runs (the catalogue keeps
// its font and palette in them); nothing unless set.
using DialogLook = std::function<void(QWidget&)>;
void setDialogLook(DialogLook look);

// The test seam: the runner gets the dialog instead of an event loop. It can
// show it, fill its controls (found by objectName) and press its buttons "1"
// (OK) or "2" (Cancel); runModal returns the dialog's result afterwards.
using ModalRunner = std::function<void(QDialog&)>;
void setModalRunner(ModalRunner runner);

} // namespace katalox
