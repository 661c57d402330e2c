/*
 * Shows a long list of lines without copying them: the model holds only a count and a callback
 * that yields the line for a row, converted from Windows-1252 each time the view asks. The view
 * gives every line one size, its width from the horizontal extent or the viewport and its height
 * from the font, and pushes it into the model, which reports it as the size hint. setLines resets
 * the model, so the current row is lost.
 */
#include "platform/TextListBox.h"

#include "platform/Windows1252.h"

#include <QEvent>
#include <QFontMetrics>

namespace katalox {

void TextListModel::setLines(int count, LineAt lineAt) {
    // The reset wraps the swap, so the view drops its indexes into the old lines before the
    // callback changes.
    beginResetModel();
    m_count = count;
    m_lineAt = std::move(lineAt);
    endResetModel();
}

void TextListModel::setLineSize(QSize size) {
    if (size == m_lineSize)
        return;
    m_lineSize = size;
    // Only the size hint changes; with no rows there is nothing to report.
    if (m_count > 0)
        emit dataChanged(index(0), index(m_count - 1), {Qt::SizeHintRole});
}

QString TextListModel::lineText(int row) const {
    // Rows outside the count give an empty text and never reach the callback.
    if (row < 0 || row >= m_count)
        return {};
    return fromWindows1252(m_lineAt(row));
}

int TextListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : m_count;
}

QVariant TextListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_count)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return lineText(index.row());
    case Qt::SizeHintRole:
        // An invalid size leaves measuring to the view.
        return m_lineSize.isValid() ? QVariant(m_lineSize) : QVariant();
    default:
        return {};
    }
}

TextListBox::TextListBox(QWidget* parent) : QListView(parent), m_model(new TextListModel(this)) {
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every line has the same size, so the view never measures them all.
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { emit lineDoubleClicked(index.row()); });
    // Without an extent the width is the viewport's at this moment; it is recomputed only on a new
    // extent or a font change.
    updateLineSize();
}

void TextListBox::setLines(int count, TextListModel::LineAt lineAt) {
    m_model->setLines(count, std::move(lineAt));
}

void TextListBox::setHorizontalExtent(int pixels) {
    m_extent = pixels;
    updateLineSize();
}

void TextListBox::updateLineSize() {
    const QFontMetrics metrics(font());
    // Without an extent a line is as wide as the list's visible part.
    const int width = m_extent > 0 ? m_extent : viewport()->width();
    // Two units above the font height, e.g. a 14-pixel font gives 16-pixel lines.
    m_model->setLineSize(QSize(width, metrics.height() + 2));
}

void TextListBox::changeEvent(QEvent* event) {
    QListView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateLineSize();
}

int TextListBox::currentRow() const {
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

void TextListBox::setCurrentRow(int row) {
    const QModelIndex index = m_model->index(row);
    setCurrentIndex(index);
    // An out-of-range row gives an invalid index, which leaves no current line and skips
    // scrolling.
    if (index.isValid())
        scrollTo(index);
}

} // namespace katalox
