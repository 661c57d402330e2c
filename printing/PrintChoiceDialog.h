#pragma once

#include "printing/PrintJob.h"

#include "core/Library.h"
#include "core/SortedTextCollection.h"
#include "core/WorkRecord.h"

#include <QDialog>

#include <memory>

namespace Ui {
class DruckWahlForm;
class DruckErwWahlForm;
} // namespace Ui

namespace katalox {

// DRUCK_WAHL: what to print from the main window: the current work (selected
// whenever the dialog opens), the whole library or the current work's label.
// OK prints the choice while the dialog is still shown, then closes it.
class PrintChoiceDialog : public QDialog {
    Q_OBJECT
public:
    // work is copied now; the printouts use that copy.
    PrintChoiceDialog(const WorkRecord& work, const Library& library, const PrintContext& context,
                      QWidget* parent);
    ~PrintChoiceDialog() override;

    void accept() override;

protected:
    // The form with the fourth choice, for the extended dialog.
    PrintChoiceDialog(const WorkRecord& work, const Library& library, const PrintContext& context,
                      QWidget* parent, bool extended);
    bool isChosen(const char* number) const;
    const PrintContext& printContext() const { return m_context; }
    // The printouts after the first three choices.
    virtual void printFurther() {}

private:
    void connectButtons();

    std::unique_ptr<Ui::DruckWahlForm> m_form;
    std::unique_ptr<Ui::DruckErwWahlForm> m_extendedForm;
    const WorkRecord m_work;
    const Library& m_library;
    PrintContext m_context;
};

// DRUCKERW_WAHL: the same, with the labels of the new call numbers as the
// fourth choice.
class ExtendedPrintChoiceDialog : public PrintChoiceDialog {
    Q_OBJECT
public:
    ExtendedPrintChoiceDialog(const WorkRecord& work, const Library& library,
                              const SortedTextCollection& newSignaturen,
                              const PrintContext& context, QWidget* parent);

    // The user confirmed "Neue eingefügte Werk-Signaturen".
    bool labelsRequested() const { return m_labelsRequested; }
    // How that label printout ended (NothingToPrint when there was none).
    PrintOutcome labelsOutcome() const { return m_labelsOutcome; }

protected:
    void printFurther() override;

private:
    const SortedTextCollection& m_newSignaturen;
    bool m_labelsRequested = false;
    PrintOutcome m_labelsOutcome = PrintOutcome::NothingToPrint;
};

} // namespace katalox
