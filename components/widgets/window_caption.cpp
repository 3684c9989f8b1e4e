#include "window_caption.h"

#include <QFontMetrics>
#include <QWidget>

namespace korba {

namespace {

// Room in a caption bar for the icon and the minimise, maximise and close
// buttons.
constexpr int kCaptionButtonsWidth = 120;

}  // namespace

int CaptionWidth(const QWidget& frame, const QString& caption) {
  // Caption bars often set their text in bold: measured so, it fits either way.
  QFont font = frame.font();
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(caption) + kCaptionButtonsWidth;
}

}  // namespace korba
