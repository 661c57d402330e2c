/*
 * Two validators share the trust, paste and baseline state of FieldValidator. The character-set
 * one judges only the span a change adds to the last accepted text. The picture one reshapes the
 * whole input to the picture, inserting literals and raising letters to upper case. form is the
 * single walk of input against picture that validate, isComplete and leaveMessage rely on.
 */
#include "platform/FieldValidators.h"

#include "platform/Windows1252.h"

#include "core/InputRules.h"

namespace katalox {
namespace {

bool isLetterPlace(QChar c) {
    const int code = windows1252Code(c);
    // A code of 0 or below is refused before isPictureLetter sees it.
    return code > 0 && isPictureLetter(static_cast<unsigned char>(code));
}

bool isPictureDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A letter place's character in upper case, by the program's own rule (the
// one that forms a call number's code).
QChar upperLetter(QChar c) {
    const auto code = static_cast<unsigned char>(windows1252Code(c));
    // The character goes through Windows-1252 and back, so its upper case follows upperCase1252
    // and not Qt's rule.
    return fromWindows1252(std::string(1, static_cast<char>(upperCase1252(code)))).at(0);
}

bool isLiteral(QChar p) {
    return p != QLatin1Char('&') && p != QLatin1Char('#');
}

} // namespace

CharSetValidator::CharSetValidator(CharSet set, QObject* parent)
    : FieldValidator(parent), m_set(set) {}

QValidator::State CharSetValidator::validate(QString& input, int& /*pos*/) const {
    if (m_trustNext) {
        m_last = input;
        return Acceptable;
    }
    if (m_pasting) {
        m_last = input;
        return Acceptable;
    }
    // The part of input that differs from the last accepted text.
    qsizetype prefix = 0;
    const qsizetype common = std::min(input.size(), m_last.size());
    while (prefix < common && input.at(prefix) == m_last.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < common - prefix &&
           input.at(input.size() - 1 - suffix) == m_last.at(m_last.size() - 1 - suffix))
        ++suffix;
    for (qsizetype i = prefix; i < input.size() - suffix; ++i) {
        if (!m_set.contains(input.at(i)))
            return Invalid;
    }
    m_last = input;
    return Acceptable;
}

QString CharSetValidator::leaveMessage(const QString& text) const {
    for (QChar c : text) {
        if (!m_set.contains(c))
            return QString::fromLatin1(kInvalidCharacterMessage);
    }
    return {};
}

PictureValidator::PictureValidator(QString picture, QObject* parent)
    : FieldValidator(parent), m_picture(std::move(picture)) {}

bool PictureValidator::form(const QString& input, int pos, bool fillLiterals, QString& out,
                            int& outPos) const {
    out.clear();
    outPos = -1;
    qsizetype p = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        // pos is mapped to its place in the formed text, which inserted literals can make longer.
        if (i == pos)
            outPos = static_cast<int>(out.size());
        const QChar c = input.at(i);
        for (;;) {
            if (p >= m_picture.size())
                return false;
            const QChar place = m_picture.at(p);
            if (place == QLatin1Char('&')) {
                if (!isLetterPlace(c))
                    return false;
                out.append(upperLetter(c));
                ++p;
                break;
            }
            if (place == QLatin1Char('#')) {
                if (!isPictureDigit(c))
                    return false;
                out.append(c);
                ++p;
                break;
            }
            // A literal: taken when typed, otherwise put in before c.
            out.append(place);
            ++p;
            // Example with "&&-####": input "ab1" gives 'A', 'B'; then '1' meets '-', which is
            // appended before '1' fills the first '#', making "AB-1".
            if (c == place)
                break;
        }
    }
    if (fillLiterals) {
        // With fillLiterals, "ab" becomes "AB-": literals right after the last filled place are
        // added.
        while (p < m_picture.size() && isLiteral(m_picture.at(p)))
            out.append(m_picture.at(p++));
    }
    if (outPos < 0)
        outPos = static_cast<int>(out.size());
    return true;
}

QValidator::State PictureValidator::validate(QString& input, int& pos) const {
    if (m_trustNext) {
        m_last = input;
        return Acceptable;
    }
    // Literals are filled in only while the text grows at its end, so that
    // deleting the dash after the letters stays possible.
    const bool appending = input.size() > m_last.size() && pos == input.size();
    QString formed;
    int formedPos = 0;
    if (!form(input, pos, appending, formed, formedPos))
        return Invalid;
    input = formed;
    pos = formedPos;
    m_last = input;
    return isComplete(input) ? Acceptable : Intermediate;
}

qsizetype PictureValidator::minimumLength() const {
    qsizetype last = m_picture.size() - 1;
    if (last < 0 || m_picture.at(last) != QLatin1Char('#'))
        return m_picture.size();
    // Example: "&&-####" has its closing run at 3..6; the loop stops at index 2, giving 4, the
    // length of "AB-7". A picture not ending in '#' needs its full length.
    while (last >= 0 && m_picture.at(last) == QLatin1Char('#'))
        --last;
    return last + 2;
}

bool PictureValidator::isComplete(const QString& text) const {
    QString formed;
    int pos = 0;
    // formed == text demands that the text already be in formed shape: no literal had to be
    // inserted and no letter raised.
    return form(text, static_cast<int>(text.size()), false, formed, pos) && formed == text &&
           text.size() >= minimumLength();
}

QString PictureValidator::leaveMessage(const QString& text) const {
    if (text.isEmpty() || isComplete(text))
        return {};
    return QString::fromLatin1(kPictureMessage) + QLatin1String("\n    ") + m_picture;
}

} // namespace katalox
