/*
 * Builds one of two forms of the same shape, marked or all. It keeps pointers to the form's two
 * radio buttons, so accept works the same for both. Only the chosen form's Ui object is created;
 * the other pointer stays empty.
 */
#include "dialogs/MarkedOrAllDialog.h"

#include "ui_LISTEN_REGAL_WAHL.h"
#include "ui_SUCH_DRUCK_WAHL.h"

namespace katalox {

MarkedOrAllDialog::MarkedOrAllDialog(Form form, QWidget* parent) : QDialog(parent) {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    if (form == Form::SuchDruckWahl) {
        m_suchForm = std::make_unique<Ui::SuchDruckWahlForm>();
        m_suchForm->setupUi(this);
        m_marked = m_suchForm->radio20420;
        m_all = m_suchForm->radio20421;
        ok = m_suchForm->button1;
        cancel = m_suchForm->button2;
    } else {
        m_listenForm = std::make_unique<Ui::ListenRegalWahlForm>();
        m_listenForm->setupUi(this);
        m_marked = m_listenForm->radio10570;
        m_all = m_listenForm->radio10580;
        ok = m_listenForm->button1;
        cancel = m_listenForm->button2;
    }
    m_marked->setChecked(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

MarkedOrAllDialog::~MarkedOrAllDialog() = default;

void MarkedOrAllDialog::accept() {
    // All is tested first; if neither button is checked, the choice stays Nothing, as after
    // Cancel.
    if (m_all->isChecked())
        m_choice = Choice::All;
    else if (m_marked->isChecked())
        m_choice = Choice::Marked;
    QDialog::accept();
}

} // namespace katalox
