#pragma once

// Checks that a dialog's OK and Cancel buttons show the standard faces, the
// ones the message boxes' buttons show.

#include <QAbstractButton>
#include <QIcon>
#include <QImage>
#include <QStyle>

#include <gtest/gtest.h>

namespace katalox::testing {

inline QImage faceImage(const QIcon& icon) {
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The button carries the style's standard picture of that kind.
inline void expectFace(const QAbstractButton& button, QStyle::StandardPixmap face) {
    const QImage expected = faceImage(button.style()->standardIcon(face, nullptr, &button));
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(faceImage(button.icon()), expected) << button.text().toStdString();
}

// buttons: the object names to check, "1" (OK) and/or "2" (Cancel).
inline void expectStandardFaces(const QWidget& dialog, std::initializer_list<const char*> buttons) {
    for (const char* name : buttons) {
        const auto* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << dialog.objectName().toStdString() << " " << name;
        expectFace(*button, QLatin1String(name) == QLatin1String("1")
                                ? QStyle::SP_DialogOkButton
                                : QStyle::SP_DialogCancelButton);
    }
}

} // namespace katalox::testing
