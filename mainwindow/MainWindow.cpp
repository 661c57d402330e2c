#include "mainwindow/MainWindow.h"

#include "mainwindow/BrowseScrollBar.h"
#include "mainwindow/CommandParts.h"
#include "mainwindow/EditingCommands.h"
#include "mainwindow/MainWindowLayout.h"

#include "core/Signatur.h"
#include "platform/AppSetup.h"
#include "platform/FieldEdit.h"
#include "platform/MultiLineEdit.h"
#include "platform/SortedComboBox.h"
#include "platform/Windows1252.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>

#include <array>

namespace katalox {

namespace {

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

// Draws text with its cell's top-left corner at pos, transparent background.
void drawTextAt(QPainter& p, QPoint pos, const QString& text) {
    p.drawText(QRect(pos, QSize(2000, 100)), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               text);
}

// The edges of a box (left, top, right, bottom): upper and left edge in one
// colour, right and lower edge in the other.
void drawBoxEdges(QPainter& p, const int (&box)[4], const QColor& upperLeft,
                  const QColor& lowerRight) {
    const auto [l, t, r, b] = box;
    p.setPen(upperLeft);
    p.drawLine(r, t, l, t);
    p.drawLine(l, t, l, b);
    p.setPen(lowerRight);
    p.drawLine(r, t, r, b);
    p.drawLine(r, b, l, b);
}

// A text drawn inside a box, clipped to the box's inside.
void drawTextInBox(QPainter& p, const int (&box)[4], QPoint pos, const QString& text) {
    const auto [l, t, r, b] = box;
    p.save();
    p.setClipRect(QRect(QPoint(l + 1, t + 1), QPoint(r - 1, b - 1)));
    drawTextAt(p, pos, text);
    p.restore();
}

// States of updateCommands, in the order NoShelves, ShelvesNoWorks, Works,
// Works16350: 1 on, 0 off, -1 keeps the state it has.
struct CommandRow {
    int command;
    std::array<int, 4> state;
};

constexpr std::array<CommandRow, 21> kCommandRows = {{
    {command::NeueBibliothek, {-1, -1, 1, 1}},
    {command::BibliothekOeffnen, {-1, -1, 1, 1}},
    {command::BibliothekSpeichern, {1, 1, 1, 1}},
    {command::Drucken, {0, 0, 1, 1}},
    {command::DruckerInstallieren, {-1, -1, 1, 1}},
    {command::Listen, {0, 0, 1, 1}},
    {command::UeberProgramm, {-1, -1, 1, 1}},
    {command::Beenden, {-1, -1, 1, 1}},
    {command::Anlegen, {0, 1, 1, 0}},
    {command::Einfuegen, {0, 1, 1, 1}},
    {command::Loeschen, {0, 0, 1, 1}},
    {command::Suchen, {0, 0, 1, 1}},
    {command::RegalEinrichten, {1, 1, 1, 1}},
    {command::RegalAbbauen, {0, 1, 1, 1}},
    {command::RegalUmbenennen, {0, 1, 1, 1}},
    {command::Vorwaerts, {0, 0, 1, 1}},
    {command::Zurueck, {0, 0, 1, 1}},
    {command::GeheZu, {0, 0, 1, 1}},
    {command::ErstesWerk, {0, 0, 1, 1}},
    {command::LetztesWerk, {0, 0, 1, 1}},
    {command::Hilfe, {0, 0, 0, 0}},
}};

// An invisible object over a painted text, so that assistive technology can
// read what is shown there.
QLabel* makeTextObject(QWidget* parent, const QString& objectName, const QString& description,
                       const QRect& area) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setAccessibleDescription(description);
    label->setGeometry(area);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

} // namespace

// The client area: the children at their pixel positions, and the painted
// labels, boxes and status line.
class ClientArea : public QWidget {
public:
    explicit ClientArea(MainWindow& window) : QWidget(&window), m_window(window) {
        setObjectName(QStringLiteral("CLIENT"));
        setAutoFillBackground(true);
        setMinimumSize(630, 430);
    }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    MainWindow& m_window;
};

void ClientArea::paintEvent(QPaintEvent*) {
    emit m_window.layoutRequested(rect());
    m_window.updateAccessibleTexts();

    QPainter p(this);
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);

