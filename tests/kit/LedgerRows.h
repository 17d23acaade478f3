// What the ledger books' tests share: journal entries and their input.
#pragma once

#include "core/Coding.h"
#include "core/Operation.h"
#include "kit/LedgerFixture.h"
#include <QTemporaryDir>

namespace ledger_testing {

using namespace testing_support;
using namespace kit_testing;

using K = S::AccountListKind;

inline S::JournalView entry(const char *id, qint32 version) {
    S::JournalView view;
    view.id = QString::fromLatin1(id);
    view.version = version;
    return view;
}

inline S::JournalInput journalInput() {
    S::JournalInput input;
    input.date = QStringLiteral("2024-05-01");
    input.branchId = QStringLiteral("b1");
    input.number = 12;
    return input;
}

} // namespace ledger_testing
