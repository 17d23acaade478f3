// What the cheque register and the month's cheques share of their commands: "refresh" (F5) loads what the
// bar says; "excel" (F7), "preview" (F8) and "print" (F9) load it first and make the server's file of it
// only once the load passed. All are enabled while nothing loads.
#pragma once

#include "AccountingUI/framework/FileCommands.h"
#include "records/Tables.h"

namespace ui {

struct LoadedFileCommands {
    Command refresh;
    Command excel;
    Command preview;
    Command print;
};

LoadedFileCommands loadedFileCommands(ScreenController *screen, FileStep load,
                                      std::function<FileFunction(Components::Schemas::ReportFormat)> file);

} // namespace ui
