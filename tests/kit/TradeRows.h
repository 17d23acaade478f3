// The trade books tests' fixture and helpers, shared by their two units.
#pragma once

#include "kit/LedgerFixture.h"

#include "AccountingKit/trade/Dashboard.h"
#include "AccountingKit/trade/Serials.h"
#include "core/Operation.h"

namespace trade_testing {

using namespace testing_support;
using namespace kit_testing;
using namespace Qt::Literals::StringLiterals;

// The id is read as Latin-1, so keep it to plain ASCII; the name is UTF-8 and may be Arabic.
inline S::AccountInfo accountOf(const char *id, const char *name = "") {
    S::AccountInfo account;
    account.id = QString::fromLatin1(id);
    account.nameAr = QString::fromUtf8(name);
    return account;
}
// The result is used unchecked, so the text must be a valid number.
inline kit::Decimal dec(const char *text) {
    return *kit::Decimal::fromString(QString::fromLatin1(text));
}
// View can't be deduced from the arguments and has to be named at the call.
template <class View> View viewOf(const char *id, qint32 version) {
    View view;
    view.id = QString::fromLatin1(id);
    view.version = version;
    return view;
}

class TradeBooksTest : public LedgerTest {};

} // namespace trade_testing
