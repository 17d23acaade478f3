// Decoded records of the long screens' replies, of any length, with texts as varied as a firm's books.
#pragma once

#include "assets/Records.h"
#include "records/Tables.h"
#include "reports/Records.h"
#include "scheduling/Records.h"
#include "statements/Records.h"
#include "stockreports/Records.h"
#include "treasury/Records.h"

#include <QStringList>

#include <initializer_list>

namespace bench {

namespace S = Components::Schemas;
using namespace Qt::Literals::StringLiterals;

// Words of varied length, as descriptions, names and references are in a firm's books.
inline const QStringList &words() {
    // Built on the first call and shared from then on. The fifteen words mix Arabic and English,
    // so phrases can run in both directions.
    static const QStringList made = {u"دفعة"_s,     u"من"_s,    u"العميل"_s,   u"عن"_s,      u"فاتورة"_s,
                                     u"المبيعات"_s, u"لشهر"_s,  u"آذار"_s,     u"مع"_s,      u"خصم"_s,
                                     u"تعجيل"_s,    u"الدفع"_s, u"والضريبة"_s, u"Invoice"_s, u"payment"_s};
    return made;
}

// Gives least to most words, the same ones for the same seed. With seed 31 and 1 to 12 words, the
// count is 1 + 31 % 12 = 8 and the words start at index 31 / 7 = 4, then go on to 9, 14, 4 and so
// on. The seed must not be negative, since the remainder would then give a negative index.
inline QString phrase(int seed, int least, int most) {
    const int count = least + seed % (most - least + 1);
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(words()[(seed / 7 + i * 5) % words().size()]);
    return out.join(u' ');
}

// The day stops at 28 so that it exists in each month. Month and day advance together: 0 gives
// 2025-01-01, 1 gives 2025-02-02 and 30 gives 2025-07-03, so successive rows are not in date
// order, and the dates repeat after 84.
inline QString isoDay(int at) {
    return u"2025-%1-%2"_s.arg(at % 12 + 1, 2, 10, QChar(u'0')).arg(at % 28 + 1, 2, 10, QChar(u'0'));
}

inline S::AccountStatement statementOf(int count) {
    S::AccountStatement made;
    made.accountId = u"a1"_s;
    // The heading figures are fixed and agree with one another (12500 + 625250000 - 490125000 =
    // 135137500), but they are not summed from the lines and don't change with `count`.
    made.openingBalance = u"12500"_s;
    made.totalDebit = u"625250000"_s;
    made.totalCredit = u"490125000"_s;
    made.closingBalance = u"135137500"_s;
    made.lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        S::StatementLine line;
        line.date = isoDay(i);
        line.sourceType = i % 3 ? u"salesInvoice"_s : u"receipt"_s;
        line.sourceId = QString::number(i);
        line.sourceNumber = QString::number(1000 + i);
        if (i % 5)
            line.reference = u"REF-%1"_s.arg(i * 7919 % 100003);
        line.isReversal = i % 97 == 0;
        line.description = phrase(i * 31, 1, 12);
        if (i % 4 == 0)
            line.costCentreId = u"cc1"_s;
        // One side is always zero: even lines carry a debit, odd ones a credit. The balance below
        // just rises by one a line and is not a running sum of them.
        line.debit = i % 2 ? u"0"_s : u"1250.5"_s;
        line.credit = i % 2 ? u"980.25"_s : u"0"_s;
        line.balance = QString::number(12500 + i) + u".75"_s;
        made.lines.append(std::move(line));
    }
    return made;
}

// A server table of `count` rows under the columns, each row's cells made by `cellsAt` and opening a
// document of the linked kind.
template <class Cells>
S::TableView tableOf(const QString &title, QList<S::TableColumn> columns, int count, const QString &linked,
                     const Cells &cellsAt, QList<QString> totals) {
    // `cellsAt` is called once for each row and has to give its cells in the order of the columns,
    // as `totals` does; neither length is checked here. The link's id is the row's index as text.
    S::TableView made;
    made.title = title;
    made.columns = std::move(columns);
    made.rows.reserve(count);
    for (int at = 0; at < count; ++at)
        made.rows.append({cellsAt(at), false, S::RowLink{linked, QString::number(at)}});
    made.totals = std::move(totals);
    return made;
}