    // Labels.
    QFont labelFont = font();
    labelFont.setBold(true);
    p.setFont(labelFont);
    p.setPen(black);
    for (const layout::Label& label : layout::kLabels)
        drawTextAt(p, {label.x, label.y}, utf8(label.text));

    // Signatur box, sunken; library-name box, raised.
    {
        const auto [l, t, r, b] = layout::kSignaturBox;
        p.fillRect(QRect(QPoint(l + 1, t + 1), QPoint(r - 1, b - 1)), lightGray());
        drawBoxEdges(p, layout::kSignaturBox, black, white);
    }
    {
        const auto [l, t, r, b] = layout::kLibraryBox;
        p.fillRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)), lightGray());
        drawBoxEdges(p, layout::kLibraryBox, white, black);
    }
    // Status line: two sunken panels on a light gray strip.
    {
        const auto [l, t, r, b] = layout::kStatusLine;
        p.fillRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)), lightGray());
        for (const auto& [x1, x2] :
             {std::pair{layout::kPositionPanel[0], layout::kPositionPanel[1]},
              std::pair{layout::kStatusPanel[0], layout::kStatusPanel[1]}}) {
            p.setPen(black);
            p.drawLine(x1, t, x2 - 1, t);
            p.drawLine(x1, t, x1, b - 1);
            p.setPen(white);
            p.drawLine(x1 + 1, b - 1, x2 - 1, b - 1);
            p.drawLine(x2 - 1, t + 1, x2 - 1, b - 1);
        }
    }

    // The texts of the boxes and the status line.
    p.setFont(font());
    p.setPen(black);
    drawTextAt(p, layout::kPositionText, m_window.positionText());
    drawTextAt(p, layout::kStatusText, m_window.statusText());
    drawTextInBox(p, layout::kLibraryBox, layout::kLibraryText, m_window.libraryNameText());
    drawTextInBox(p, layout::kSignaturBox, layout::kSignaturText, m_window.signaturText());
}

// --- construction -----------------------------------------------------------

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), m_strings(StringTable::load()) {
    setObjectName(QStringLiteral("BUCHWART  V 2.2"));
    setWindowTitle(QStringLiteral("BUCHWART  V 2.2"));
    setAccessibleName(windowTitle());
    buildMenu(); // loads the text resources, and with them the icons
    // Of the two icons of the resources the main window shows the first.
    setWindowIcon(QIcon(QStringLiteral(":/icons/ICON1.png")));
    m_work.clear();
    move(0, 0);
    resize(640, 480);

    m_client = new ClientArea(*this);
    setCentralWidget(m_client);
    buildControls(m_client);
    installKeys();

    setCommandHandler(command::Beenden, [this] { close(); });
    setCommandHandler(command::Vorwaerts, [this] { browse(&Catalogue::nextWork); });
    setCommandHandler(command::Zurueck, [this] { browse(&Catalogue::previousWork); });
    setCommandHandler(command::ErstesWerk, [this] { browse(&Catalogue::firstWork); });
    setCommandHandler(command::LetztesWerk, [this] { browse(&Catalogue::lastWork); });

    installCommandParts(*this);
    updateAccessibleTexts();
}

MainWindow::~MainWindow() {
    // Parts go in the reverse order of their coming: later ones may use earlier ones.
    while (!m_parts.empty())
        m_parts.pop_back();
}

void MainWindow::keepPart(std::shared_ptr<void> part) {
    m_parts.push_back(std::move(part));
}

void MainWindow::openLibraryFile(const QString& worksFile) {
    if (m_libraryOpener)
        m_libraryOpener(QFileInfo(worksFile).absoluteFilePath());
}

void MainWindow::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MENU_1"));
    bar->setNativeMenuBar(false);
    QMenu* popup = nullptr;
    for (const MenuEntry& e : loadMenuResource(QStringLiteral(":/texts/MENU_1.menu"))) {
        switch (e.kind) {
        case MenuEntry::Kind::Popup:
            if (e.rightEnd) {
                // A bar of its own in the corner keeps this popup at the right end.
                auto* corner = new QMenuBar(bar);
                corner->setObjectName(QStringLiteral("MENU_1_RIGHT"));
                corner->setNativeMenuBar(false);
                popup = corner->addMenu(e.text);
                bar->setCornerWidget(corner, Qt::TopRightCorner);
            } else {
                popup = bar->addMenu(e.text);
            }
            popup->setObjectName(QString(e.text).remove(QLatin1Char('&')));
            break;
        case MenuEntry::Kind::Separator:
            if (popup != nullptr)
                popup->addSeparator();
            break;
        case MenuEntry::Kind::Item: {
            if (popup == nullptr)
                break;
            QAction* action = popup->addAction(e.text);
            action->setObjectName(QString::number(e.command));
            action->setEnabled(!e.grayed);
            const int number = e.command;
            connect(action, &QAction::triggered, this, [this, number] { execute(number); });
            m_actions[e.command] = action;
            break;
        }
        }
    }
}

