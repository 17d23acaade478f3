// The business layer tests' common headers, compiled once for the test binary: the open company's books and
// the fixtures over the loopback server.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "core/Coding.h"
#include "kit/BooksRows.h"

#include <gtest/gtest.h>