inline S::TableView advancesOf(int count) {
    return tableOf(u"advances"_s,
                   {{u"No."_s, S::CellKind::code, 6, std::nullopt},
                    {u"Date"_s, S::CellKind::date, 10, std::nullopt},
                    {u"Employee"_s, S::CellKind::text, 20, std::nullopt},
                    {u"Amount"_s, S::CellKind::amount, 10, std::nullopt},
                    {u"Paid"_s, S::CellKind::amount, 10, std::nullopt}},
                   count, u"advance"_s,
                   [](int at) {
                       // Row 0 reads 1, 2025-01-01, one word, 100.5 and 0. Amounts run from 100.5
                       // to 999.5, and each third row has nothing paid.
                       return QList<QString>{QString::number(at + 1), isoDay(at), phrase(at, 1, 3),
                                             u"%1.5"_s.arg(at % 900 + 100), at % 3 == 0 ? u"0"_s : u"25"_s};
                   },
                   {QString(), QString(), QString(), u"55000000"_s, u"0"_s});
}

inline S::AssetReport assetsOf(int count) {
    S::AssetReport reply;
    reply.rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        S::AssetView view;
        view.id = u"asset-"_s + QString::number(i);
        view.number = i + 1;
        view.card.code = u"A-"_s + QString::number(10000 + i);
        view.card.name = phrase(i, 1, 4);
        view.card.purchaseDate = isoDay(i);
        view.card.cost = QString::number(1000 + i % 900) + u".250"_s;
        view.card.lifeYears = 5 + i % 10;
        // Types are single words taken in turn, so they repeat every fifteen assets.
        view.card.assetType = words()[i % words().size()];
        if (i % 2)
            view.card.supplier = phrase(i / 3, 1, 2);
        view.card.location = u"Amman"_s;
        // Each seventh asset, from the first on, has no yearly or monthly figure; for the rest the
        // monthly one is the yearly 240.5 divided by 12, rounded to 20.04.
        view.yearly = i % 7 ? u"240.5"_s : u"0"_s;
        view.monthly = i % 7 ? u"20.04"_s : u"0"_s;
        view.accumulated = u"480"_s;
        view.net = u"520.25"_s;
        reply.rows.append(std::move(view));
    }
    // Fixed figures that fit each other, whatever the count: 12000000 is twelve times 1000000, and
    // 52000000 less 24000000 leaves 28000000.
    reply.totals = {u"52000000"_s, u"12000000"_s, u"1000000"_s, u"24000000"_s, u"28000000"_s};
    return reply;
}

inline QList<S::RosterDay> rosterOf(int count) {
    QList<S::RosterDay> days;
    days.reserve(count);
    for (int i = 0; i < count; ++i) {
        S::RosterDay day;
        // The roster is laid out day by day over 300 employees: row 301 is employee 1 on the
        // second day, isoDay(1). Id, code and name all come from i % 300, so an employee keeps
        // them from day to day.
        day.employeeId = QString::number(i % 300);
        day.code = u"3.%1"_s.arg(i % 300);
        day.nameAr = phrase(i % 300, 2, 3);
        day.date = isoDay(i / 300);
        day.shiftName = i % 2 ? u"Night"_s : u"صباحي"_s;
        day.dayType = i % 7 ? u"work"_s : u"rest"_s;
        day.startTime = u"22:00"_s;
        day.endDate = isoDay(i / 300 + 1);
        day.endTime = u"06:00"_s;
        // Matches the shift's hours: 22:00 to 06:00 is eight hours.
        day.minutes = 480;
        days.append(std::move(day));
    }
    return days;
}

inline S::TableView linesOf(int count) {
    return tableOf(u"lines"_s,
                   {{u"Date"_s, S::CellKind::date, 10, std::nullopt},
                    {u"No."_s, S::CellKind::code, 7, std::nullopt},
                    {u"Party"_s, S::CellKind::text, 22, std::nullopt},
                    {u"Code"_s, S::CellKind::code, 10, std::nullopt},
                    {u"Item"_s, S::CellKind::text, 24, std::nullopt},
                    {u"Quantity"_s, S::CellKind::amount, 8, std::nullopt},
                    {u"Price"_s, S::CellKind::amount, 9, std::nullopt},
                    {u"Discount"_s, S::CellKind::amount, 8, std::nullopt},
                    {u"Amount"_s, S::CellKind::amount, 10, u"Sales"_s}},
                   count, u"salesInvoice"_s,
                   [](int at) {
                       // Four successive rows share a number, as lines of one invoice: rows 4 to 7
                       // all show 1001. Code and item both come from at % 5000, so a code always
                       // has the same item name. The amount varies by itself and is not quantity
                       // times price.
                       return QList<QString>{isoDay(at),
                                             QString::number(1000 + at / 4),
                                             phrase(at % 700, 1, 3),
                                             u"A%1"_s.arg(at % 5000),
                                             phrase(at % 5000, 1, 4),
                                             QString::number(at % 9 + 1),
                                             u"%1.250"_s.arg(at % 90 + 1),
                                             at % 4 == 0 ? u"0.5"_s : u"0"_s,
                                             u"%1.75"_s.arg(at % 900 + 10)};
                   },
                   {{}, {}, {}, {}, {}, u"500000"_s, {}, u"12500"_s, u"45000000.5"_s});
}