void MainWindow::buildControls(QWidget* client) {
    QWidget* previous = nullptr;
    auto chain = [&previous](QWidget* w) {
        if (previous != nullptr)
            QWidget::setTabOrder(previous, w);
        previous = w;
    };

    for (const layout::Field& f : layout::kFields) {
        QWidget* widget = nullptr;
        if (f.id == control::Bemerkung) {
            m_remark = new MultiLineEdit(client);
            m_remark->setLimit(f.limit);
            widget = m_remark;
        } else {
            auto* edit = new FieldEdit(client);
            edit->setMaxLength(f.limit);
            if (f.filter == layout::Filter::Letters)
                edit->setCharSet(CharSet::letterSet());
            else if (f.filter == layout::Filter::Digits)
                edit->setCharSet(CharSet::digitSet());
            m_fields[f.id] = edit;
            widget = edit;
        }
        widget->setObjectName(QString::number(f.id));
        widget->setAccessibleName(utf8(f.label));
        widget->setGeometry(f.geometry);
        chain(widget);
    }

    m_shelfCombo = new QComboBox(client);
    m_shelfCombo->setObjectName(QString::number(control::ShelfCombo));
    m_shelfCombo->setAccessibleName(QStringLiteral("Regal:"));
    m_shelfCombo->setEditable(false);
    m_shelfCombo->setGeometry(layout::kShelfCombo);
    m_shelfCombo->setMaxVisibleItems(
        (layout::kShelfComboListHeight - layout::kShelfCombo.height()) / 18);
    m_shelfCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    chain(m_shelfCombo);

    m_scrollBar = new BrowseScrollBar(client);
    m_scrollBar->setObjectName(QString::number(control::BrowseScrollBar));
    m_scrollBar->setAccessibleName(QStringLiteral("Blättern"));
    m_scrollBar->setGeometry(layout::kScrollBar);
    m_scrollBar->setRange(0, 0);
    m_scrollBar->setSingleStep(1);
    m_scrollBar->setPageStep(10);
    m_scrollBar->setFocusPolicy(Qt::TabFocus);
    chain(m_scrollBar);
    connect(m_scrollBar, &QScrollBar::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderNoAction)
            scrollBarMoved();
    });
    connect(m_scrollBar, &QScrollBar::sliderReleased, this, [this] { scrollBarMoved(); });

    using namespace layout;
    auto boxInterior = [](const int(&box)[4]) {
        return QRect(QPoint(box[0] + 1, box[1] + 1), QPoint(box[2] - 1, box[3] - 1));
    };
    m_libraryNameObject = makeTextObject(client, QStringLiteral("Bibliotheksname"),
                                         QStringLiteral("Bibliothek:"), boxInterior(kLibraryBox));
    m_signaturObject = makeTextObject(client, QStringLiteral("Signatur"),
                                      QStringLiteral("Signatur:"), boxInterior(kSignaturBox));
    m_positionObject =
        makeTextObject(client, QStringLiteral("Werkposition"), QStringLiteral("Position"),
                       QRect(QPoint(kPositionPanel[0] + 1, kStatusLine[1] + 1),
                             QPoint(kPositionPanel[1] - 2, kStatusLine[3] - 2)));
    m_statusObject = makeTextObject(client, QStringLiteral("Statustext"), QStringLiteral("Status"),
                                    QRect(QPoint(kStatusPanel[0] + 1, kStatusLine[1] + 1),
                                          QPoint(kStatusPanel[1] - 2, kStatusLine[3] - 2)));
}

