// Serial numbers of a document: their text form, and the books' calls that read, save and report them.
#include "AccountingKit/trade/Serials.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Decimal.h"
#include "AccountingKit/ledger/Calls.h"
#include "stock/Operations.h"

#include <QRegularExpression>

namespace kit {

namespace S = Components::Schemas;

namespace {

// The Unicode space category also covers the no-break space and the wide ideographic space, which
// pasted text may contain. Line breaks are not blanks here; `read` has already split the text at
// them.
bool isBlank(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Text made only of blanks moves `start` up to `end`; the second loop then has nothing to do and
// the result is empty.
QString trimmed(const QString &text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// Whether a code is present decides, not whether it has characters: number A1 with an empty code
// gives A1 and a tab, which `read` can tell from a bare A1.
QString lineOf(const S::SerialNumber &serial) {
    return serial.code ? serial.number + u'\t' + *serial.code : serial.number;
}

// Only the first tab separates. A1, tab, C9, tab, X gives number A1 and a code that still holds
// the second tab. A line that starts with a tab has no number and gives nothing.
std::optional<S::SerialNumber> typed(const QString &line) {
    const qsizetype tab = line.indexOf(u'\t');
    const QString number = trimmed(tab < 0 ? line : line.left(tab));
    if (number.isEmpty())
        return std::nullopt;
    S::SerialNumber serial{number};
    if (tab >= 0) {
        const QString code = trimmed(line.mid(tab + 1));
        // Blanks after the tab count as no code, so a typed line never yields a present but empty
        // one.
        if (!code.isEmpty())
            serial.code = code;
    }
    return serial;
}

// Empty texts leave their fields unset instead of filtering by an empty value; `show` is set in
// every case.
Operations::SerialFilterQuery serialFilter(const QString &number, const QString &text, S::SerialShow show) {
    Operations::SerialFilterQuery filter;
    if (!number.isEmpty())
        filter.number = number;
    if (!text.isEmpty())
        filter.text = text;
    filter.show = show;
    return filter;
}

} // namespace

namespace SerialText {

QString write(const QList<S::SerialNumber> &serials) {
    QStringList lines;
    for (const S::SerialNumber &serial : serials)
        lines.append(lineOf(serial));
    return lines.join(u'\n');
}

QList<S::SerialNumber> read(const QString &text, const QList<S::SerialNumber> &shown) {
    // Unchanged text returns the entries without splitting. This also preserves a number that
    // itself contains a line break, which the split below would cut in two.
    if (!shown.isEmpty() && text == write(shown))
        return shown;
    // The two-character Windows line end comes first, so that it matches as one break.
    static const QRegularExpression breaks(QStringLiteral("\r\n|[\n\v\f\r\u0085\u2028\u2029]"));
    // Marks which shown entries were handed back. If A1 was shown twice and the text has it three
    // times, the first two lines return the two entries and the third is read as typed.
    QList<bool> used(shown.size(), false);
    QList<S::SerialNumber> serials;
    for (const QString &line : text.split(breaks, Qt::SkipEmptyParts)) {
        qsizetype same = -1;
        // Compares the untrimmed line, so an added trailing space makes it a typed one.
        for (qsizetype i = 0; i < shown.size() && same < 0; ++i)
            if (!used[i] && lineOf(shown[i]) == line)
                same = i;
        if (same >= 0) {
            used[same] = true;
            serials.append(shown[same]);
        } else if (const std::optional<S::SerialNumber> serial = typed(line)) {
            serials.append(*serial);
        }
    }
    return serials;
}

} // namespace SerialText

// A quantity of -3 wants 3 numbers.
Decimal serialsWanted(const S::SerialItem &item) {
    const Decimal quantity = Decimal::fromString(item.quantity.text).value_or(Decimal());
    return quantity.isNegative() ? -quantity : quantity;
}

// Three numbers for a quantity of 3.5 are incomplete; four for a quantity of 3 are not, as a
// surplus does not count here.
bool isIncomplete(const S::SerialItem &item) {
    return Decimal(item.serials.size()) < serialsWanted(item);
}

QCoro::Task<QList<S::SerialItem>> CompanyBooks::serials(QString documentId) const {
    Operations::DocumentSerials::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(documentId)}};
    return askOk(owner->client, &api::Client::documentSerials, std::move(input));
}

QCoro::Task<void> CompanyBooks::saveSerials(QList<S::SerialInput> serials, QString documentId) const {
    Operations::SaveDocumentSerials::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(documentId)}, .body = {std::move(serials)}};
    return askOkVoid(owner->client, &api::Client::saveDocumentSerials, std::move(input));
}

QCoro::Task<QList<S::SerialRow>> CompanyBooks::readSerials(QByteArray file) const {
    Operations::ReadSerials::Input input{.path = path(),
                                         .body = {api::ByteStream::fromData(std::move(file))}};
    return askOk(owner->client, &api::Client::readSerials, std::move(input));
}

// Table and file build their query through serialFilter, so a filter added there reaches both.
QCoro::Task<S::TableView> CompanyBooks::serialReport(QString number, QString text, S::SerialShow show) const {
    Operations::SerialReport::Input input{.path = path(),
                                          .query = {serialFilter(number, text, show), fileLanguage()}};
    return askOk(owner->client, &api::Client::serialReport, std::move(input));
}

QCoro::Task<QByteArray> CompanyBooks::serialReportFile(QString number, QString text, S::SerialShow show,
                                                       S::ReportFormat format) const {
    Operations::SerialReportFile::Input input{
        .path = path(), .query = {serialFilter(number, text, show), format, fileLanguage()}};
    return askFile(owner->client, &api::Client::serialReportFile, std::move(input));
}

} // namespace kit
