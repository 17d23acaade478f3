// Open books of a company with three employees (and an employee group, which is no employee) on the
// loopback server, for the HR widget tests, and what those tests read back from the server.
#pragma once

#include "ui/ReportSupport.h"

#include <QJsonDocument>

#include <string>

namespace ui_testing {

// `employees` of them, 0 to 3, in the chart's order.
ReportBooks::Setup staffCompany(QList<QString> permissions, int employees = 3);

// The body of the last request with the method (and, when given, the path's end), as compact JSON.
std::string lastBody(const ReportBooks &data, const std::string &method, const std::string &pathEnd = {});

// The newest visible sheet of the type over the screen, waiting for it.
template <class Sheet> Sheet *visibleSheetOf(QWidget &screen, int timeoutMs = 3000) {
    Sheet *found = nullptr;
    testing_support::spinUntil(
        [&] {
            for (Sheet *sheet : screen.findChildren<Sheet *>())
                if (sheet->isVisible())
                    found = sheet;
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

} // namespace ui_testing
