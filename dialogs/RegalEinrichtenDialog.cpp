#include "dialogs/RegalEinrichtenDialog.h"

#include "core/Signatur.h"
#include "core/WorkRecord.h"
#include "platform/CharSet.h"
#include "platform/FieldEdit.h"
#include "platform/Windows1252.h"
#include "ui_REGAL_EINRICHTEN.h"
#include "widgets/MessageBox.h"

namespace katalox {

RegalEinrichtenDialog::RegalEinrichtenDialog(ShelfList& shelves, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::RegalEinrichtenForm>()), m_shelves(shelves) {
    m_ui->setupUi(this);
    m_ui->edit4001->setCharSet(CharSet::shelfNameSet());
    m_ui->edit4002->setPicture(QString::fromLatin1(kShelfCodePicture));
    connect(m_ui->button1, &QPushButton::clicked, this, &RegalEinrichtenDialog::accept);
    connect(m_ui->button2, &QPushButton::clicked, this, &RegalEinrichtenDialog::reject);
}

RegalEinrichtenDialog::~RegalEinrichtenDialog() = default;

// A closing dialog no longer checks its fields' input rules.
void RegalEinrichtenDialog::releaseFields() {
    m_ui->edit4001->setCheckOnLeave(false);
    m_ui->edit4002->setCheckOnLeave(false);
}

void RegalEinrichtenDialog::refuse(const QString& text, QLineEdit* focus) {
    showMessage(this, text, QStringLiteral("ACHTUNG"), MessageIcon::Stop);
    focus->setFocus();
}

void RegalEinrichtenDialog::accept() {
    m_name = toWindows1252(m_ui->edit4001->text().left(29));
    m_code = toWindows1252(m_ui->edit4002->text().left(2));

    if (!hasLetterOrDigit(m_name)) {
        refuse(QStringLiteral("Zum Einrichten eines Regales fehlt noch der Regalname!"),
               m_ui->edit4001);
        return;
    }
    // The picture lets only letters in upper case in: a code is short of one.
    if (!isShelfCode(m_code)) {
        refuse(QStringLiteral("Zum Einrichten eines Regales fehlt noch die Regalkurz- "
                              "bezeichnung bestehend aus zwei Buchstaben!"),
               m_ui->edit4002);
        return;
    }
    if (m_shelves.shelfExists(m_name, m_code)) {
        refuse(QStringLiteral("Ein Regal mit dem Namen ") + fromWindows1252(m_name) +
                   QStringLiteral(" und/oder der Kurzbezeichnung ") + fromWindows1252(m_code) +
                   QStringLiteral(" wurde bereits eingerichtet! Bitte ändern!"),
               m_ui->edit4002);
        return;
    }

    m_shelf = makeShelf(m_name, m_code, "0");
    // The status is not examined: the dialog runs only with a shelf list, and
    // the distinct two-character codes run out long before the list is full.
    static_cast<void>(m_shelves.insertShelf(m_shelf));
    m_shelfNames = std::make_unique<SortedTextCollection>();
    m_shelves.fillShelfNames(*m_shelfNames);
    m_shelfSelection = m_shelfNames->empty() ? std::string() : m_shelfNames->at(0);
    releaseFields();
    QDialog::accept();
}

void RegalEinrichtenDialog::reject() {
    releaseFields();
    QDialog::reject();
}

} // namespace katalox
