/*
 * Short forms of ScriptedMessageBoxes::expect for the three boxes the command tests script. A stop
 * box has an Ok button and is captioned ACHTUNG unless another caption is given. An information
 * box has Ok under ACHTUNG. A question takes its caption and answer from the caller, with Yes and
 * No buttons unless others are given.
 */
#pragma once

#include "tests/support/ScriptedSeams.h"

namespace katalox::testing {

// Shorthands for the three kinds of box the commands show.
inline void expectStop(ScriptedMessageBoxes& boxes, const QString& text,
                       const QString& caption = QStringLiteral("ACHTUNG")) {
    boxes.expect(text, caption, MessageIcon::Stop, MessageButtons::Ok, MessageAnswer::Ok);
}
inline void expectInfo(ScriptedMessageBoxes& boxes, const QString& text) {
    boxes.expect(text, QStringLiteral("ACHTUNG"), MessageIcon::Information, MessageButtons::Ok,
                 MessageAnswer::Ok);
}
inline void expectQuestion(ScriptedMessageBoxes& boxes, const QString& text, const QString& caption,
                           MessageAnswer answer, MessageButtons buttons = MessageButtons::YesNo) {
    boxes.expect(text, caption, MessageIcon::Question, buttons, answer);
}

} // namespace katalox::testing
