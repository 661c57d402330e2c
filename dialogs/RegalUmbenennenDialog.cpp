/*
 * Renames the shelf chosen in the drop-down that the base RegalAbbauenDialog manages, using this
 * class's own form with a new-name field. OK checks the new name, renames the shelf in the shelf
 * list and then hands over to the base class's accept. A refusal keeps the dialog open with the
 * focus on the name field. Both ways out first turn off the field's check on leave.
 */
#include "dialogs/RegalUmbenennenDialog.h"

#include "core/WorkRecord.h"
#include "platform/CharSet.h"
#include "platform/FieldEdit.h"
#include "platform/Windows1252.h"
#include "ui_REGAL_UMBENENNEN.h"
#include "widgets/MessageBox.h"

namespace katalox {

RegalUmbenennenDialog::RegalUmbenennenDialog(ShelfList& shelves,
                                             const SortedTextCollection& shelfNames,
                                             std::string shelfSelection, QWidget* parent)
    : RegalAbbauenDialog(shelfNames, std::move(shelfSelection), parent, OwnForm{}),
      m_ui(std::make_unique<Ui::RegalUmbenennenForm>()), m_shelves(shelves) {
    m_ui->setupUi(this);
    m_ui->edit4500->setCharSet(CharSet::shelfNameSet());
    connect(m_ui->button1, &QPushButton::clicked, this, &RegalUmbenennenDialog::accept);
    connect(m_ui->button2, &QPushButton::clicked, this, &RegalUmbenennenDialog::reject);
    // Must come after setupUi, because combo4501 only exists once the form is built.
    openWithList(m_ui->combo4501);
}

RegalUmbenennenDialog::~RegalUmbenennenDialog() = default;

void RegalUmbenennenDialog::refuse(const QString& text) {
    showMessage(this, text, QStringLiteral("ACHTUNG"), MessageIcon::Stop);
    m_ui->edit4500->setFocus();
}

void RegalUmbenennenDialog::accept() {
    m_newName = toWindows1252(m_ui->edit4500->text().left(29));
    // The name comes from the base class's selection. It is read before the checks so that the
    // first refusal message can quote it.
    const std::string oldName = selectedName();

    if (!hasLetterOrDigit(m_newName)) {
        refuse(QStringLiteral("Zum Umbenennen des Regales ") + fromWindows1252(oldName) +
               QStringLiteral(" fehlt noch ein neuer Regalname!"));
        return;
    }
    // Only the name is checked for clashes. The shelf keeps its code, so codes cannot clash.
    if (m_shelves.shelfNameExists(m_newName)) {
        refuse(QStringLiteral("Ein Regal mit dem Namen ") + fromWindows1252(m_newName) +
               QStringLiteral(" wurde bereits eingerichtet! Bitte ändern!"));
        return;
    }
    // The new name comes first and the current name second.
    m_shelves.renameShelf(m_newName, oldName);
    m_ui->edit4500->setCheckOnLeave(false);
    RegalAbbauenDialog::accept();
}

void RegalUmbenennenDialog::reject() {
    m_ui->edit4500->setCheckOnLeave(false);
    // Goes straight to QDialog::reject and bypasses RegalAbbauenDialog's reject.
    QDialog::reject();
}

} // namespace katalox
