/*
 * Waits for a path, then reads the file in one synchronous step; a read that throws becomes a
 * message and an empty result.
 */
#include "AccountingUI/framework/PicturePick.h"

#include "AccountingKit/Downloads.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Screen.h"

#include <QApplication>
#include <QPointer>

namespace ui {

QCoro::Task<std::optional<QByteArray>> pickPicture(ScreenController *screen, AskPath ask, qint64 maxBytes) {
    QPointer<ScreenController> self(screen);
    std::optional<QString> path;
    if (ask)
        path = co_await ask();
    else
        path = co_await askOpenFile(screen, [] { return kit::text(u"item.pictureFilter"); });
    // The screen can be destroyed while the path is awaited, so this test must come before the
    // catch block uses `self`.
    if (!self || !path)
        co_return std::nullopt;
    try {
        std::optional<QByteArray> bytes(kit::readFile(*path, maxBytes));
        co_return bytes;
    } catch (...) {
        self->show(std::current_exception());
        QApplication::beep();
    }
    co_return std::nullopt;
}

} // namespace ui
