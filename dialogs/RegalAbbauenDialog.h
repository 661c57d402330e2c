#pragma once

#include "core/SortedTextCollection.h"

#include <QDialog>

#include <memory>
#include <string>

class QComboBox;
namespace Ui {
class RegalAbbauenForm;
}

namespace katalox {

// REGAL_ABBAUEN: lets the user choose the shelf to remove. The removal itself
// and its check happen in the main window after the dialog has closed.
class RegalAbbauenDialog : public QDialog {
    Q_OBJECT
public:
    // shelfNames is the main window's list (referenced, not copied); the
    // selection is copied.
    RegalAbbauenDialog(const SortedTextCollection& shelfNames, std::string shelfSelection,
                       QWidget* parent);
    ~RegalAbbauenDialog() override;

    const std::string& chosenName() const { return m_chosenName; }

    void accept() override;

protected:
    // For derived dialogs that build their own form around the list 4501.
    struct OwnForm {};
    RegalAbbauenDialog(const SortedTextCollection& shelfNames, std::string shelfSelection,
                       QWidget* parent, OwnForm);
    // Opening: the first shelf name becomes the selection and the list 4501
    // shows all names with it selected.
    void openWithList(QComboBox* list);
    QComboBox* shelfListBox() const { return m_list; }
    // Reads the selected entry of 4501, up to 30 characters.
    std::string selectedName() const;

private:
    std::unique_ptr<Ui::RegalAbbauenForm> m_ui;
    const SortedTextCollection& m_shelfNames;
    std::string m_shelfSelection;
    std::string m_chosenName;
    QComboBox* m_list = nullptr;
};

} // namespace katalox
