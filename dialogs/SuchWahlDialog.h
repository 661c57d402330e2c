#pragma once

#include "core/SortedTextCollection.h"
#include "core/Suchattribute.h"

#include <QDialog>

#include <memory>
#include <string>

namespace Ui {
class SuchWahlForm;
}

namespace katalox {

class FieldEdit;

// SUCH_WAHL: the nine search attributes. OK reads them into a Suchattribute
// record (trimmed of blanks, all but the shelf name); an empty or incomplete
// call number never keeps the dialog open.
class SuchWahlDialog : public QDialog {
    Q_OBJECT
public:
    // shelfNames fills the shelf drop-down; nothing is selected at first.
    SuchWahlDialog(const SortedTextCollection& shelfNames, QWidget* parent);
    ~SuchWahlDialog() override;

    // OK was pressed and the dialog closed with it: the criteria are filled.
    bool okPressed() const { return m_okPressed; }
    const Suchattribute& criteria() const { return m_criteria; }

    void accept() override;
    void reject() override;

private:
    std::unique_ptr<Ui::SuchWahlForm> m_ui;
    const SortedTextCollection& m_shelfNames;
    std::string m_shelfSelection;
    Suchattribute m_criteria{};
    bool m_okPressed = false;
};

} // namespace katalox
