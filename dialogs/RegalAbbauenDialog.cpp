/*
 * Shows the shelf names in a sorted combo box and records the selected name on OK. The public
 * constructor delegates to the protected one, which only stores the names and the selection, then
 * builds its own form and calls openWithList. Derived dialogs call the protected constructor and
 * pass their own combo box. openWithList must run before selectedName, which reads through m_list.
 */
#include "dialogs/RegalAbbauenDialog.h"

#include "core/FieldWidths.h"
#include "platform/SortedComboBox.h"
#include "platform/Windows1252.h"
#include "ui_REGAL_ABBAUEN.h"

namespace katalox {

RegalAbbauenDialog::RegalAbbauenDialog(const SortedTextCollection& shelfNames,
                                       std::string shelfSelection, QWidget* parent)
    : RegalAbbauenDialog(shelfNames, std::move(shelfSelection), parent, OwnForm{}) {
    m_ui = std::make_unique<Ui::RegalAbbauenForm>();
    m_ui->setupUi(this);
    connect(m_ui->button1, &QPushButton::clicked, this, &RegalAbbauenDialog::accept);
    connect(m_ui->button2, &QPushButton::clicked, this, &RegalAbbauenDialog::reject);
    openWithList(m_ui->combo4501);
}

RegalAbbauenDialog::RegalAbbauenDialog(const SortedTextCollection& shelfNames,
                                       std::string shelfSelection, QWidget* parent, OwnForm)
    : QDialog(parent), m_shelfNames(shelfNames), m_shelfSelection(std::move(shelfSelection)) {}

RegalAbbauenDialog::~RegalAbbauenDialog() = default;

void RegalAbbauenDialog::openWithList(QComboBox* list) {
    m_list = list;
    // The selection passed in is replaced by the first name, or by an empty text when there are no
    // shelves.
    m_shelfSelection = m_shelfNames.empty() ? std::string() : m_shelfNames.at(0);
    QStringList items;
    for (const std::string& name : m_shelfNames)
        items << fromWindows1252(name);
    fillSortedComboBox(*list, items, fromWindows1252(m_shelfSelection));
}

std::string RegalAbbauenDialog::selectedName() const {
    // The text is converted to Windows-1252 before it is cut, so the limit counts single-byte
    // characters.
    return toWindows1252(m_list->currentText()).substr(0, mostCharacters(ShelfField::Name));
}

void RegalAbbauenDialog::accept() {
    m_chosenName = selectedName();
    QDialog::accept();
}

} // namespace katalox
