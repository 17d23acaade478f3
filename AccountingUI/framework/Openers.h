// What document screens open of the administration screens: the attachments sheet of one document and the
// audit log of a filter. The shell installs both; until it has, an opener beeps.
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

void openAttachments(ScreenController *over, std::shared_ptr<kit::CompanyBooks> books,
                     kit::AttachedDocument kind, QString documentId, bool mayChange);
void openLog(ScreenController *from, kit::LogFilter filter, QString about);

} // namespace ui
