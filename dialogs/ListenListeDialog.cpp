/*
 * Shows one kind of index list and prints it. listenTexte maps each Listenart, by its value, to a
 * header and the word used in the empty-list message. fill() must run before the dialog is shown:
 * it builds m_list, passes the list box a line count and a callback into m_list, and leaves the
 * list that drucken prints.
 */
#include "dialogs/ListenListeDialog.h"

#include "dialogs/MarkedOrAllDialog.h"
#include "platform/PictureFaces.h"
#include "platform/TextListBox.h"
#include "platform/WaitCursor.h"
#include "platform/Windows1252.h"
#include "printing/ListPrintouts.h"
#include "printing/WorkReports.h"
#include "ui_LISTEN_LISTE.h"
#include "widgets/MessageBox.h"
#include "widgets/ModalDialog.h"

#include <QLabel>

namespace katalox {

namespace {

constexpr int kHorizontalExtent = 800;

// Indexed by the Listenart value, so the order must match the enum, from Autoren at 0 to Regale at
// 5; the leading blanks place each word within the header label.
constexpr ListenTexte kTexte[] = {
    {"      Autoren", "Autoren"},  {"        Titel", "Titel"},      {"     Verlag", "Verlags"},
    {" Schlagwort", "Schlagwort"}, {" Herausgeber", "Herausgeber"}, {"     Regale", "Regal"},
};

} // namespace

const ListenTexte& listenTexte(Listenart kind) {
    return kTexte[static_cast<int>(kind)];
}

ListenListeDialog::ListenListeDialog(Listenart kind, const Library& library,
                                     const PrintContext& context, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ListenListeForm>()), m_kind(kind),
      m_library(library), m_context(context) {
    m_ui->setupUi(this);
    // This copy of the context names the dialog as the owner of the printouts.
    m_context.owner = this;
    // The header line is made with the dialog, empty until the list is built.
    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("10560"));
    m_header->setGeometry(145, 3, 90, 18);
    m_header->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_ui->list10510->setHorizontalExtent(kHorizontalExtent);
    connect(m_ui->button1, &QPushButton::clicked, this, &QDialog::accept);
    giveNumberedFaces(*m_ui->button201);
    connect(m_ui->button201, &QAbstractButton::clicked, this, &ListenListeDialog::drucken);
}

ListenListeDialog::~ListenListeDialog() = default;

bool ListenListeDialog::fill() {
    const ListenTexte& texte = listenTexte(m_kind);
    {
        const WaitCursor wait;
        // The list is reset before each build, so a repeated fill starts from an empty list.
        m_list = Indexliste();
        fillIndexList(m_kind, m_library, m_list);
        const QString header = QString::fromLatin1(texte.header);
        m_header->setText(header);
        // The accessible names leave out the header's leading blanks.
        m_header->setAccessibleName(header.trimmed());
        m_ui->list10510->setAccessibleName(header.trimmed());
    }
    if (m_list.empty()) {
        showMessage(parentWidget(),
                    QStringLiteral("Es sind noch keine Einträge in der ") +
                        QString::fromLatin1(texte.emptyWord) + QStringLiteral("-Liste vorhanden!"),
                    QStringLiteral("Liste"), MessageIcon::Stop, MessageButtons::Ok);
        // The dialog is marked rejected, so a caller reading result() sees that it was not
        // accepted.
        setResult(QDialog::Rejected);
        return false;
    }
    m_ui->list10510->setLines(m_list.count(),
                              [this](int i) -> std::string_view { return m_list.at(i); });
    m_ui->list10510->setCurrentRow(0);
    return true;
}

void ListenListeDialog::drucken() {
    // Only the shelf list asks what to print; every other kind prints the whole list and stays
    // open.
    if (m_kind != Listenart::Regale) {
        printIndexList(m_context, m_list, indexListTitle(m_kind));
        return;
    }
    MarkedOrAllDialog choice(MarkedOrAllDialog::Form::ListenRegalWahl, this);
    runModal(choice);
    switch (choice.choice()) {
    case MarkedOrAllDialog::Choice::Marked: {
        const int row = m_ui->list10510->currentRow();
        // When no row is selected, the first line is printed.
        printListLine(m_context, m_list.at(row >= 0 ? row : 0), kTitleMarkedWork);
        break;
    }
    case MarkedOrAllDialog::Choice::All:
        printIndexList(m_context, m_list, indexListTitle(m_kind));
        break;
    case MarkedOrAllDialog::Choice::Nothing:
        break;
    }
    // The shelf list closes after its print choice, whatever was chosen.
    reject();
}

} // namespace katalox
