/*
 * Holds three functions to be installed at run time and calls them through guarded wrappers. Each
 * accessor returns a reference to its one static, so assigning through it changes what later calls
 * run.
 */
#include "AccountingUI/framework/Openers.h"

#include <QApplication>

namespace ui {

AttachmentsOpener &attachmentsOpener() {
    static AttachmentsOpener opener;
    return opener;
}

LogOpener &logOpener() {
    static LogOpener opener;
    return opener;
}

MovementsOpener &movementsOpener() {
    static MovementsOpener opener;
    return opener;
}

void openAttachments(ScreenController *over, std::shared_ptr<kit::CompanyBooks> books,
                     kit::AttachedDocument kind, QString documentId, bool mayChange) {
    // Calling an empty std::function throws, so this test comes before the call.
    if (!attachmentsOpener() || !over || !books) {
        QApplication::beep();
        return;
    }
    attachmentsOpener()(over, std::move(books), kind, std::move(documentId), mayChange);
}

void openLog(ScreenController *from, kit::LogFilter filter, QString about) {
    if (!logOpener() || !from) {
        QApplication::beep();
        return;
    }
    logOpener()(from, std::move(filter), std::move(about));
}

// The id and day go on unchecked: an empty or unreadable day is left to the installed function.
void openMovements(ScreenController *from, QString documentId, QString day) {
    if (!movementsOpener() || !from) {
        QApplication::beep();
        return;
    }
    movementsOpener()(from, std::move(documentId), std::move(day));
}

} // namespace ui
