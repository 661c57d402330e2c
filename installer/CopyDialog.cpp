/*
 * Runs the installer's copy step. copyFiles lists the source folder, makes the target path, then
 * asks the version service where each file goes and installs it, updating the file label and
 * progress bar after each one. m_busy marks the copy: a second Start click returns at once, and
 * closing the dialog asks the stop question instead. m_stop, set by Yes to that question or by any
 * reported install flag, ends the loop before the next file. After the loop a message box shows
 * the outcome and endProgram accepts the dialog with m_programEnds set.
 */
#include "installer/CopyDialog.h"

#include "installer/CopyProgressBar.h"
#include "installer/Pictures.h"
#include "ui_COPYDLG.h"
#include "widgets/MessageBox.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace katalox::installer {
namespace {

// QFile::encodeName gives the bytes the local file system expects, so the POSIX calls below see
// the same name Qt would use.
std::string localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The hourglass while it lives.
class WaitCursor {
public:
    // Qt stacks override cursors, so each set here is paired with exactly one restore in the
    // destructor, including on copyFiles' early return.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// stat follows symbolic links, so a link to a folder counts as a folder; a failing stat gives
// false.
bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

CopyDialog::CopyDialog(VersionService& service, QString sourcePath, QString targetPath,
                       QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CopyDlgForm>()), m_service(service),
      m_sourcePath(std::move(sourcePath)), m_targetPath(std::move(targetPath)) {
    m_ui->setupUi(this);
    setFixedSize(size());
    if (parent != nullptr)
        move(parent->mapToGlobal(QPoint(160, 126)));
    giveFace(*m_ui->button199, Face::Start);
    giveFace(*m_ui->button200, Face::Stop);
    m_ui->label100->setAccessibleDescription(QStringLiteral("Datei"));
    connect(m_ui->button199, &QAbstractButton::clicked, this, &CopyDialog::copyFiles);
    connect(m_ui->button200, &QAbstractButton::clicked, this, &CopyDialog::confirmStop);
    m_ui->button199->setFocus();
}

CopyDialog::~CopyDialog() = default;

QLabel* CopyDialog::fileNameLabel() const {
    return m_ui->label100;
}
CopyProgressBar* CopyDialog::progressBar() const {
    return m_ui->bar101;
}
PictureButton* CopyDialog::startButton() const {
    return m_ui->button199;
}
PictureButton* CopyDialog::stopButton() const {
    return m_ui->button200;
}

void CopyDialog::copyFiles() {
    // A click on "Start" while the files are copied is not a second copy.
    if (m_busy)
        return;
    {
        // The block limits the wait cursor's life, so the normal cursor is back before the closing
        // message box appears.
        WaitCursor wait;
        m_busy = true;
        collectSourceFiles();
        const std::string sourceDir = localPath(m_sourcePath);
        const std::string targetDir = localPath(m_targetPath);
        // createTargetPath has already shown its message; clearing m_busy lets Start be clicked
        // again and lets the dialog close without the stop question.
        if (!createTargetPath(m_targetPath)) {
            m_busy = false;
            return;
        }
        m_ui->bar101->showEmpty();
        const int count = static_cast<int>(m_files.size());
        // i counts from 1 so setProgress(i, count) reports the file just finished; the third of
        // four files gives 75.
        for (int i = 1; i <= count && !m_stop; ++i) {
            const std::string& name = m_files[static_cast<std::size_t>(i - 1)];
            const FoundFile found = m_service.findFile(name, targetDir);
            // A file with this lookup result is skipped: it is not installed, and the label and
            // bar are left as they were.
            if (found.result == kFindBufferTooSmall)
                continue;
            // A click on the stop button takes effect between the files.
            QCoreApplication::processEvents();
            // A stop handled by processEvents above does not prevent this file from being
            // installed; m_stop is read only in the loop condition.
            reportInstallFlags(
                m_service.installFile(name, sourceDir, found.destDir, found.currentDir));
            const QString shown = QFile::decodeName(name.c_str());
            m_ui->label100->setText(shown);
            m_ui->label100->setAccessibleName(shown);
            m_ui->bar101->setProgress(i, count);
        }
    }
    // m_stop is true after Yes to the stop question or after any reported install flag, so both
    // lead to the abort message.
    if (m_stop)
        showMessage(this,
                    QStringLiteral("Die Installation des Buchwartsprogrammes wurde abgebrochen!"),
                    QStringLiteral("FEHELR"), MessageIcon::Stop);
    else
        showMessage(this,
                    QStringLiteral("Installation erfolgreich beendet!") +
                        QStringLiteral(" Richten Sie nun mit dem Programm Windows-Setup ") +
                        QStringLiteral("das Buchwartsprogramm ein!"),
                    QStringLiteral("Herzlichen Glückwunsch"), MessageIcon::Exclamation);
    endProgram();
}

void CopyDialog::confirmStop() {
    const MessageAnswer answer =
        showMessage(this, QStringLiteral("Die Installation des Buchwartsprogrammes beenden?"),
                    QString(), MessageIcon::Question, MessageButtons::YesNo);
    // Assigning here rather than combining means a No answer clears any stop request set earlier.
    m_stop = answer == MessageAnswer::Yes;
    // During a copy, ending is left to copyFiles once its loop stops; before a copy, Yes ends the
    // program at once.
    if (!m_busy && m_stop)
        endProgram();
}

void CopyDialog::reject() {
    // Without this, Escape or the close button would close the dialog in the middle of the copy
    // loop.
    if (m_busy) {
        confirmStop();
        return;
    }
    QDialog::reject();
}

void CopyDialog::endProgram() {
    // Callers read programEnds() to tell this end apart from an ordinary reject.
    m_programEnds = true;
    done(QDialog::Accepted);
}

void CopyDialog::collectSourceFiles() {
    m_files.clear();
    // If the folder cannot be opened, m_files stays empty and the copy loop runs zero times.
    DIR* folder = ::opendir(localPath(m_sourcePath).c_str());
    if (folder == nullptr)
        return;
    std::vector<std::string> names;
    // readdir lists every kind of entry, so subfolders end up in the list too.
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(folder);
    // The folder's own order differs from one file system to the next.
    std::sort(names.begin(), names.end());
    // Cutting after sorting keeps the first kMaxFiles names in byte order.
    if (names.size() > static_cast<std::size_t>(kMaxFiles))
        names.resize(static_cast<std::size_t>(kMaxFiles));
    m_files = std::move(names);
}

bool CopyDialog::createTargetPath(const QString& path) {
    std::error_code error;
    // The chdir walk below changes the process's current folder, so it is remembered here for both
    // outcomes; if it cannot be read, remembered is empty and restore leaves the folder alone.
    const std::filesystem::path remembered = std::filesystem::current_path(error);
    if (!path.startsWith(QLatin1Char('/'))) {
        showMessage(this, QStringLiteral("Bitte Laufwerk mit angeben!"), path, MessageIcon::None);
        return false;
    }
    const auto restore = [&] {
        if (!remembered.empty())
            std::filesystem::current_path(remembered, error);
    };
    const auto fail = [&] {
        showMessage(this, QStringLiteral("Pfad kann nicht angelegt werden!"), path,
                    MessageIcon::None);
        restore();
        return false;
    };
    // Starting at the root and entering each component lets mkdir work with relative names, one
    // level at a time.
    if (::chdir("/") != 0)
        return fail();
    // Dropping the leading slash turns "/a/b/c" into "a/b/c": the loop makes and enters a and b,
    // and c is left for the final mkdir. With "/a/b/" the loop consumes everything and no final
    // mkdir runs.
    std::string rest = localPath(path).substr(1);
    for (std::size_t slash = rest.find('/'); slash != std::string::npos; slash = rest.find('/')) {
        const std::string component = rest.substr(0, slash);
        rest.erase(0, slash + 1);
        // Doubled slashes, as in "/a//b", produce empty components.
        if (component.empty())
            continue;
        // A folder is made only when entering it fails; a name that exists as a plain file fails
        // both mkdir and chdir.
        if (::chdir(component.c_str()) != 0 &&
            (::mkdir(component.c_str(), 0777) != 0 || ::chdir(component.c_str()) != 0))
            return fail();
    }
    // The last folder may exist already; anything else in its place fails.
    if (!rest.empty() && ::mkdir(rest.c_str(), 0777) != 0 &&
        !(errno == EEXIST && isDirectory(rest)))
        return fail();
    // The last folder is made but not entered, and the original current folder is restored.
    restore();
    return true;
}

void CopyDialog::reportInstallFlags(InstallFlags flags) {
    // Messages follow the order of kReportedFlags; set bits that are not in that table produce no
    // box.
    for (const FlagText& reported : kReportedFlags) {
        if ((flags & reported.flag) == 0)
            continue;
        showMessage(
            this,
            QString::fromLatin1(reported.text.data(), static_cast<qsizetype>(reported.text.size())),
            QStringLiteral("FEHLER"), MessageIcon::None);
        m_stop = true;
    }
}

} // namespace katalox::installer
