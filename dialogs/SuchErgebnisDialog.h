#pragma once

#include "core/Library.h"
#include "core/Suchattribute.h"
#include "core/Suchergebnis.h"
#include "core/WorkRecord.h"
#include "printing/PrintJob.h"

#include <QDialog>

#include <memory>

namespace Ui {
class SuchErgebnisForm;
}

namespace katalox {

// SUCH_ERGEBNIS: runs the search and lists the found works, one short line
// each ("Kurzinformation"). "Ansicht" (or a double click) shows the work of
// the selected line; "Drucken" prints it or all found works. Stays open after
// both.
class SuchErgebnisDialog : public QDialog {
    Q_OBJECT
public:
    // The criteria are copied. context.openPrinter may stand in for the default
    // printer (tests); the printouts' owner is this dialog.
    SuchErgebnisDialog(const Suchattribute& criteria, const Library& library,
                       const PrintContext& context, QWidget* parent);
    ~SuchErgebnisDialog() override;

    // Searches under the wait cursor and lists the lines, the first selected.
    // Without a result it shows "Die Suche wurde erfolglos beendet! ..." and
    // returns false: the dialog is then not to be shown.
    bool search();
    const Suchergebnis& result() const { return m_result; }

    // The work behind a line of the result.
    WorkRecord workOfLine(int row) const;
    // "Ansicht" for a line: SUCH_ANSICHT with its work.
    void showWorkOfLine(int row);
    // "Ansicht" (301): the selected line.
    void ansicht();
    // "Drucken" (201): SUCH_DRUCK_WAHL, then the printout chosen.
    void drucken();

private:
    int selectedLine() const;

    std::unique_ptr<Ui::SuchErgebnisForm> m_ui;
    const Suchattribute m_criteria;
    const Library& m_library;
    PrintContext m_context;
    Suchergebnis m_result;
};

} // namespace katalox
