#include "GeheZuDialog.h"

#include "MessageBox.h"
#include "Windows1252.h"
#include "ui_GEHEZU.h"

namespace katalox {

GeheZuDialog::GeheZuDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::GeheZuForm>()) {
    m_ui->setupUi(this);
    connect(m_ui->button1, &QPushButton::clicked, this, &GeheZuDialog::accept);
    connect(m_ui->button2, &QPushButton::clicked, this, &GeheZuDialog::reject);
}

GeheZuDialog::~GeheZuDialog() = default;

void GeheZuDialog::accept() {
    m_signatur = toWindows1252(m_ui->edit3031->text().left(9));
    QDialog::accept();
}

void GeheZuDialog::reject() {
    m_signatur.clear();
    QDialog::reject();
}

} // namespace katalox
