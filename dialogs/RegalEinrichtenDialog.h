#pragma once

#include "core/ShelfList.h"
#include "core/SortedTextCollection.h"

#include <QDialog>

#include <memory>
#include <string>

class QLineEdit;
namespace Ui {
class RegalEinrichtenForm;
}

namespace katalox {

// REGAL_EINRICHTEN: creates a shelf with a name and a two-letter code. The
// shelf is inserted into the shelf list by the OK handling itself; the dialog
// then holds a fresh shelf-name list and its first name as the selection.
class RegalEinrichtenDialog : public QDialog {
    Q_OBJECT
public:
    RegalEinrichtenDialog(ShelfList& shelves, QWidget* parent);
    ~RegalEinrichtenDialog() override;

    const std::string& name() const { return m_name; }
    const std::string& code() const { return m_code; }
    // The shelf-name list made after the shelf was created (empty before).
    std::unique_ptr<SortedTextCollection> takeShelfNames() { return std::move(m_shelfNames); }
    const std::string& shelfSelection() const { return m_shelfSelection; }

    // Button 1: checks the input and creates the shelf; stays open on a refusal.
    void accept() override;
    // Button 2: closes without a change.
    void reject() override;

private:
    void refuse(const QString& text, QLineEdit* focus);
    void releaseFields();

    std::unique_ptr<Ui::RegalEinrichtenForm> m_ui;
    ShelfList& m_shelves;
    std::string m_name;
    std::string m_code;
    std::unique_ptr<SortedTextCollection> m_shelfNames;
    std::string m_shelfSelection;
    ShelfRecord m_shelf{};
};

} // namespace katalox
