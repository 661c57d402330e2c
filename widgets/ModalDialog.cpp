/*
 * Runs modal dialogs: runModal applies the program's dialog look, then the standard OK and cancel
 * faces, then either QDialog::exec or the set runner. Both hooks are function-local statics
 * replaced by their setters.
 */
#include "widgets/ModalDialog.h"

#include "widgets/MessageBox.h"

#include <QDialog>
#include <QPushButton>
#include <QStyle>

namespace katalox {
namespace {

ModalRunner& runner() {
    static ModalRunner r;
    return r;
}

DialogLook& dialogLook() {
    static DialogLook look;
    return look;
}

} // namespace

void giveStandardFaces(QWidget& dialog) {
    const std::pair<const char*, QStyle::StandardPixmap> faces[] = {
        {"1", QStyle::SP_DialogOkButton},
        {"2", QStyle::SP_DialogCancelButton},
    };
    for (const auto& [name, face] : faces) {
        auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
        // A button that already has an icon keeps it.
        if (button != nullptr && button->icon().isNull())
            giveStandardFace(*button, face);
    }
}

void setDialogLook(DialogLook look) {
    dialogLook() = std::move(look);
}

int runModal(QDialog& dialog) {
    if (dialogLook())
        dialogLook()(dialog);
    giveStandardFaces(dialog);
    if (!runner())
        return dialog.exec();
    // Rejected is preset so that a runner that presses no button yields Rejected.
    dialog.setResult(QDialog::Rejected);
    runner()(dialog);
    return dialog.result();
}

void setModalRunner(ModalRunner r) {
    runner() = std::move(r);
}

} // namespace katalox
