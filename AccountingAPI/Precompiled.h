// Compiled once for the REST client and read by each of its units before its own first line: the
// operations' shared machinery and the records every area uses. Only headers that change rarely belong here.
#include "core/Pipeline.h"
#include "records/ReportFiles.h"
#include "records/Shared.h"
#include "records/Tables.h"
