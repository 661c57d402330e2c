/*
 * Searches the catalogue with copied criteria and lists one result line per found work. The caller
 * must call search() before showing the dialog; when it returns false, the result is already set
 * to rejected. Row i of the list box matches position i of the result's werkpositionen. workOfLine
 * reads a fresh record from that position, which Ansicht or a double click opens in
 * SuchAnsichtDialog. Drucken asks whether to print the marked work or all works, then prints the
 * selected line's work or every found position.
 */
#include "dialogs/SuchErgebnisDialog.h"

#include "core/Search.h"
#include "dialogs/MarkedOrAllDialog.h"
#include "dialogs/SuchAnsichtDialog.h"
#include "platform/PictureFaces.h"
#include "platform/TextListBox.h"
#include "platform/WaitCursor.h"
#include "printing/WorkReports.h"
#include "ui_SUCH_ERGEBNIS.h"
#include "widgets/MessageBox.h"
#include "widgets/ModalDialog.h"

namespace katalox {

namespace {
// The list box scrolls this far to the side.
constexpr int kHorizontalExtent = 1300;
} // namespace

SuchErgebnisDialog::SuchErgebnisDialog(const Suchattribute& criteria, const Library& library,
                                       const PrintContext& context, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::SuchErgebnisForm>()), m_criteria(criteria),
      m_library(library), m_context(context) {
    m_ui->setupUi(this);
    // Set on the dialog's own copy, so the caller's context keeps its owner.
    m_context.owner = this;
    m_ui->list20450->setHorizontalExtent(kHorizontalExtent);
    connect(m_ui->list20450, &TextListBox::lineDoubleClicked, this,
            &SuchErgebnisDialog::showWorkOfLine);
    giveNumberedFaces(*m_ui->button301);
    giveNumberedFaces(*m_ui->button201);
    connect(m_ui->button301, &QAbstractButton::clicked, this, &SuchErgebnisDialog::ansicht);
    connect(m_ui->button201, &QAbstractButton::clicked, this, &SuchErgebnisDialog::drucken);
    connect(m_ui->button1, &QPushButton::clicked, this, &QDialog::accept);
}

SuchErgebnisDialog::~SuchErgebnisDialog() = default;

bool SuchErgebnisDialog::search() {
    // Cleared first, so a repeated search replaces the earlier lines instead of adding to them.
    m_result.clear();
    {
        // The block scope ends the wait cursor before any message box appears.
        const WaitCursor wait;
        searchCatalogue(m_library, m_criteria, m_result);
    }
    if (m_result.empty()) {
        // The parent widget owns the message, because this dialog has not been shown yet.
        showMessage(parentWidget(),
                    QStringLiteral("Die Suche wurde erfolglos beendet! Kein Werk mit den "
                                   "gewünschten Suchattributen vorhanden!"),
                    QStringLiteral("Suche"), MessageIcon::Stop, MessageButtons::Ok);
        setResult(QDialog::Rejected);
        return false;
    }
    // Lines are fetched through the lambda from m_result, which lives as long as the dialog.
    m_ui->list20450->setLines(m_result.count(), [this](int i) { return m_result.line(i); });
    m_ui->list20450->setCurrentRow(0);
    return true;
}

int SuchErgebnisDialog::selectedLine() const {
    const int row = m_ui->list20450->currentRow();
    // With no current row it falls back to the first line. That line exists whenever search()
    // returned true.
    return row >= 0 ? row : 0;
}

WorkRecord SuchErgebnisDialog::workOfLine(int row) const {
    WorkRecord work{};
    work.clear();
    // The row is not range-checked here. showWorkOfLine checks it, and selectedLine gives only the
    // current row or 0.
    m_library.catalogue.readWorkAt(m_result.werkpositionen()[static_cast<std::size_t>(row)], work);
    return work;
}

void SuchErgebnisDialog::showWorkOfLine(int row) {
    // Rows outside the result, such as -1 from a double click on empty space, are ignored.
    if (row < 0 || row >= m_result.count())
        return;
    SuchAnsichtDialog view(workOfLine(row), m_library.shelves, this);
    runModal(view);
}

void SuchErgebnisDialog::ansicht() {
    showWorkOfLine(selectedLine());
}

void SuchErgebnisDialog::drucken() {
    MarkedOrAllDialog choice(MarkedOrAllDialog::Form::SuchDruckWahl, this);
    runModal(choice);
    switch (choice.choice()) {
    case MarkedOrAllDialog::Choice::Marked:
        printWorkReport(m_context, workOfLine(selectedLine()), m_library.shelves, kTitleMarkedWork);
        break;
    case MarkedOrAllDialog::Choice::All:
        // Every found position is printed, in result order, not only the marked one.
        printFoundWorksReport(m_context, m_library, m_result.werkpositionen());
        break;
    // A cancelled choice prints nothing and leaves the dialog open.
    case MarkedOrAllDialog::Choice::Nothing:
        break;
    }
}

} // namespace katalox
