// The query of a rendered report file: the report's own items, in their order, then the file's format and
// language.
#pragma once

#include "records/Tables.h"

namespace Operations {

template <class Report> struct ReportFileQuery {
    Report report{};
    Components::Schemas::ReportFormat format{};
    Components::Schemas::FileLanguage language{};
    API_FIELDS(ReportFileQuery, report, format, language)
};

} // namespace Operations
