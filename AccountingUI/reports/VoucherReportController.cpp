#include "AccountingUI/reports/VoucherReportController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/GridWiring.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

QStringList amountKeys(bool collection) {
    QStringList keys{u"voucher.reportTotal"_s, u"voucher.cashShort"_s};
    if (!collection)
        keys.append(u"voucher.reportOther"_s);
    keys.append(u"voucher.chequesShort"_s);
    if (collection)
        keys.append(u"voucher.commission"_s);
    return keys;
}

QList<Grid::Column> columns(bool collection) {
    using K = Grid::Kind;
    QList<Grid::Column> list;
    if (collection)
        list = {{u"voucher.reportDate"_s, {}, K::code, 95},
                {u"cheque.voucherNumber"_s, {}, K::code, 80},
                {u"cheque.column.customer"_s, {}, K::text, 280}};
    else
        list = {{u"account.code"_s, {}, K::code, 90}, {u"journal.accountName"_s, {}, K::text, 240}};
    for (const QString &key : amountKeys(collection))
        list.append({key, {}, K::amount, 110});
    if (!collection)
        list << Grid::Column{u"voucher.reportDate"_s, {}, K::code, 95}
             << Grid::Column{u"cheque.voucherNumber"_s, {}, K::code, 80}
             << Grid::Column{u"voucher.reference"_s, {}, K::code, 90};
    return list;
}

QList<TotalPair> totalPairs(bool collection) {
    QList<TotalPair> pairs{makeTotalPair(u"voucher.count"_s)};
    for (const QString &key : amountKeys(collection))
        pairs.append(makeTotalPair(key));
    return pairs;
}

const QList<S::VoucherSort> sorts = {S::VoucherSort::number, S::VoucherSort::reference, S::VoucherSort::date,
                                     S::VoucherSort::amount, S::VoucherSort::party};

} // namespace

VoucherReportController::VoucherReportController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                                 kit::VoucherReportOptions given, kit::ReportFilter start,
                                                 QWidget *parent)
    : AccountReportController(std::move(openBooks), given.accountId, std::move(start), parent),
      options(std::move(given)), kind(new QComboBox(this)), salesman(new QComboBox(this)),
      governorate(new QComboBox(this)), city(new QComboBox(this)), sort(new QComboBox(this)),
      numberFrom(new QLineEdit(this)), numberTo(new QLineEdit(this)), amountFrom(new QLineEdit(this)),
      amountTo(new QLineEdit(this)), author(new QLineEdit(this)), totals(totalPairs(options.isCollection)),
      table(columns(options.isCollection)) {
    kind->addItem(t(u"documentType.paymentVoucher"));
    kind->addItem(t(u"documentType.receiptVoucher"));
    kind->setCurrentIndex(options.kind == S::VoucherKind::receipt ? 1 : 0);
    for (const char *each : {"number", "reference", "date", "amount", "party"})
        sort->addItem(t(u"voucher.sort."_s + QLatin1String(each)));
    sort->setCurrentIndex(std::max<int>(0, int(sorts.indexOf(options.sort))));
    QList<std::pair<QString, QString>> salesmen;
    for (const S::AccountInfo &account : books->salesmen())
        salesmen.append({account.id, t.name(account.nameAr, account.nameEn)});
    refillChoice(salesman, u"report.allSalesmen"_s, salesmen, options.salesmanId);
    refillChoice(governorate, u"report.allGovernorates"_s, {}, std::nullopt);
    refillChoice(city, u"report.allCities"_s, {}, std::nullopt);
    numberFrom->setText(options.numberFrom ? QString::number(*options.numberFrom) : QString());
    numberTo->setText(options.numberTo ? QString::number(*options.numberTo) : QString());
    amountFrom->setText(options.amountFrom ? kit::Amount::show(*options.amountFrom) : QString());
    amountTo->setText(options.amountTo ? kit::Amount::show(*options.amountTo) : QString());
    author->setText(options.author);
    for (QLineEdit *field : {numberFrom, numberTo, amountFrom, amountTo}) {
        field->setFixedWidth(80);
        keepLeftToRight(field);
    }
    author->setFixedWidth(120);
    if (options.isCollection) {
        for (QWidget *unused : std::initializer_list<QWidget *>{
                 kind, governorate, city, sort, numberFrom, numberTo, amountFrom, amountTo, author, accountField,
                 accountField->nameLabel})
            unused->hide();
    }
    QPointer<VoucherReportController> self(this);
    wireGrid(table, this, [this](int row) { openRow(row); });
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->loadPlaces();
    });
}

