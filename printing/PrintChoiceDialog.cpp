/*
 * Offers print choices for one work and prints the checked ones when OK is pressed. The plain and
 * the extended dialog load different forms, but both are reached by object name: radio buttons
 * 1041 to 1043, 1044 in the extended form, and buttons 1 and 2. accept prints in a fixed order,
 * then calls printFurther, which the extended dialog uses for the labels of the new Signaturen,
 * and closes last.
 */
#include "printing/PrintChoiceDialog.h"

#include "printing/SignaturLabels.h"
#include "printing/WorkReports.h"

#include "ui_DRUCKERW_WAHL.h"
#include "ui_DRUCK_WAHL.h"

#include <QPushButton>
#include <QRadioButton>

namespace katalox {

PrintChoiceDialog::PrintChoiceDialog(const WorkRecord& work, const Library& library,
                                     const PrintContext& context, QWidget* parent)
    : PrintChoiceDialog(work, library, context, parent, false) {}

PrintChoiceDialog::PrintChoiceDialog(const WorkRecord& work, const Library& library,
                                     const PrintContext& context, QWidget* parent, bool extended)
    : QDialog(parent), m_work(work), m_library(library), m_context(context) {
    // Exactly one of the two forms is set up; the other pointer stays empty.
    if (extended) {
        m_extendedForm = std::make_unique<Ui::DruckErwWahlForm>();
        m_extendedForm->setupUi(this);
    } else {
        m_form = std::make_unique<Ui::DruckWahlForm>();
        m_form->setupUi(this);
    }
    // Fixed at the size the form gave.
    setFixedSize(size());
    // The work report is the choice checked on opening.
    findChild<QRadioButton*>(QStringLiteral("1041"))->setChecked(true);
    connectButtons();
}

PrintChoiceDialog::~PrintChoiceDialog() = default;

void PrintChoiceDialog::connectButtons() {
    connect(findChild<QPushButton*>(QStringLiteral("1")), &QPushButton::clicked, this,
            &QDialog::accept);
    connect(findChild<QPushButton*>(QStringLiteral("2")), &QPushButton::clicked, this,
            &QDialog::reject);
}

bool PrintChoiceDialog::isChosen(const char* number) const {
    // A number missing from the form counts as not chosen.
    const auto* radio = findChild<QRadioButton*>(QLatin1String(number));
    return radio && radio->isChecked();
}

void PrintChoiceDialog::accept() {
    // Checked in this order: 1041 work report, 1042 label, 1043 library report.
    if (isChosen("1041"))
        printWorkReport(m_context, m_work, m_library.shelves, kTitleCurrentWork);
    if (isChosen("1042"))
        printSignaturLabel(m_context, m_work);
    if (isChosen("1043"))
        printLibraryReport(m_context, m_library);
    // Runs before the dialog closes, after the common choices have printed.
    printFurther();
    QDialog::accept();
}

ExtendedPrintChoiceDialog::ExtendedPrintChoiceDialog(const WorkRecord& work, const Library& library,
                                                     const SortedTextCollection& newSignaturen,
                                                     const PrintContext& context, QWidget* parent)
    : PrintChoiceDialog(work, library, context, parent, true), m_newSignaturen(newSignaturen) {}

void ExtendedPrintChoiceDialog::printFurther() {
    // The request and its outcome stay in members after the dialog closes; the outcome is set only
    // when labels were requested.
    m_labelsRequested = isChosen("1044");
    if (m_labelsRequested)
        m_labelsOutcome = printNewSignaturLabels(printContext(), m_newSignaturen);
}

} // namespace katalox
