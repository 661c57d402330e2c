/*
 * Gathers search criteria into a Suchattribute record. The constructor caps each edit at its
 * criterion's limit, restricts the character sets, and fills the shelf combo box with nothing
 * selected. accept copies each field into the record, cut to its limit and converted to
 * Windows-1252, and trims blanks from all but the shelf name. It keeps the dialog open if any of
 * seven edits breaks its rule. m_okPressed is set at the start of accept and cleared only by
 * reject.
 */
#include "dialogs/SuchWahlDialog.h"

#include "core/Signatur.h"
#include "core/WorkRecord.h"
#include "platform/CharSet.h"
#include "platform/FieldEdit.h"
#include "platform/SortedComboBox.h"
#include "platform/Windows1252.h"
#include "ui_SUCH_WAHL.h"

namespace katalox {

namespace {

int limitOf(Criterion c) {
    return static_cast<int>(criterionLimit(c));
}

// The array size N is deduced from the record field. The text is cut to the criterion's limit
// before setCriterion stores it.
template <std::size_t N> void readEdit(char (&field)[N], const FieldEdit& edit, Criterion c) {
    setCriterion(field, toWindows1252(edit.text().left(limitOf(c))));
}

template <std::size_t N> void trimCriterion(char (&field)[N]) {
    // Passes one less than the array size: a char[31] field is trimmed over 30 characters.
    trimField(field, static_cast<int>(N) - 1);
}

} // namespace

SuchWahlDialog::SuchWahlDialog(const SortedTextCollection& shelfNames, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::SuchWahlForm>()), m_shelfNames(shelfNames) {
    m_ui->setupUi(this);
    const std::pair<FieldEdit*, Criterion> limits[] = {
        {m_ui->edit2041, Criterion::Autor1},      {m_ui->edit2042, Criterion::Autor2},
        {m_ui->edit2043, Criterion::Titelwort},   {m_ui->edit2044, Criterion::Schlagwort1},
        {m_ui->edit2045, Criterion::Schlagwort2}, {m_ui->edit2046, Criterion::Jahr},
        {m_ui->edit2047, Criterion::Herausgeber}, {m_ui->edit2048, Criterion::Signatur},
    };
    // With the maximum length equal to the limit, typing stops where readEdit would cut.
    for (const auto& [edit, criterion] : limits)
        edit->setMaxLength(limitOf(criterion));
    // Titelwort (2043) gets no character set, and the call number (2048) uses a picture instead.
    for (FieldEdit* edit :
         {m_ui->edit2041, m_ui->edit2042, m_ui->edit2044, m_ui->edit2045, m_ui->edit2047})
        edit->setCharSet(CharSet::letterSet());
    m_ui->edit2046->setCharSet(CharSet::digitSet());
    m_ui->edit2048->setPicture(QString::fromLatin1(kSignaturPicture));

    // The criteria start empty every time, the shelf choice too.
    m_criteria.clear();
    m_shelfSelection.clear();
    QStringList names;
    for (const std::string& name : m_shelfNames)
        names << fromWindows1252(name);
    fillSortedComboBox(*m_ui->combo2049, names, QString());
    // Leaves the shelf unchosen. accept reads index -1 as no shelf criterion.
    m_ui->combo2049->setCurrentIndex(-1);

    connect(m_ui->button1, &QPushButton::clicked, this, &SuchWahlDialog::accept);
    connect(m_ui->button2, &QPushButton::clicked, this, &SuchWahlDialog::reject);
}

SuchWahlDialog::~SuchWahlDialog() = default;

void SuchWahlDialog::accept() {
    // Set before the checks, so it stays true when a field refuses and the dialog stays open. Only
    // reject resets it.
    m_okPressed = true;
    readEdit(m_criteria.Autor1, *m_ui->edit2041, Criterion::Autor1);
    readEdit(m_criteria.Autor2, *m_ui->edit2042, Criterion::Autor2);
    readEdit(m_criteria.Titelwort, *m_ui->edit2043, Criterion::Titelwort);
    readEdit(m_criteria.Jahr, *m_ui->edit2046, Criterion::Jahr);
    readEdit(m_criteria.Schlagwort1, *m_ui->edit2044, Criterion::Schlagwort1);
    readEdit(m_criteria.Schlagwort2, *m_ui->edit2045, Criterion::Schlagwort2);
    readEdit(m_criteria.Herausgeber, *m_ui->edit2047, Criterion::Herausgeber);
    readEdit(m_criteria.Signatur, *m_ui->edit2048, Criterion::Signatur);
    // An empty or incomplete call number is searched as it is.
    m_ui->edit2048->setCheckOnLeave(false);
    // The index, not the text, decides whether a shelf was chosen. The name is cut to the Regal
    // limit.
    m_shelfSelection =
        m_ui->combo2049->currentIndex() < 0
            ? std::string()
            : toWindows1252(m_ui->combo2049->currentText().left(limitOf(Criterion::Regal)));
    // The shelf name is stored as chosen and is not trimmed like the other criteria.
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
        // The call-number field is not in this list, so its picture never keeps the dialog open.
        // The record is already overwritten at this point, and the next OK reads every field
        // again.
        if (!edit->checkRule())
            return;
    }
    // Turned off only after every rule holds, so leaving a field while the dialog closes raises no
    // check.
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
