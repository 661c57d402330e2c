#include "mainwindow/MainWindow.h"

#include "mainwindow/BrowseCommands.h"
#include "mainwindow/BrowseScrollBar.h"
#include "mainwindow/LibraryFileCommands.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/WorkForm.h"

#include "platform/AppSetup.h"
#include "platform/FieldEdit.h"
#include "platform/MultiLineEdit.h"
#include "platform/PngPicture.h"
#include "platform/PrinterObject.h"
#include "platform/SortedComboBox.h"
#include "platform/Windows1252.h"
#include "toolbar/Toolbar.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>

#include <array>

namespace katalox {

namespace {

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

QPixmap resourcePng(const QString& path) {
    return QPixmap::fromImage(readPngPicture(path));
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

// Puts the menu bar's items after a separator at its right end.
class RightEndMenuBarStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_DrawMenuBarSeparator)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The number of the current work as the position text and the scroll bar show
// it: from 1, 0 while there is none.
int shownNumber(Catalogue::Position at) {
    return (at.position == 0 && at.count == 0) ? 0 : at.position + 1;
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
    m_window.placeToolbars(rect());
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

    if (!m_window.m_iconSizesAdded) {
        m_window.m_iconSizesAdded = true;
        QTimer::singleShot(0, &m_window, [w = &m_window] { w->addIconSizes(); });
    }
}

// --- construction -----------------------------------------------------------

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), m_strings(StringTable::load()),
      m_printer(std::make_unique<PrinterObject>()),
      m_commands(std::make_unique<CommandDispatcher>(*this, *m_printer)) {
    setObjectName(QStringLiteral("BUCHWART  V 2.2"));
    setWindowTitle(QStringLiteral("BUCHWART  V 2.2"));
    keepCatalogueLook(*this);
    setAccessibleName(windowTitle());
    // The menu items show the states of their commands.
    m_commands->addStateListener([this](int command, bool enabled) {
        if (QAction* action = commandAction(command))
            action->setEnabled(enabled);
    });
    buildMenu(); // loads the text resources, and with them the icon
    // The window goes to the window system with the hand-drawn ICON1 alone;
    // the other sizes of the icon theme follow once it has been painted
    // (addIconSizes): reading and handing over all seven would hold up its
    // first appearance.
    setWindowIcon(QIcon(resourcePng(QStringLiteral(":/icons/ICON1.png"))));
    m_work.clear();
    move(0, 0);
    resize(640, 480);

    m_client = new ClientArea(*this);
    setCentralWidget(m_client);
    buildToolbars(m_client);
    buildControls(m_client);
    installKeys();
    updateAccessibleTexts();
}

MainWindow::~MainWindow() = default;

void MainWindow::openLibraryFile(const QString& worksFile) {
    LibraryFileCommands(*this).openLibrary(QFileInfo(worksFile).absoluteFilePath());
}

void MainWindow::addIconSizes() {
    // At 32x32 the icon keeps the hand-drawn ICON1.
    QIcon icon = windowIcon();
    for (int size : {16, 24, 48, 64, 128, 256})
        icon.addPixmap(resourcePng(QStringLiteral(":/icons/katalox-%1.png").arg(size)));
    setWindowIcon(icon);
}

void MainWindow::buildToolbars(QWidget* client) {
    m_toolbars[0] = new Toolbar(client, QStringLiteral("Toolbar_1"), Toolbar::Row);
    m_toolbars[1] = new Toolbar(client, QStringLiteral("Toolbar_2"), Toolbar::LeftColumn);
    m_toolbars[0]->setAccessibleName(QStringLiteral("Werk, Regal und Blättern"));
    m_toolbars[1]->setAccessibleName(QStringLiteral("Bibliothek"));
    for (Toolbar* bar : m_toolbars) {
        bar->setCommandSink([this](int command) { m_commands->execute(command); });
        bar->setCommandTexts([this](int command) {
            const QAction* action = commandAction(command);
            return action == nullptr ? QString() : QString(action->text()).remove(QLatin1Char('&'));
        });
        // The buttons follow the menu items, from the start states on.
        m_commands->addStateListener(
            [bar](int command, bool enabled) { bar->enableTool(command, enabled); });
    }
}

void MainWindow::placeToolbars(const QRect& clientRect) {
    FreeArea area{clientRect.left(), clientRect.top(), clientRect.left() + clientRect.width(),
                  clientRect.top() + clientRect.height()};
    for (Toolbar* bar : m_toolbars)
        bar->layoutRequest(true, area);
}

void MainWindow::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MENU_1"));
    bar->setNativeMenuBar(false);
    auto* style = new RightEndMenuBarStyle;
    style->setParent(bar);
    bar->setStyle(style);
    QMenu* popup = nullptr;
    for (const MenuEntry& e : loadMenuResource(QStringLiteral(":/texts/MENU_1.menu"))) {
        switch (e.kind) {
        case MenuEntry::Kind::Popup:
            if (e.rightEnd) {
                // The bar's style puts what follows a separator at the right
                // end; the popup stays in the one bar, so the arrow keys and
                // assistive technology reach it like the others.
                bar->addSeparator();
            }
            popup = bar->addMenu(e.text);
            popup->setObjectName(QString(e.text).remove(QLatin1Char('&')));
            break;
        case MenuEntry::Kind::Separator:
            if (popup != nullptr)
                popup->addSeparator();
            break;
        case MenuEntry::Kind::Item: {
            if (popup == nullptr)
                break;
            // A key hint after "\t" becomes the item's shortcut text, so that
            // the item's name is its text alone.
            const qsizetype tab = e.text.indexOf(QLatin1Char('\t'));
            QAction* action = popup->addAction(e.text.left(tab));
            if (tab >= 0)
                action->setShortcut(QKeySequence(e.text.mid(tab + 1), QKeySequence::PortableText));
            action->setObjectName(QString::number(e.command));
            const int number = e.command;
            connect(action, &QAction::triggered, this,
                    [this, number] { m_commands->execute(number); });
            m_actions[e.command] = action;
            // The resource's mark is the command's state until updateCommands.
            m_commands->setEnabled(number, !e.grayed);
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
            m_remark->setLimit(editLimit(f.field));
            widget = m_remark;
        } else {
            auto* edit = new FieldEdit(client);
            edit->setMaxLength(editLimit(f.field));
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
    // Alt+F4 is the shortcut of the item "&Beenden": it closes the window
    // also where no window manager takes the key.
    const std::array<std::pair<QKeyCombination, int>, 4> keys = {{
        {Qt::CTRL | Qt::Key_PageDown, command::Vorwaerts},
        {Qt::CTRL | Qt::Key_PageUp, command::Zurueck},
        {Qt::ALT | Qt::Key_Home, command::ErstesWerk},
        {Qt::ALT | Qt::Key_End, command::LetztesWerk},
    }};
    for (const auto& [key, number] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setObjectName(QStringLiteral("key-%1").arg(number));
        const int n = number;
        connect(shortcut, &QShortcut::activated, this, [this, n] { m_commands->execute(n); });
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

// --- display --------------------------------------------------------------------

void MainWindow::showWork() {
    for (int id : layout::kShowOrder) {
        for (const layout::Field& f : layout::kFields) {
            if (f.id != id)
                continue;
            const QString text = fromWindows1252(fieldText(m_work, f.field));
            if (id == control::Bemerkung) {
                m_remark->setFieldText(text);
            } else {
                m_fields[id]->setFieldText(text);
                // As a fresh edit control: the start of a long text shows.
                m_fields[id]->setCursorPosition(0);
            }
        }
    }
    refreshPaintedTexts();
    fillShelfField();
}

void MainWindow::readWork() {
    readFieldTexts(m_work, [this](const layout::Field& f) {
        return toWindows1252(f.id == control::Bemerkung ? m_remark->fieldText()
                                                        : m_fields[f.id]->text());
    });
}

void MainWindow::fillShelfField() {
    SortedTextCollection& names = shelfNames();
    chooseShelf(m_library.shelves, m_work, names, m_shelfChoice.selection);

    QStringList items;
    for (const std::string& name : names)
        items << fromWindows1252(name);
    fillSortedComboBox(*m_shelfCombo, items, fromWindows1252(m_shelfChoice.selection));
}

void MainWindow::showStatus(int code) {
    m_statusText = m_strings.text(code);
    moveThumbToCurrentWork();
    refreshPaintedTexts();
}

void MainWindow::moveThumbToCurrentWork() {
    const int p = shownNumber(m_library.catalogue.cataloguePosition());
    const int clamped = std::clamp(p, m_scrollBar->minimum(), m_scrollBar->maximum());
    if (clamped != m_scrollBar->value())
        m_scrollBar->setValue(clamped);
}

std::string MainWindow::selectedShelfName() {
    std::string name = toWindows1252(m_shelfCombo->currentText());
    if (name.size() > mostCharacters(ShelfField::Name))
        name.resize(mostCharacters(ShelfField::Name));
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
    const Catalogue::Position at = m_library.catalogue.cataloguePosition();
    return QStringLiteral("Werk: %1 / %2   ").arg(shownNumber(at)).arg(at.count);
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

void MainWindow::scrollBarMoved() {
    BrowseCommands(*this).scrolledTo(m_scrollBar->sliderPosition());
}

// --- command enabling --------------------------------------------------------------

void MainWindow::updateCommands() {
    const int works = m_library.catalogue.cataloguePosition().count;
    const CommandState state = commandStateFor(m_library.shelves.shelfCount(), works);
    if (state == CommandState::Works || state == CommandState::Works16350)
        m_scrollBar->setRange(1, works);
    else
        m_scrollBar->setRange(0, 0);
    // showStatus set the thumb while the range was the old one, which may
    // have clamped it: the thumb must agree with "Werk: p / n".
    moveThumbToCurrentWork();
    m_commands->enter(state);
    menuBar()->update();
    // A full repaint draws the status line without a status text.
    m_statusText.clear();
    refreshPaintedTexts();
}

QAction* MainWindow::commandAction(int command) const {
    const auto it = m_actions.find(command);
    return it == m_actions.end() ? nullptr : it->second;
}

// --- window events ---------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!m_commands->closeCheck()) {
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
