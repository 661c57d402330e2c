#pragma once

#include "core/ShelfList.h"
#include "dialogs/RegalAbbauenDialog.h"

namespace Ui {
class RegalUmbenennenForm;
}

namespace katalox {

// REGAL_UMBENENNEN: gives a shelf a new name. The rename happens in the OK
// handling; the shelf keeps its code and last number, so no call number changes.
class RegalUmbenennenDialog : public RegalAbbauenDialog {
    Q_OBJECT
public:
    RegalUmbenennenDialog(ShelfList& shelves, const SortedTextCollection& shelfNames,
                          std::string shelfSelection, QWidget* parent);
    ~RegalUmbenennenDialog() override;

    const std::string& newName() const { return m_newName; }

    void accept() override;
    void reject() override;

private:
    void refuse(const QString& text);

    std::unique_ptr<Ui::RegalUmbenennenForm> m_ui;
    ShelfList& m_shelves;
    std::string m_newName;
};

} // namespace katalox
