/*
 * Lists the installed print queues, lets the user pick one and builds a printer object for it.
 * installedPrinterQueues reads the CUPS destinations unless a ScopedPrinterQueues has set the
 * process-wide override that queuesOverride holds. The dialog keeps its own copy of the queues in
 * the same order as the combo box rows, so a row index is also an index into m_queues. showOptions
 * and takePrinter share m_printer: the printer built to show page options is kept and handed out
 * by takePrinter while the chosen queue still matches, so options set under Setup carry over.
 */
#include "platform/PrinterSetupDialog.h"

#include "platform/CupsLibrary.h"
#include "widgets/ModalDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace katalox {
namespace {

// One static optional shared by installedPrinterQueues and ScopedPrinterQueues: when unset, CUPS
// is asked; when set, even to an empty vector, that vector is returned as it is.
std::optional<std::vector<PrinterQueue>>& queuesOverride() {
    static std::optional<std::vector<PrinterQueue>> queues;
    return queues;
}

// number becomes the object name, and the accessible name loses every '&' so the mnemonic marker
// is not read aloud, e.g. "&Setup" gives "Setup".
QPushButton* makeButton(QWidget* parent, const char* number, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(number));
    QString name = text;
    button->setAccessibleName(name.remove(QLatin1Char('&')));
    return button;
}

// The queue's printer with its settings, or one that only carries its name.
std::unique_ptr<ChosenPrinter> printerFor(const QString& queue) {
    // Without print support there is no printer; callers treat the null result as nothing to do.
    const PrintSupport* support = printSupport();
    if (!support)
        return nullptr;
    auto printer = support->queuePrinter(queue);
    return printer ? std::move(printer) : support->namedPrinter(queue);
}

} // namespace

std::vector<PrinterQueue> installedPrinterQueues() {
    // An active override answers instead of CUPS.
    if (queuesOverride())
        return *queuesOverride();
    std::vector<PrinterQueue> queues;
    const CupsLibrary* cups = cupsLibrary();
    if (!cups)
        return queues;
    cups_dest_t* dests = nullptr;
    // getDests2 fills dests with count entries; the same count is passed to freeDests after the
    // loop, and the strings are copied before that.
    const int count = cups->getDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& dest = dests[i];
        // Instances of a queue are skipped, so each queue appears once under its plain name.
        if (dest.instance != nullptr)
            continue;
        // A destination without a device-uri option gets an empty port.
        const char* uri = cups->getOption("device-uri", dest.num_options, dest.options);
        queues.push_back(
            {QString::fromLocal8Bit(dest.name), QString::fromLocal8Bit(uri ? uri : "")});
    }
    cups->freeDests(count, dests);
    return queues;
}

// Saves the override in force, so nested scopes restore in reverse order.
ScopedPrinterQueues::ScopedPrinterQueues(std::vector<PrinterQueue> queues)
    : m_previous(queuesOverride()) {
    queuesOverride() = std::move(queues);
}

// Puts back the saved override, which is unset when no outer scope was alive.
ScopedPrinterQueues::~ScopedPrinterQueues() {
    queuesOverride() = m_previous;
}

PrinterSetupDialog::PrinterSetupDialog(std::vector<PrinterQueue> queues, const QString& current,
                                       QWidget* parent)
    : QDialog(parent), m_queues(std::move(queues)) {
    setObjectName(QStringLiteral("PRINTERSETUPB"));
    setWindowTitle(QStringLiteral("Druckerinstallation"));
    setAccessibleName(windowTitle());

    auto* label = new QLabel(QStringLiteral("&Drucker und Schnittstelle"), this);
    label->setObjectName(QStringLiteral("label100"));
    label->setAccessibleName(QStringLiteral("Drucker und Schnittstelle"));
    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("100"));
    m_list->setAccessibleName(QStringLiteral("Drucker und Schnittstelle"));
    m_list->setMinimumWidth(320);
    label->setBuddy(m_list);
    // Rows follow m_queues order, which chosenQueue relies on to map a row back to its queue.
    for (const PrinterQueue& queue : m_queues)
        m_list->addItem(queue.name + QStringLiteral(" an ") + queue.port);
    // When several queues carry the name current, the last match wins; with no match the combo box
    // keeps the selection it took when items were added.
    for (std::size_t i = 0; i < m_queues.size(); ++i)
        if (m_queues[i].name == current)
            m_list->setCurrentIndex(static_cast<int>(i));

    QPushButton* ok = makeButton(this, "1", QStringLiteral("OK"));
    QPushButton* cancel = makeButton(this, "2", QStringLiteral("Abbrechen"));
    QPushButton* setup = makeButton(this, "101", QStringLiteral("&Setup"));
    ok->setDefault(true);
    // With no queues there is nothing to set up.
    setup->setEnabled(!m_queues.empty());
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(setup, &QPushButton::clicked, this, &PrinterSetupDialog::showOptions);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_list, 1, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(setup);
    buttons->addStretch();
    // The button column spans rows 0 to 2, and row 2 takes the stretch so the list stays at the
    // top.
    layout->addLayout(buttons, 0, 1, 3, 1);
    layout->setRowStretch(2, 1);
    // Fixed to the size hint: the dialog cannot be resized.
    setFixedSize(sizeHint());
}

PrinterSetupDialog::~PrinterSetupDialog() = default;

QString PrinterSetupDialog::chosenQueue() const {
    const int index = m_list->currentIndex();
    // A negative index, as with an empty list, means no queue.
    return index < 0 ? QString() : m_queues[static_cast<std::size_t>(index)].name;
}

void PrinterSetupDialog::showOptions() {
    const QString queue = chosenQueue();
    if (queue.isEmpty())
        return;
    // A printer for another queue is replaced; one for the same queue is kept with the options
    // already set.
    if (!m_printer || m_printer->name() != queue)
        m_printer = printerFor(queue);
    if (!m_printer)
        return;
    const std::unique_ptr<QDialog> options = m_printer->pageSetupDialog(this);
    options->setObjectName(QStringLiteral("SETUP"));
    runModal(*options);
}

std::unique_ptr<ChosenPrinter> PrinterSetupDialog::takePrinter() {
    const QString queue = chosenQueue();
    if (queue.isEmpty())
        return nullptr;
    if (!m_printer || m_printer->name() != queue)
        m_printer = printerFor(queue);
    // Moves m_printer out, so a later call builds a fresh printer without the earlier options.
    return std::move(m_printer);
}

} // namespace katalox
