#pragma once

#include <QAbstractListModel>
#include <QListView>

#include <functional>
#include <string_view>

namespace katalox {

// The lines of a list box, read from their owner only when the view shows them
// (a list of 16379 lines is never copied). The texts are Windows-1252.
class TextListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using LineAt = std::function<std::string_view(int)>;

    explicit TextListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    // The owner keeps the lines alive and unchanged until the next call.
    void setLines(int count, LineAt lineAt);
    // Every line is this wide and high: the width is the list's horizontal
    // scroll extent.
    void setLineSize(QSize size);

    QString lineText(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    int m_count = 0;
    LineAt m_lineAt;
    QSize m_lineSize;
};

// A list box: single selection, vertical and horizontal scroll bars, a
// horizontal scroll extent in pixels, lines drawn in full (never elided).
// Each line is an accessible item with its text.
class TextListBox : public QListView {
    Q_OBJECT
public:
    explicit TextListBox(QWidget* parent = nullptr);

    void setLines(int count, TextListModel::LineAt lineAt);
    void setHorizontalExtent(int pixels);

    int count() const { return m_model->rowCount(); }
    // The selected line, or -1.
    int currentRow() const;
    void setCurrentRow(int row);
    QString lineText(int row) const { return m_model->lineText(row); }

signals:
    // A double click on a line (which is then the selected one).
    void lineDoubleClicked(int row);

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateLineSize();

    TextListModel* m_model;
    int m_extent = 0;
};

} // namespace katalox