// An item's movements, a quantity carried into the period before them.
inline S::MovementReport movementsOf(int count) {
    S::MovementReport made;
    made.itemId = u"i1"_s;
    made.code = u"A-1"_s;
    made.name = u"مسامير"_s;
    // The carried quantity enters the closing balance: 40 + 250000 - 180000 = 70040.
    made.carriedForward = u"40"_s;
    made.totalIn = u"250000"_s;
    made.totalOut = u"180000"_s;
    made.balance = u"70040"_s;
    made.rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        S::MovementRow row;
        // Two sales follow each purchase. This one flag picks the document type, the move and the
        // side that gets the quantity, so the three can't disagree.
        const bool sale = i % 3 != 0;
        row.documentType = sale ? u"salesInvoice"_s : u"purchaseInvoice"_s;
        row.documentId = QString::number(i);
        row.move = sale ? S::StockMove::sale : S::StockMove::purchase;
        row.date = isoDay(i);
        row.number = 1000 + i;
        // Only one of the two sides is filled: 1 to 40 pieces in for a purchase, 1 to 12 out for a
        // sale.
        row._in = sale ? u"0"_s : QString::number(i % 40 + 1);
        row.out = sale ? QString::number(i % 12 + 1) : u"0"_s;
        row.balance = QString::number(40 + i % 5000);
        row.unitPrice = u"%1.125"_s.arg(i % 90 + 1);
        // Each fourth movement has no party. The rest draw on 700 parties whose id, code and name
        // share one seed, so a party looks the same wherever it recurs.
        if (i % 4)
            row.party = S::AccountName{u"p"_s + QString::number(i % 700), u"2.%1"_s.arg(i % 700),
                                       phrase(i % 700, 1, 4), std::nullopt};
        row.storeId = i % 2 ? u"s1"_s : u"s2"_s;
        if (i % 5 == 0)
            row.costCentre = S::AccountName{u"c1"_s, u"9"_s, u"المبيعات"_s, std::nullopt};
        made.rows.append(std::move(row));
    }
    return made;
}

// Receipt vouchers of the period, each with its party and amounts.
inline S::VoucherReport vouchersOf(int count) {
    S::VoucherReport made;
    // The parts add up to the total (60000000 + 0 + 35000000), though the rows are not summed into
    // them.
    made.total = u"95000000"_s;
    made.cashAmount = u"60000000"_s;
    made.otherAmount = u"0"_s;
    made.chequesAmount = u"35000000"_s;
    made.rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        S::VoucherSummary voucher;
        voucher.id = QString::number(i);
        voucher.kind = S::VoucherKind::receipt;
        voucher.date = isoDay(i);
        voucher.number = 1 + i;
        if (i % 3)
            voucher.manualNumber = u"M-%1"_s.arg(i * 7919 % 100003);
        voucher.party = {u"p"_s + QString::number(i % 900), u"1.2.%1"_s.arg(i % 900), phrase(i % 900, 1, 4),
                         std::nullopt};
        // Must be set before the amounts below, which copy it. A voucher is paid wholly in cash
        // when i is odd and wholly by cheque when it is even, so its parts always make up its
        // total.
        voucher.total = u"%1.5"_s.arg(i % 9000 + 100);
        voucher.cashAmount = i % 2 ? voucher.total : u"0"_s;
        voucher.otherAmount = u"0"_s;
        voucher.chequesAmount = i % 2 ? u"0"_s : voucher.total;
        voucher.author = u"sam"_s;
        made.rows.append(std::move(voucher));
    }
    return made;
}

// The trial balance and the party reports: account rows of a chart several levels deep.

inline QString accountCode(int at) {
    // The last part is `at` itself, which keeps codes unique: 7 gives 3.2.0007. Four digits is a
    // minimum width, so larger numbers are written in full.
    return u"%1.%2.%3"_s.arg(at % 5 + 1).arg(at / 5 % 40 + 1).arg(at, 4, 10, QChar(u'0'));
}

inline QString amountOf(int at) {
    // Multiples of three give zero; 1 gives 7929.1 and 2 gives 15848.2. The fraction is the
    // remainder written without padding, so its length varies from one to three digits.
    return at % 3 == 0 ? u"0"_s : u"%1.%2"_s.arg(at * 7919 % 2000000 + 10).arg(at % 1000);
}

