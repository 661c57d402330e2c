/*
 * Asks for a file name to open or save, either through Qt's own file dialog or through a responder
 * function set in its place. Either answer gets the initial spec's extension when it has none, and
 * is made absolute. The responder is process-wide and set with setFileDialogResponder.
 */
#include "platform/FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace katalox {
namespace {

FileDialogResponder& responder() {
    static FileDialogResponder r;
    return r;
}

// Example: "*.txt" gives "txt"; a spec with no dot, or one whose extension holds '*' or '?', gives
// none.
QString extensionOf(const QString& spec) {
    const QString name = QFileInfo(spec).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    const QString ext = name.mid(dot + 1);
    if (ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?')))
        return {};
    return ext;
}

std::optional<QString> runDialog(const FileDialogRequest& request) {
    const QFileInfo spec(request.initialSpec);
    const bool isMask = request.initialSpec.contains(QLatin1Char('*'));
    // An explicit folder wins; otherwise the spec's own folder, made absolute, or none for an
    // empty spec.
    const QString folder = !request.folder.isEmpty() ? request.folder
                           : spec.path().isEmpty()   ? QString()
                                                     : spec.absolutePath();
    QFileDialog dialog(request.owner, request.caption, folder);
    dialog.setObjectName(request.kind == FileDialogKind::Open ? QStringLiteral("OpenFileDialog")
                                                              : QStringLiteral("SaveAsDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // DontConfirmOverwrite leaves the question of replacing a file to the caller; AnyFile lets
    // even the open dialog return a name that does not exist.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(request.kind == FileDialogKind::Open ? QFileDialog::AcceptOpen
                                                              : QFileDialog::AcceptSave);
    const QString ext = extensionOf(request.initialSpec);
    if (!ext.isEmpty()) {
        // Name filters match regardless of letter case.
        dialog.setNameFilter(QStringLiteral("*.") + ext);
    }
    // A mask serves only as the filter and is never selected as a name.
    if (!isMask && !spec.fileName().isEmpty())
        dialog.selectFile(spec.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> ask(const FileDialogRequest& request) {
    std::optional<QString> chosen = responder() ? responder()(request) : runDialog(request);
    // An empty answer counts as a cancel, whether from the dialog or the responder.
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    return QFileInfo(withDefaultExtension(*chosen, request.initialSpec)).absoluteFilePath();
}

} // namespace

QString withDefaultExtension(const QString& path, const QString& initialSpec) {
    const QString ext = extensionOf(initialSpec);
    // Example: "report" with spec "*.txt" becomes "report.txt"; "report.old" stays as it is, since
    // any dot in the file name counts as an extension.
    if (ext.isEmpty() || QFileInfo(path).fileName().contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + ext;
}

std::optional<QString> openFileDialog(QWidget* owner, const QString& initialSpec,
                                      const QString& folder) {
    return ask({owner, FileDialogKind::Open, QStringLiteral("Datei öffnen"), initialSpec, folder});
}

std::optional<QString> saveAsDialog(QWidget* owner, const QString& initialName,
                                    const QString& folder) {
    return ask(
        {owner, FileDialogKind::SaveAs, QStringLiteral("Speichern unter"), initialName, folder});
}

void setFileDialogResponder(FileDialogResponder r) {
    responder() = std::move(r);
}

} // namespace katalox
