// The picture file the user picks for a record: through `ask` when it is set (tests set it), else the open
// dialog with the picture filter; read under `maxBytes`, so that a larger file is refused before anything is
// sent. None when nothing was picked, the screen went meanwhile, or the file was refused: the refusal shows
// on the screen's message line, with a beep.
#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace ui {

class ScreenController;

using AskPath = std::function<QCoro::Task<std::optional<QString>>()>;

QCoro::Task<std::optional<QByteArray>> pickPicture(ScreenController *screen, AskPath ask, qint64 maxBytes);

} // namespace ui
