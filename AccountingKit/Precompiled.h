// Compiled once for the business layer and read by each of its units before its own first line: the open
// company's books and what they stand on. Only headers that change rarely belong here.
#include "AccountingKit/CompanyBooks.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