// A figure of hundreds of millions (100,000,000 to 999,999,999 and a fraction), or zero.
inline QString largeAmountOf(int at) {
    // The product is widened to qint64 before it is multiplied, so it doesn't overflow an int when
    // `at` is large. 1 gives 100007919.1.
    return at % 3 == 0 ? u"0"_s : u"%1.%2"_s.arg(qint64(at) * 7919 % 900000000 + 100000000).arg(at % 1000);
}

// The amounts of one row, from the seed on.
inline void fillAmounts(std::initializer_list<QString *> fields, int seed, QString (*amount)(int) = amountOf) {
    // The seed moves on with each field, so neighbouring fields differ and each third one is zero.
    // From seed 0 the first four are 0, 7929.1, 15848.2 and 0.
    for (QString *field : fields)
        *field = amount(seed++);
}

// An account row's id, code and names (every other one with an English name).
template <class Row> void nameAccount(Row &row, int at) {
    // Works for any row type with these four members. `nameEn` is left as it was for even rows.
    row.accountId = u"a"_s + QString::number(at);
    row.code = accountCode(at);
    row.nameAr = phrase(at, 1, 5);
    if (at % 2)
        row.nameEn = phrase(at / 2, 1, 3);
}

inline S::TrialBalance trialOf(int count) {
    S::TrialBalance made;
    made.from = u"2025-01-01"_s;
    made.to = u"2025-12-31"_s;
    // Each debit and credit pair is set to one figure, so the heading balances whatever the rows
    // hold.
    made.openingDebit = made.openingCredit = u"1250000"_s;
    made.debit = made.credit = u"98000000.5"_s;
    made.closingDebit = made.closingCredit = u"45000000.25"_s;
    made.rows.reserve(count);
    for (int at = 0; at < count; ++at) {
        S::TrialBalanceRow row;
        nameAccount(row, at);
        row.isGroup = at % 11 == 0;
        // Groups, each eleventh row, sit at levels 1 to 3 and the other accounts at 4: row 11 is
        // at level 3, row 22 at 2 and row 33 at 1.
        row.level = row.isGroup ? 1 + at % 3 : 4;
        fillAmounts({&row.openingDebit, &row.openingCredit, &row.debit, &row.credit, &row.closingDebit,
                     &row.closingCredit},
                    at);
        made.rows.append(std::move(row));
    }
    return made;
}

inline S::PartyBalances partyBalancesOf(int count) {
    S::PartyBalances made;
    made.date = u"2025-12-31"_s;
    made.debit = u"125000000.75"_s;
    made.credit = u"0"_s;
    // The six ages add up to the debit of 125000000.75.
    made.ages = {u"50000000"_s, u"25000000"_s, u"0"_s, u"12500000"_s, u"0"_s, u"37500000.75"_s};
    made.rows.reserve(count);
    for (int at = 0; at < count; ++at) {
        S::PartyBalance party;
        nameAccount(party, at);
        // Each fourth party has no phone. The number is padded to eight digits after 07, so row 1
        // has 0700007919.
        if (at % 4)
            party.phone = u"07%1"_s.arg(at * 7919 % 100000000, 8, 10, QChar(u'0'));
        fillAmounts({&party.debit, &party.credit}, at);
        // Six figures, one for each age in the heading. They start from the same seed as the
        // debit, so the first age equals it.
        for (int age = 0; age < 6; ++age)
            party.ages.append(amountOf(at + age));
        made.rows.append(std::move(party));
    }
    return made;
}

// The party movements of `count` parties, their figures made by `amount`.
inline S::PartyMovements partyMovementsOf(int count, QString (*amount)(int) = amountOf) {
    // Takes nine figures from seeds `at` to `at` + 8, then fills sales for an odd seed or
    // purchases for an even one, leaving the other unset.
    const auto filled = [amount](S::PartyMovement &m, int at) {
        fillAmounts({&m.opening, &m.receipts, &m.chequesInHand, &m.payments, &m.returnedCheques, &m.journalDebit,
                     &m.journalCredit, &m.endorsed, &m.balance},
                    at, amount);
        if (at % 2)
            m.sales = amount(at + 9);
        else
            m.purchases = amount(at + 10);
    };
    S::PartyMovements made;
    made.from = u"2025-01-01"_s;
    made.to = u"2025-12-31"_s;
    // Seed 1 is odd, so the total gets sales and no purchases. The fixed sales figure has to be
    // set after this call, which would otherwise overwrite it.
    filled(made.total, 1);
    made.total.sales = u"98000000"_s;
    made.rows.reserve(count);
    for (int at = 0; at < count; ++at) {
        S::PartyMovement party;
        nameAccount(party, at);
        filled(party, at);
        made.rows.append(std::move(party));
    }
    return made;
}

} // namespace bench
