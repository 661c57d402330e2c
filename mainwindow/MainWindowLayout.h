/*
 * Fixed pixel geometry of the main window's client area: the field edits with their input filters
 * and labels, the shelf combobox, the browse scroll bar, the painted label texts, and the boxes
 * and status line that are drawn. kFields gives the order of creation and of the Tab key, and
 * kShowOrder the order in which showWork fills the same controls; both list the same 13 ids.
 * Everything here is a constant without state, so moving a control means changing its rectangle
 * here and the matching label position in kLabels.
 */
#pragma once

#include "mainwindow/Commands.h"

#include "core/WorkRecord.h"

#include <QRect>

#include <array>

namespace katalox::layout {

// The input class of a field edit; every 45-pixel field (Jahr, Auflage, Band, Heft-Nr., Jahrgang,
// Seiten) takes Digits.
enum class Filter { Letters, Digits, Any };

// The 13 field edits in the order of their creation and of the Tab key.
struct Field {
    int id;
    WorkField field;
    // A QRect is (x, y, width, height), unlike the drawn boxes below, which are given as left,
    // top, right, bottom; the Titel edit, for example, covers x 180 to 619.
    QRect geometry; // pixels of the client area
    Filter filter;
    // The same texts appear again in kLabels, which gives the painted positions.
    const char* label; // UTF-8
};

// The rows lie 30 pixels apart (y 100, 130, ... 250, then 310 and 340). Row 280 is left free for
// the shelf combobox. The right column starts at x 575, and Bemerkung is the only edit that is 60
// pixels high.
inline const std::array<Field, 13> kFields = {{
    {control::Autoren, WorkField::Autoren, {180, 100, 440, 25}, Filter::Letters, "Autoren:"},
    {control::Titel, WorkField::Titel, {180, 130, 440, 25}, Filter::Any, "Titel:"},
    {control::Herausgeber,
     WorkField::Herausgeber,
     {180, 160, 310, 25},
     Filter::Letters,
     "Herausgeber:"},
    {control::Jahr, WorkField::Jahr, {575, 160, 45, 25}, Filter::Digits, "Jahr:"},
    {control::Ort, WorkField::Ort, {180, 190, 310, 25}, Filter::Letters, "Ort:"},
    {control::Auflage, WorkField::Auflage, {575, 190, 45, 25}, Filter::Digits, "Auflage:"},
    {control::Verlag, WorkField::Verlag, {180, 220, 310, 25}, Filter::Letters, "Verlag:"},
    {control::Band, WorkField::Band, {575, 220, 45, 25}, Filter::Digits, "Band:"},
    {control::Heftnummer, WorkField::Heftnummer, {320, 250, 45, 25}, Filter::Digits, "Heft-Nr.:"},
    {control::Jahrgang, WorkField::Jahrgang, {445, 250, 45, 25}, Filter::Digits, "Jahrgang:"},
    {control::Seiten, WorkField::Seiten, {575, 250, 45, 25}, Filter::Digits, "Seiten:"},
    {control::Schlagworte,
     WorkField::Schlagworte,
     {180, 310, 440, 25},
     Filter::Letters,
     "Schlagworte:"},
    {control::Bemerkung, WorkField::Bemerkung, {180, 340, 440, 60}, Filter::Any, "Bemerkung:"},
}};

// The order in which showWork fills the fields.
inline constexpr std::array<int, 13> kShowOrder = {
    control::Autoren,   control::Titel,   control::Jahr,        control::Ort,
    control::Bemerkung, control::Verlag,  control::Schlagworte, control::Herausgeber,
    control::Band,      control::Auflage, control::Jahrgang,    control::Heftnummer,
    control::Seiten};

// The combobox fills the free row between the Heft-Nr. row (250) and the Schlagworte row (310).
inline const QRect kShelfCombo{180, 280, 440, 25};
// The height with the list open, so 125 - 25 = 100 pixels belong to the dropped list.
inline constexpr int kShelfComboListHeight = 125; // with the dropped list
// The scroll bar covers x 350 to 619, right of the library box (which ends at 320), and ends at
// the same right edge as the fields.
inline const QRect kScrollBar{350, 72, 270, 18};

struct Label {
    const char* text; // UTF-8
    int x;
    int y;
};

// A label sits at x 85 for the left column and at x 505 for the right column, mostly 5 pixels
// below its field's top (Autoren field 100, label 105).
inline constexpr std::array<Label, 16> kLabels = {{
    {"Bibliothek:", 85, 72},
    {"Autoren:", 85, 105},
    {"Titel:", 85, 135},
    {"Herausgeber:", 85, 165},
    {"Jahr:", 505, 165},
    {"Ort:", 85, 195},
    {"Auflage:", 505, 195},
    {"Verlag:", 85, 225},
    {"Band:", 505, 225},
    {"Signatur:", 85, 255},
    {"Heft-Nr.:", 260, 255},
    {"Jahrgang:", 375, 255},
    {"Seiten:", 505, 255},
    {"Regal:", 85, 285},
    {"Schlagworte:", 85, 315},
    {"Bemerkung:", 85, 340},
}};

// Boxes and the status line (left, top, right, bottom as drawn).
inline constexpr int kSignaturBox[4] = {180, 250, 258, 275};
// The library box ends at x 320, 30 pixels left of the scroll bar.
inline constexpr int kLibraryBox[4] = {180, 70, 320, 90};
inline constexpr int kStatusLine[4] = {80, 407, 620, 425};
// The status line (x 80 to 620) is split into a position panel (80 to 220) and a status panel (230
// to 620). Each text starts 5 pixels inside its panel (85 and 235).
inline constexpr int kPositionPanel[2] = {80, 220}; // x range
inline constexpr int kStatusPanel[2] = {230, 620};
// The texts of the boxes start 3 pixels right of the box's left edge (183 against 180).
inline const QPoint kSignaturText{183, 255};
inline const QPoint kLibraryText{183, 72};
inline const QPoint kPositionText{85, 408};
inline const QPoint kStatusText{235, 408};

} // namespace katalox::layout
