#pragma once

#include "platform/CharSet.h"

#include <QString>
#include <QValidator>

namespace katalox {

// The input rules of an edit field. validate() decides keystrokes and pastes
// (a refused change leaves the field as it was); leaveMessage() judges the whole
// text when the focus leaves the field.
//
// A text the program puts into a field (a record read from a file may hold
// characters that cannot be typed) is announced with trustNext() and shown as it
// is; FieldEdit::setFieldText does that.
class FieldValidator : public QValidator {
public:
    using QValidator::QValidator;

    // The message of the focus-leave check, or an empty text when the text passes.
    virtual QString leaveMessage(const QString& text) const = 0;
    // Until endTrust(), validate() accepts its input unchanged.
    void trustNext() const { m_trustNext = true; }
    void endTrust() const { m_trustNext = false; }
    // The text the field holds now, against which changes are judged.
    void setBaseline(const QString& text) const { m_last = text; }
    // While pasting, what the paste brings in stays even where a character set
    // would refuse it as a keystroke (the check on leaving the field reports
    // it); the paste has taken out the field separator, character 8.
    void setPasting(bool pasting) const { m_pasting = pasting; }

protected:
    mutable bool m_trustNext = false;
    mutable bool m_pasting = false;
    mutable QString m_last;
};

// Accepts characters of a set. Only what a change adds is judged, so a field
// holding a file's text with foreign characters can still be edited. A paste
// is taken as it is.
class CharSetValidator : public FieldValidator {
public:
    explicit CharSetValidator(CharSet set, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
    QString leaveMessage(const QString& text) const override;

    const CharSet& charSet() const { return m_set; }

private:
    CharSet m_set;
};

// Input pictures such as "&&-####": '&' takes a letter and turns it into upper
// case, '#' takes a digit, any other character stands for itself and is
// inserted by itself (after the letters while typing, or before a character
// that fits the next place). A change that leaves the text no beginning of the
// picture is refused, typed or pasted.
class PictureValidator : public FieldValidator {
public:
    explicit PictureValidator(QString picture, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
    // Empty or complete texts pass; anything else gives
    // "Input does not conform to picture:" + line break + four blanks + picture.
    QString leaveMessage(const QString& text) const override;

    const QString& picture() const { return m_picture; }
    // Complete: the picture filled, where a closing run of digit places needs
    // only its first digit (a call number has one to four: "AB-7", "AB-1234").
    bool isComplete(const QString& text) const;

private:
    qsizetype minimumLength() const;
    // The text formed to the picture, or false when it fits no beginning of it.
    bool form(const QString& input, int pos, bool fillLiterals, QString& out, int& outPos) const;

    QString m_picture;
};

// The message texts of the focus-leave check and its caption.
inline const char* const kInvalidCharacterMessage = "Invalid character in input";
inline const char* const kPictureMessage = "Input does not conform to picture:";
inline const char* const kValidatorCaption = "Validator";

} // namespace katalox
