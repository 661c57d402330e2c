#include "dialogs/SuchWahlDialog.h"

#include "core/WorkRecord.h"
#include "platform/CharSet.h"
#include "platform/FieldEdit.h"
#include "platform/SortedComboBox.h"
#include "platform/Windows1252.h"
#include "ui_SUCH_WAHL.h"

namespace katalox {

namespace {

static_assert(sizeof(Suchattribute::Autor1) >= SuchWahlDialog::kNameLimit + 1);
static_assert(sizeof(Suchattribute::Jahr) >= SuchWahlDialog::kJahrLimit + 1);
static_assert(sizeof(Suchattribute::Signatur) >= SuchWahlDialog::kSignaturLimit + 1);
static_assert(sizeof(Suchattribute::Regal) >= SuchWahlDialog::kRegalLimit + 1);

template <std::size_t N> void readEdit(char (&field)[N], const FieldEdit& edit, int limit) {
    setCriterion(field, toWindows1252(edit.text().left(limit)));
}

template <std::size_t N> void trimCriterion(char (&field)[N]) {
    trimField(field, static_cast<int>(N) - 1);
}

} // namespace

SuchWahlDialog::SuchWahlDialog(const SortedTextCollection& shelfNames, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::SuchWahlForm>()), m_shelfNames(shelfNames) {
    m_ui->setupUi(this);
    for (FieldEdit* edit : {m_ui->edit2041, m_ui->edit2042, m_ui->edit2044, m_ui->edit2045,
                            m_ui->edit2047}) {
        edit->setCharSet(CharSet::letterSet());
        edit->setMaxLength(kNameLimit);
    }
    m_ui->edit2043->setMaxLength(kNameLimit);
    m_ui->edit2046->setCharSet(CharSet::digitSet());
    m_ui->edit2046->setMaxLength(kJahrLimit);
    m_ui->edit2048->setPicture(QStringLiteral("&&-####"));
    m_ui->edit2048->setMaxLength(kSignaturLimit);

    // The criteria start empty every time, the shelf choice too.
    m_criteria.clear();
    m_shelfSelection.clear();
    QStringList names;
    for (const std::string& name : m_shelfNames)
        names << fromWindows1252(name);
    fillSortedComboBox(*m_ui->combo2049, names, QString());
    m_ui->combo2049->setCurrentIndex(-1);

    connect(m_ui->button1, &QPushButton::clicked, this, &SuchWahlDialog::accept);
    connect(m_ui->button2, &QPushButton::clicked, this, &SuchWahlDialog::reject);
}

SuchWahlDialog::~SuchWahlDialog() = default;

void SuchWahlDialog::accept() {
    m_okPressed = true;
    readEdit(m_criteria.Autor1, *m_ui->edit2041, kNameLimit);
    readEdit(m_criteria.Autor2, *m_ui->edit2042, kNameLimit);
    readEdit(m_criteria.Titelwort, *m_ui->edit2043, kNameLimit);
    readEdit(m_criteria.Jahr, *m_ui->edit2046, kJahrLimit);
    readEdit(m_criteria.Schlagwort1, *m_ui->edit2044, kNameLimit);
    readEdit(m_criteria.Schlagwort2, *m_ui->edit2045, kNameLimit);
    readEdit(m_criteria.Herausgeber, *m_ui->edit2047, kNameLimit);
    readEdit(m_criteria.Signatur, *m_ui->edit2048, kSignaturLimit);
    // An empty or incomplete call number is searched as it is.
    m_ui->edit2048->setCheckOnLeave(false);
    m_shelfSelection = m_ui->combo2049->currentIndex() < 0
                           ? std::string()
                           : toWindows1252(m_ui->combo2049->currentText().left(kRegalLimit));
    setCriterion(m_criteria.Regal, m_shelfSelection);
    trimCriterion(m_criteria.Autor1);
    trimCriterion(m_criteria.Autor2);
    trimCriterion(m_criteria.Titelwort);
    trimCriterion(m_criteria.Schlagwort1);
    trimCriterion(m_criteria.Schlagwort2);
    trimCriterion(m_criteria.Jahr);
    trimCriterion(m_criteria.Herausgeber);
    trimCriterion(m_criteria.Signatur);

    // A field holding a character outside its set (only pasting could bring
    // one in) keeps the dialog open.
    for (FieldEdit* edit : {m_ui->edit2041, m_ui->edit2042, m_ui->edit2043, m_ui->edit2044,
                            m_ui->edit2045, m_ui->edit2046, m_ui->edit2047}) {
        if (!edit->checkRule())
            return;
    }
    for (FieldEdit* edit : findChildren<FieldEdit*>())
        edit->setCheckOnLeave(false);
    QDialog::accept();
}

void SuchWahlDialog::reject() {
    // Cancel never searches, also after an OK that a field refused.
    m_okPressed = false;
    for (FieldEdit* edit : findChildren<FieldEdit*>())
        edit->setCheckOnLeave(false);
    QDialog::reject();
}

} // namespace katalox
