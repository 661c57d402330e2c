/*
 * Runs the GEHEZU dialog: OK stores the field's text converted to Windows-1252 and Cancel clears
 * it. Both turn off the field's check-on-leave before the dialog closes.
 */
#include "dialogs/GeheZuDialog.h"

#include "core/Signatur.h"
#include "platform/FieldEdit.h"
#include "platform/Windows1252.h"
#include "ui_GEHEZU.h"

namespace katalox {

GeheZuDialog::GeheZuDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::GeheZuForm>()) {
    m_ui->setupUi(this);
    m_ui->edit3031->setPicture(QString::fromLatin1(kSignaturPicture));
    connect(m_ui->button1, &QPushButton::clicked, this, &GeheZuDialog::accept);
    connect(m_ui->button2, &QPushButton::clicked, this, &GeheZuDialog::reject);
}

GeheZuDialog::~GeheZuDialog() = default;

void GeheZuDialog::accept() {
    // At most the first 9 characters are kept.
    m_signatur = toWindows1252(m_ui->edit3031->text().left(9));
    // An incomplete call number is accepted: the picture is not checked again.
    m_ui->edit3031->setCheckOnLeave(false);
    QDialog::accept();
}

void GeheZuDialog::reject() {
    m_ui->edit3031->setCheckOnLeave(false);
    m_signatur.clear();
    QDialog::reject();
}

} // namespace katalox
