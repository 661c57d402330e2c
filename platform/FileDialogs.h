#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace katalox {

enum class FileDialogKind { Open, SaveAs };

struct FileDialogRequest {
    QWidget* owner = nullptr;
    FileDialogKind kind = FileDialogKind::Open;
    QString caption;     // "Datei öffnen" or "Speichern unter"
    QString initialSpec; // a mask such as "*.KXB" or a file name
    QString folder;      // where the dialog starts; empty: the name's folder or the current one
};

// The open-file dialog, caption "Datei öffnen", starting in folder with the
// mask (or file name) initialSpec. Returns the chosen file's full path, or
// nothing on Cancel. The file need not exist; the caller reports a failed read.
std::optional<QString> openFileDialog(QWidget* owner, const QString& initialSpec,
                                      const QString& folder = {});
// The save-as dialog, caption "Speichern unter", starting in folder and
// proposing initialName. It does not ask about overwriting: the program asks
// itself.
std::optional<QString> saveAsDialog(QWidget* owner, const QString& initialName,
                                    const QString& folder = {});

// A name without extension receives the extension of the initial
// mask or name: ("/d/KATALOG", "*.KXB") -> "/d/KATALOG.KXB".
QString withDefaultExtension(const QString& path, const QString& initialSpec);

// The test seam: the responder gives the path the user "chose" (before the
// default extension and the full path are applied), or nothing for Cancel.
using FileDialogResponder = std::function<std::optional<QString>(const FileDialogRequest&)>;
void setFileDialogResponder(FileDialogResponder responder);

} // namespace katalox
