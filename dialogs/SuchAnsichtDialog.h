#pragma once

#include "core/ShelfList.h"
#include "core/WorkRecord.h"

#include <QDialog>

#include <memory>

namespace Ui {
class SuchAnsichtForm;
}

namespace katalox {

// SUCH_ANSICHT: every field of one found work, read-only, and the name of its
// shelf ("hallo" when no shelf has the code of its call number).
class SuchAnsichtDialog : public QDialog {
    Q_OBJECT
public:
    // work is copied.
    SuchAnsichtDialog(const WorkRecord& work, const ShelfList& shelves, QWidget* parent);
    ~SuchAnsichtDialog() override;

    const WorkRecord& work() const { return m_work; }

private:
    std::unique_ptr<Ui::SuchAnsichtForm> m_ui;
    const WorkRecord m_work;
};

} // namespace katalox