std::optional<qint64> VoucherReportController::readNumber(const QString &text) {
    bool ok = false;
    const qint64 number = kit::Digits::latin(text).trimmed().toLongLong(&ok);
    if (!ok || number < 1 || number > 2147483647)
        return std::nullopt;
    return number;
}

QCoro::Task<void> VoucherReportController::loadPlaces() {
    QPointer<VoucherReportController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    try {
        const S::Places places = co_await open->places();
        if (!self)
            co_return;
        QList<std::pair<QString, QString>> governorates, cities;
        for (const QString &name : places.governorates)
            governorates.append({name, name});
        for (const QString &name : places.cities)
            cities.append({name, name});
        refillChoice(governorate, u"report.allGovernorates"_s, governorates, options.governorate);
        refillChoice(city, u"report.allCities"_s, cities, options.city);
    } catch (...) {
        // Without the places, governorate and city stay at all.
    }
}

QString VoucherReportController::screenTitle() const {
    return t(options.isCollection ? u"map.6.06" : u"map.6.04");
}

ReportController *VoucherReportController::makeCopy() {
    kit::VoucherReportOptions carried = options;
    carried.accountId = accountField->account() ? std::optional<QString>(accountField->account()->id) : std::nullopt;
    carried.salesmanId = chosenString(salesman);
    auto *copy = new VoucherReportController(books, carried, filter);
    return copy;
}

QList<QWidget *> VoucherReportController::filterViews() {
    if (options.isCollection)
        return {captionLabel(u"details.salesman"_s), salesman};
    return {kind,     captionLabel(u"cheque.voucherNumber"_s), numberFrom, numberTo,
            captionLabel(u"voucher.reportTotal"_s),     amountFrom, amountTo,
            captionLabel(u"voucher.reportAuthor"_s),    author};
}

QList<QWidget *> VoucherReportController::secondRowViews() {
    if (options.isCollection)
        return {};
    return {captionLabel(u"cheque.column.customer"_s), accountField, accountField->nameLabel, governorate, city,
            salesman, captionLabel(u"cheque.sort"_s), sort};
}

QList<QLineEdit *> VoucherReportController::inputFields() {
    QList<QLineEdit *> fields;
    if (!options.isCollection)
        fields = {numberFrom, numberTo, amountFrom, amountTo, author, accountField};
    fields.append(ReportController::inputFields());
    return fields;
}

QList<std::optional<QString>> VoucherReportController::rowKeys() const {
    QList<std::optional<QString>> keys;
    if (report)
        for (const S::VoucherSummary &voucher : report->rows)
            keys.append(voucher.party.id);
    return keys;
}

bool VoucherReportController::checkFilterField(QLineEdit *field) {
    const QString text = kit::Digits::latin(field->text()).trimmed();
    QString failure;
    if (field == numberFrom || field == numberTo) {
        std::optional<qint64> &option = field == numberFrom ? options.numberFrom : options.numberTo;
        if (text.isEmpty()) {
            option.reset();
        } else if (const std::optional<qint64> number = readNumber(text)) {
            option = number;
        } else {
            failure = u"client.numberInvalid"_s;
        }
    } else if (field == amountFrom || field == amountTo) {
        std::optional<kit::Decimal> &option = field == amountFrom ? options.amountFrom : options.amountTo;
        const std::optional<kit::Decimal> amount = kit::Amount::parse(text);
        if (!amount) {
            failure = u"client.amountInvalid"_s;
        } else if (text.isEmpty()) {
            option.reset();
            field->clear();
        } else {
            option = amount;
            field->setText(kit::Amount::show(*amount));
        }
    } else if (field == author) {
        options.author = field->text().trimmed();
    } else {
        return AccountReportController::checkFilterField(field);
    }
    if (!failure.isEmpty()) {
        show(std::make_exception_ptr(kit::ServerError(failure)));
        return false;
    }
    clearMessage();
    return true;
}

