/*
 * Builds a screen's refresh, Excel, preview and print commands around one load step, which refresh
 * runs alone and the others receive with a file function for their format.
 */
#include "AccountingUI/cheques/ChequeFiles.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// Taking the step by value keeps a copy in the coroutine's frame, so it outlives the command's
// lambda while the load is suspended.
QCoro::Task<void> loadOnly(FileStep load) {
    co_await load();
}

} // namespace

LoadedFileCommands loadedFileCommands(ScreenController *screen, FileStep load,
                                      std::function<FileFunction(S::ReportFormat)> file) {
    QPointer<ScreenController> self(screen);
    // A screen already destroyed counts as not ready, just like a busy one.
    const auto notBusy = [self] { return self && !self->isBusy; };
    Command refresh{.id = u"refresh"_s, .icon = u"arrow.clockwise"_s, .key = functionKey(5)};
    refresh.isEnabled = notBusy;
    refresh.run = [self, load]() -> QCoro::Task<void> { return self ? loadOnly(load) : noWork(); };
    return {refresh,
            exportCommand(screen, {u"excel"_s, u"tablecells"_s, functionKey(7)}, notBusy,
                          file(S::ReportFormat::xlsx), load),
            previewCommand(screen, {u"preview"_s, u"doc.text.magnifyingglass"_s, functionKey(8)}, notBusy,
                           file(S::ReportFormat::pdf), load),
            printCommand(screen, {u"print"_s, u"printer"_s, functionKey(9)}, notBusy,
                         file(S::ReportFormat::pdf), load)};
}

} // namespace ui
