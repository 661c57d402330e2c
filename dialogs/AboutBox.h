#pragma once

#include <QPixmap>

#include <memory>

class QDialog;
class QWidget;

namespace katalox {

// ABOUTBOX: the form with its pictures filled in. It has no behaviour of its
// own beyond closing with OK.
std::unique_ptr<QDialog> createAboutBox(QWidget* parent);

// The program's emblem: books on a shelf above an open book.
QPixmap paintEmblem(int size, qreal pixelRatio = 1.0);
// A bookworm reading an open book; the second picture looks the other way.
QPixmap paintBookworm(int size, bool facingLeft, qreal pixelRatio = 1.0);

} // namespace katalox