void VoucherReportController::search() {
    if (!options.isCollection) {
        AccountReportController::search();
        return;
    }
    salesman->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<void> VoucherReportController::load(kit::ReportFilter given) {
    options.salesmanId = chosenString(salesman);
    if (options.isCollection) {
        options.kind = S::VoucherKind::receipt;
        if (!options.salesmanId)
            throw kit::ServerError(u"client.chooseSalesman"_s);
    } else {
        options.kind = kind->currentIndex() == 1 ? S::VoucherKind::receipt : S::VoucherKind::payment;
        options.sort = sorts.value(sort->currentIndex(), S::VoucherSort::number);
        options.accountId =
            accountField->account() ? std::optional<QString>(accountField->account()->id) : std::nullopt;
        options.governorate = chosenString(governorate);
        options.city = chosenString(city);
    }
    return loadReport(std::move(given), options);
}

QStringList VoucherReportController::cells(const S::VoucherSummary &voucher) const {
    const QString name = t.name(voucher.party.nameAr, voucher.party.nameEn);
    const QString date = shownDay(voucher.date);
    const QString number = QString::number(voucher.number);
    if (options.isCollection)
        return {date,
                number,
                name,
                amountCell(voucher.total),
                amountCell(voucher.cashAmount),
                amountCell(voucher.chequesAmount),
                amountCell(voucher.commission.value_or(u"0"_s))};
    return {voucher.party.code,
            name,
            amountCell(voucher.total),
            amountCell(voucher.cashAmount),
            amountCell(voucher.otherAmount),
            amountCell(voucher.chequesAmount),
            date,
            number,
            voucher.manualNumber.value_or(QString())};
}

QCoro::Task<void> VoucherReportController::loadReport(kit::ReportFilter given, kit::VoucherReportOptions asked) {
    QPointer<VoucherReportController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    S::VoucherReport answer = co_await open->voucherReport(given, asked);
    if (!self)
        co_return;
    report = answer;
    QList<Grid::Row> rows;
    rows.reserve(answer.rows.size());
    for (const S::VoucherSummary &voucher : answer.rows)
        rows.append({cells(voucher)});
    table.rows = std::move(rows);
    table.reload();
    QStringList values{QString::number(answer.rows.size()), shownAmount(answer.total),
                       shownAmount(answer.cashAmount)};
    if (!options.isCollection)
        values.append(shownAmount(answer.otherAmount));
    values.append(shownAmount(answer.chequesAmount));
    if (options.isCollection)
        values.append(shownAmount(answer.commission.value_or(u"0"_s)));
    for (qsizetype i = 0; i < totals.size() && i < values.size(); ++i)
        totals[i].value->setText(values[i]);
}

QCoro::Task<QByteArray> VoucherReportController::file(S::ReportFormat format) {
    return books->voucherReportFile(filter, options, format);
}

void VoucherReportController::openRow(int row) {
    if (!report || row < 0 || row >= report->rows.size() || !app)
        return;
    const S::VoucherSummary &voucher = report->rows[row];
    // The shell brings forward a tab that shows it already, or opens it in this one.
    app->showDocument(voucher.kind == S::VoucherKind::receipt ? u"receiptVoucher"_s : u"paymentVoucher"_s,
                      voucher.id);
}

void VoucherReportController::showEvent(QShowEvent *event) {
    AccountReportController::showEvent(event);
    QPointer<VoucherReportController> self(this);
    focusWhenIdle(this, options.isCollection ? static_cast<QLineEdit *>(fromField) : numberFrom,
                  [self] { return !self || self->report.has_value(); });
}

} // namespace ui
