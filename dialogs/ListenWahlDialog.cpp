/*
 * Lets the user pick one of the six index lists to build. The caller reads the chosen kind, and
 * whether the dialog was cancelled, after it closes.
 */
#include "dialogs/ListenWahlDialog.h"

#include "ui_LISTEN_WAHL.h"

namespace katalox {

ListenWahlDialog::ListenWahlDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ListenWahlForm>()) {
    m_ui->setupUi(this);
    m_ui->radio1051->setChecked(true);
    connect(m_ui->button1, &QPushButton::clicked, this, &ListenWahlDialog::accept);
    connect(m_ui->button2, &QPushButton::clicked, this, &ListenWahlDialog::reject);
}

ListenWahlDialog::~ListenWahlDialog() = default;

void ListenWahlDialog::accept() {
    // 1051 gives Autoren (0), ..., 1056 gives Regale (5).
    const QRadioButton* const kinds[] = {m_ui->radio1051, m_ui->radio1052, m_ui->radio1053,
                                         m_ui->radio1054, m_ui->radio1055, m_ui->radio1056};
    // All six buttons are scanned and the last checked one wins; if none is checked, the kind
    // keeps its previous value, Autoren at first.
    for (int k = 0; k < 6; ++k) {
        if (kinds[k]->isChecked())
            m_listenart = static_cast<Listenart>(k);
    }
    // Set on every accept, as reject sets it, so a dialog run again reports its latest outcome.
    m_cancelled = false;
    QDialog::accept();
}

void ListenWahlDialog::reject() {
    m_cancelled = true;
    QDialog::reject();
}

} // namespace katalox
