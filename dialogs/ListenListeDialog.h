#pragma once

#include "core/Indexliste.h"
#include "core/Library.h"
#include "printing/PrintJob.h"

#include <QDialog>

#include <memory>
#include <string_view>

class QLabel;

namespace Ui {
class ListenListeForm;
}

namespace katalox {

// The texts of each kind of list.
struct ListenTexte {
    const char* header;    // above the list, with its leading blanks
    const char* emptyWord; // in the message for an empty list
};
const ListenTexte& listenTexte(Listenart kind);

// LISTEN_LISTE: builds the index list of one kind, shows it under its header
// (the text line 10560) and prints it with "Drucken". The shelf list asks
// LISTEN_REGAL_WAHL for the marked shelf or all shelves and closes after it.
class ListenListeDialog : public QDialog {
    Q_OBJECT
public:
    // context.openPrinter may stand in for the default printer (tests); the
    // printouts' owner is this dialog.
    ListenListeDialog(Listenart kind, const Library& library, const PrintContext& context,
                      QWidget* parent);
    ~ListenListeDialog() override;

    // Builds the list under the wait cursor and shows it, the first line
    // selected. An empty list shows "Es sind noch keine Einträge in der
    // ...-Liste vorhanden!" and returns false: the dialog is then not to be
    // shown.
    bool fill();
    const Indexliste& list() const { return m_list; }
    QLabel* headerLine() const { return m_header; }

    // "Drucken" (201).
    void drucken();

private:
    std::unique_ptr<Ui::ListenListeForm> m_ui;
    const Listenart m_kind;
    const Library& m_library;
    PrintContext m_context;
    Indexliste m_list;
    QLabel* m_header = nullptr;
};

} // namespace katalox
