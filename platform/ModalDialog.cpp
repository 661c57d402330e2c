/*
 * Runs each dialog through exec, or through the test runner when one is set.
 */
#include "platform/ModalDialog.h"

#include <QDialog>

namespace katalox {
namespace {

ModalRunner& runner() {
    static ModalRunner r;
    return r;
}

} // namespace

int runModal(QDialog& dialog) {
    if (!runner())
        return dialog.exec();
    // A runner that presses no button leaves this Rejected.
    dialog.setResult(QDialog::Rejected);
    runner()(dialog);
    return dialog.result();
}

void setModalRunner(ModalRunner r) {
    runner() = std::move(r);
}

} // namespace katalox