void MainWindow::installKeys() {
    // Keys the edits do not use: PgUp/PgDn/Home/End and Ctrl+Home/End move
    // within the fields, so browsing takes Ctrl+PgDn/PgUp and Alt+Home/End.
    // Alt+F4 closes the window also where no window manager takes the key.
    const std::array<std::pair<QKeyCombination, int>, 5> keys = {{
        {Qt::CTRL | Qt::Key_PageDown, command::Vorwaerts},
        {Qt::CTRL | Qt::Key_PageUp, command::Zurueck},
        {Qt::ALT | Qt::Key_Home, command::ErstesWerk},
        {Qt::ALT | Qt::Key_End, command::LetztesWerk},
        {Qt::ALT | Qt::Key_F4, command::Beenden},
    }};
    for (const auto& [key, number] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setObjectName(QStringLiteral("key-%1").arg(number));
        const int n = number;
        connect(shortcut, &QShortcut::activated, this, [this, n] { execute(n); });
    }
}

// --- the open library -----------------------------------------------------------

void MainWindow::setFileNames(const QString& worksFile, const QString& shelvesFile) {
    m_worksFileName = worksFile;
    m_shelvesFileName = shelvesFile;
    refreshPaintedTexts();
}

SortedTextCollection& MainWindow::shelfNames() {
    if (!m_shelfChoice.names)
        m_shelfChoice.names = std::make_shared<SortedTextCollection>();
    return *m_shelfChoice.names;
}

void MainWindow::setShelfNames(std::unique_ptr<SortedTextCollection> names) {
    m_shelfChoice.names = std::move(names);
}

QString MainWindow::libraryTitle() const {
    return upperFileTitle(m_worksFileName);
}

// --- display --------------------------------------------------------------------

void MainWindow::showWork() {
    for (int id : layout::kShowOrder) {
        for (const layout::Field& f : layout::kFields) {
            if (f.id != id)
                continue;
            const QString text = fromWindows1252(fieldText(m_work, f.field));
            if (id == control::Bemerkung)
                m_remark->setFieldText(text);
            else
                m_fields[id]->setFieldText(text);
        }
    }
    refreshPaintedTexts();
    fillShelfField();
}

void MainWindow::readWork() {
    for (const layout::Field& f : layout::kFields) {
        const QString text =
            f.id == control::Bemerkung ? m_remark->fieldText() : m_fields[f.id]->text();
        std::string bytes = toWindows1252(text);
        if (bytes.size() > static_cast<std::size_t>(f.limit))
            bytes.resize(static_cast<std::size_t>(f.limit));
        setField(m_work, f.field, bytes);
    }
}

void MainWindow::fillShelfField() {
    SortedTextCollection& names = shelfNames();
    m_library.shelves.fillShelfNames(names);
    if (!names.empty()) {
        const std::string_view signatur = fieldText(m_work, WorkField::Signatur);
        int index = -1;
        if (hasLetterOrDigit(signatur))
            index = names.indexOf(m_library.shelves.shelfNameForCode(shelfCodeOf(signatur)));
        // A call number whose code names no shelf (only a foreign file holds
        // one) selects the first shelf.
        m_shelfChoice.selection = names.at(index >= 0 ? index : 0);
    }

    QStringList items;
    for (const std::string& name : names)
        items << fromWindows1252(name);
    fillSortedComboBox(*m_shelfCombo, items, fromWindows1252(m_shelfChoice.selection));
}

void MainWindow::showStatus(int code) {
    m_statusText = m_strings.text(code);
    const auto [i, n] = m_library.catalogue.cataloguePosition();
    const int p = (i == 0 && n == 0) ? 0 : i + 1;
    const int clamped = std::clamp(p, m_scrollBar->minimum(), m_scrollBar->maximum());
    if (clamped != m_scrollBar->value())
        m_scrollBar->setValue(clamped);
    refreshPaintedTexts();
}

std::string MainWindow::selectedShelfName() {
    std::string name = toWindows1252(m_shelfCombo->currentText());
    if (name.size() > 30)
        name.resize(30);
    return name;
}

void MainWindow::focusControl(int id) {
    if (QWidget* w = controlWidget(id))
        w->setFocus(Qt::OtherFocusReason);
}

QWidget* MainWindow::controlWidget(int id) const {
    if (id == control::Bemerkung)
        return m_remark;
    if (id == control::ShelfCombo)
        return m_shelfCombo;
    if (id == control::BrowseScrollBar)
        return m_scrollBar;
    const auto it = m_fields.find(id);
    return it == m_fields.end() ? nullptr : it->second;
}

FieldEdit* MainWindow::fieldEdit(int id) const {
    const auto it = m_fields.find(id);
    return it == m_fields.end() ? nullptr : it->second;
}

