/*
 * Builds the print job's progress window from its form at a fixed size and turns both the cancel
 * button and Escape into one abort flag. Both paths run cancelPrinting, which beeps (the given
 * acknowledgement, or the system beep when none was given) and sets the flag without closing the
 * window; the job reads the flag through abortRequested.
 */
#include "printing/ProgressWindow.h"

#include "ui_ABORTDLG.h"

#include "platform/AppSetup.h"
#include "widgets/ModalDialog.h"

#include <QApplication>

namespace katalox {

ProgressWindow::ProgressWindow(std::function<void()> beep)
    : m_ui(std::make_unique<Ui::AbortDlgForm>()), m_beep(std::move(beep)) {
    m_ui->setupUi(this);
    setFixedSize(size());
    keepCatalogueLook(*this);
    giveStandardFaces(*this);
    connect(m_ui->button2, &QPushButton::clicked, this, &ProgressWindow::cancelPrinting);
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::setTitle(const QString& title) {
    m_ui->label110->setText(title);
    m_ui->label110->setAccessibleName(title);
}

// The accessible name is kept equal to the shown figure, as it is for the title.
void ProgressWindow::setPercent(unsigned percent) {
    const QString figure = QString::number(percent);
    m_ui->label120->setText(figure);
    m_ui->label120->setAccessibleName(figure);
}

void ProgressWindow::cancelPrinting() {
    if (m_beep)
        m_beep();
    else
        QApplication::beep();
    m_abort = true;
}

// QDialog would close on Escape; here the window stays up until the job destroys it.
void ProgressWindow::reject() {
    cancelPrinting();
}

} // namespace katalox
