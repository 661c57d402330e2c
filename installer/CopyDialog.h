#pragma once

#include "installer/VersionInstall.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class QLabel;

namespace Ui {
class CopyDlgForm;
}

namespace katalox {
class PictureButton;
}

namespace katalox::installer {

class CopyProgressBar;

// COPYDLG "Kopieren": "Start" (199) installs every entry of the source folder
// into the target folder through the version service, showing the current
// file (100) and the progress bar (101); the stop button (200) asks whether
// to end. After the copy, or Yes to the stop question before it, the program
// is to end (programEnds).
class CopyDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxFiles = 512;
    // Paths take at most this many characters in the input dialogs.
    static constexpr int kPathLength = 78;

    CopyDialog(VersionService& service, QString sourcePath, QString targetPath,
               QWidget* parent = nullptr);
    ~CopyDialog() override;

    QString sourcePath() const { return m_sourcePath; }
    QString targetPath() const { return m_targetPath; }
    void setSourcePath(const QString& path) { m_sourcePath = path; }
    void setTargetPath(const QString& path) { m_targetPath = path; }

    const std::vector<std::string>& fileList() const { return m_files; }
    bool stopFlag() const { return m_stop; }
    bool busy() const { return m_busy; }
    bool programEnds() const { return m_programEnds; }

    // "Start".
    void copyFiles();
    // The stop button.
    void confirmStop();
    // The entries of the source folder ("." and ".." left out) in name order,
    // at most kMaxFiles.
    void collectSourceFiles();
    // Makes every missing folder of path; false (after its message, with the
    // current folder as before) when path is not absolute or a folder cannot
    // be made.
    bool createTargetPath(const QString& path);
    // One box per reported flag, in ascending order; each sets the stop flag.
    void reportInstallFlags(InstallFlags flags);

    QLabel* fileNameLabel() const;
    CopyProgressBar* progressBar() const;
    PictureButton* startButton() const;
    PictureButton* stopButton() const;

public slots:
    // Closing the dialog while files are copied asks the stop question.
    void reject() override;

private:
    void endProgram();

    std::unique_ptr<Ui::CopyDlgForm> m_ui;
    VersionService& m_service;
    QString m_sourcePath;
    QString m_targetPath;
    std::vector<std::string> m_files;
    bool m_stop = false;
    bool m_busy = false;
    bool m_programEnds = false;
};

} // namespace katalox::installer