QWidget* MainWindow::clientArea() const {
    return m_client;
}

QString MainWindow::positionText() const {
    const auto [i, n] = m_library.catalogue.cataloguePosition();
    const int p = (i == 0 && n == 0) ? 0 : i + 1;
    return QStringLiteral("Werk: %1 / %2   ").arg(p).arg(n);
}

QString MainWindow::libraryNameText() const {
    return libraryTitle();
}

QString MainWindow::signaturText() const {
    return fromWindows1252(fieldText(m_work, WorkField::Signatur));
}

void MainWindow::refreshPaintedTexts() {
    updateAccessibleTexts();
    if (m_client != nullptr)
        m_client->update();
}

void MainWindow::updateAccessibleTexts() {
    const std::pair<QLabel*, QString> texts[] = {
        {m_positionObject, positionText()},
        {m_statusObject, m_statusText},
        {m_libraryNameObject, libraryNameText()},
        {m_signaturObject, signaturText()},
    };
    for (const auto& [object, text] : texts) {
        if (object != nullptr && object->accessibleName() != text)
            object->setAccessibleName(text);
    }
}

// --- browsing -----------------------------------------------------------------------

void MainWindow::browse(Status (Catalogue::*step)(WorkRecord&)) {
    const Status status = (m_library.catalogue.*step)(m_work);
    showStatus(status);
    showWork();
    focusControl(control::Autoren);
}

void MainWindow::scrollBarMoved() {
    const auto position = m_library.catalogue.cataloguePosition();
    if (position.count != 0) {
        const Status status = m_library.catalogue.gotoWork(m_work, m_scrollBar->sliderPosition());
        showStatus(status);
        showWork();
    }
    focusControl(control::Autoren);
}

// --- command enabling --------------------------------------------------------------

void MainWindow::updateCommands() {
    const int shelves = m_library.shelves.shelfCount();
    const int works = m_library.catalogue.cataloguePosition().count;
    int column = 0;
    if (shelves == 0) {
        m_commandState = CommandState::NoShelves;
        column = 0;
    } else if (works == 0) {
        m_commandState = CommandState::ShelvesNoWorks;
        column = 1;
    } else if (works == 16350) {
        m_commandState = CommandState::Works16350;
        column = 3;
    } else {
        m_commandState = CommandState::Works;
        column = 2;
    }
    if (column >= 2)
        m_scrollBar->setRange(1, works);
    else
        m_scrollBar->setRange(0, 0);
    for (const CommandRow& row : kCommandRows) {
        const int state = row.state[static_cast<std::size_t>(column)];
        if (state >= 0)
            setCommandEnabled(row.command, state == 1);
    }
    menuBar()->update();
    // A full repaint draws the status line without a status text.
    m_statusText.clear();
    refreshPaintedTexts();
}

void MainWindow::setCommandEnabled(int command, bool enabled) {
    if (QAction* action = commandAction(command))
        action->setEnabled(enabled);
    for (const CommandStateListener& listener : m_listeners)
        listener(command, enabled);
}

void MainWindow::addCommandStateListener(CommandStateListener listener) {
    m_listeners.push_back(std::move(listener));
}

// --- commands ------------------------------------------------------------------------

void MainWindow::setCommandHandler(int command, CommandHandler handler) {
    m_handlers[command] = std::move(handler);
}

bool MainWindow::hasCommandHandler(int command) const {
    return m_handlers.count(command) != 0;
}

void MainWindow::execute(int command) {
    if (isCommandEnabled(command))
        perform(command);
}

void MainWindow::perform(int command) {
    const auto it = m_handlers.find(command);
    if (it == m_handlers.end())
        return;
    // A copy: the handler may replace itself.
    const CommandHandler handler = it->second;
    handler();
}

bool MainWindow::isCommandEnabled(int command) const {
    const QAction* action = commandAction(command);
    return action != nullptr && action->isEnabled();
}

QAction* MainWindow::commandAction(int command) const {
    const auto it = m_actions.find(command);
    return it == m_actions.end() ? nullptr : it->second;
}

// --- window events ---------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_closeCheck && !m_closeCheck()) {
        event->ignore();
        return;
    }
    event->accept();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Resizing repaints the whole window, which draws no status text.
    m_statusText.clear();
    refreshPaintedTexts();
}

} // namespace katalox
