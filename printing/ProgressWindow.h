#pragma once

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class AbortDlgForm;
}

namespace katalox {

// The progress window ABORTDLG of a print job: the report title, "wird
// gedruckt!", the percent figure and the cancel button. It holds the job's
// abort flag, clear when the window is made and set by the cancel button.
class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    // beep: the acknowledgement of the cancel button (empty: the system's beep).
    explicit ProgressWindow(std::function<void()> beep = {});
    ~ProgressWindow() override;

    void setTitle(const QString& title);
    void setPercent(unsigned percent);
    bool abortRequested() const { return m_abort; }

public slots:
    // The cancel button, and Escape: beep and raise the flag; the window stays.
    void cancelPrinting();
    void reject() override;

private:
    std::unique_ptr<Ui::AbortDlgForm> m_ui;
    std::function<void()> m_beep;
    bool m_abort = false;
};

} // namespace katalox
