// The width a window's frame needs to show its caption whole: the text in
// the caption's font, and room for the frame's icon and buttons. Windows
// that size themselves to their controls open at least this wide.
#pragma once

#include <QString>

class QWidget;

namespace korba {

int CaptionWidth(const QWidget& frame, const QString& caption);

}  // namespace korba
