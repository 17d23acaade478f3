// What document screens open of the administration and report screens: the attachments sheet of one
// document, the audit log of a filter and the movements of a document's entry. The shell installs them;
// until it has, an opener beeps.
#pragma once

#include "AccountingKit/LogFilter.h"
#include "AccountingKit/admin/Attachments.h"

#include <QString>

#include <functional>
#include <memory>

namespace kit {
class CompanyBooks;
}

namespace ui {

class ScreenController;

// The sheet of the document's attachments over the screen; `mayChange` lets the user add and remove files.
using AttachmentsOpener = std::function<void(ScreenController *over, std::shared_ptr<kit::CompanyBooks> books,
                                             kit::AttachedDocument kind, QString documentId, bool mayChange)>;
AttachmentsOpener &attachmentsOpener();

// The audit log of the filter on the screen's tab, titled after `about`; nothing where the user may not
// read the log.
using LogOpener = std::function<void(ScreenController *from, kit::LogFilter filter, QString about)>;
LogOpener &logOpener();

// The movements of one saved document's journal entry on its day (`day` in the server's form), pushed on the
// screen's tab and titled after it; nothing where the report is not allowed or the day does not read.
using MovementsOpener = std::function<void(ScreenController *from, QString documentId, QString day)>;
MovementsOpener &movementsOpener();

void openAttachments(ScreenController *over, std::shared_ptr<kit::CompanyBooks> books,
                     kit::AttachedDocument kind, QString documentId, bool mayChange);
void openLog(ScreenController *from, kit::LogFilter filter, QString about);
void openMovements(ScreenController *from, QString documentId, QString day);

} // namespace ui
