// Small records and readable values for the tests of the document drafts.
#pragma once

#include "AccountingKit/Decimal.h"
#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "accounts/Records.h"
#include "core/Coding.h"
#include "items/Records.h"

#include "support/Printing.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace kit {
// Lets a failed expectation show the amount as text. It must stay in kit, where googletest looks
// for it by the type of the argument.
inline void PrintTo(const Decimal &d, std::ostream *os) {
    *os << d.toString().toStdString();
}
inline void PrintTo(const Day &d, std::ostream *os) {
    *os << d.iso().toStdString();
}
} // namespace kit

namespace drafts_testing {

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;
using kit::Decimal;

// Unreadable text fails the test without ending it and counts as zero, so look at this failure
// first when others follow it.
inline Decimal dec(const char *text) {
    const std::optional<Decimal> d = Decimal::fromString(QString::fromLatin1(text));
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(Decimal());
}

// The text must be a valid date within the range of Day, since the result is taken without a
// check.
inline kit::Day day(const char *iso) {
    return *kit::Day::fromIso(QString::fromLatin1(iso));
}

// The code and the name follow from the id, so account("p1") has the code C-p1 and two accounts
// differ as soon as their ids do.
inline S::AccountInfo account(const char *id, bool isActive = true, bool isGroup = false) {
    S::AccountInfo a;
    a.id = QString::fromLatin1(id);
    a.code = u"C-"_s + a.id;
    a.nameAr = u"حساب "_s + a.id;
    a._type = S::AccountType::customer;
    a._class = S::AccountClass::assets;
    a.isGroup = isGroup;
    a.isActive = isActive;
    return a;
}

inline S::StoreInfo store(const char *id) {
    S::StoreInfo s;
    s.id = QString::fromLatin1(id);
    s.nameAr = u"مستودع"_s;
    s.branchId = u"b1"_s;
    s.isActive = true;
    return s;
}

// The values are given by position and must keep the order in which the record declares its
// fields.
inline S::CostCentreInfo centre(const char *id) {
    return S::CostCentreInfo{QString::fromLatin1(id), u"CC"_s, u"مركز"_s, std::nullopt, true};
}

// The code and arguments a call raises; fails the test when it raises nothing.
inline kit::ServerError raised(const std::function<void()> &call) {
    // Only a ServerError is caught; another exception passes on to googletest and fails the test
    // there.
    try {
        call();
    } catch (const kit::ServerError &error) {
        return error;
    }
    ADD_FAILURE() << "no ServerError";
    return kit::ServerError(QString());
}

// A record written as the client sends it, against the JSON the test expects.
template <class T> void expectWire(const T &record, const char *json) {
    // A failed ASSERT leaves only this function, so the calling test goes on.
    QJsonParseError error;
    const QJsonDocument expected = QJsonDocument::fromJson(QByteArray(json), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    // Both sides are written by QJsonDocument, which sorts the keys and drops the spacing. The
    // order of keys in the expected text is therefore free, but the order in arrays counts, and so
    // does a key that is missing or too many.
    EXPECT_EQ(QJsonDocument(::api::toJson(record).toObject()).toJson(QJsonDocument::Compact),
              expected.toJson(QJsonDocument::Compact));
}

} // namespace drafts_testing
