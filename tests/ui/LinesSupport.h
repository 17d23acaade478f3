// A lines screen over a sales invoice draft, with one field above the table and one below, and an item
// finder that answers from a small catalogue after a pause, noting every lookup it runs.
#pragma once

#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Lines.h"
#include "ui/FrameSupport.h"
#include "ui/UiSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace ui_testing {

namespace S = Components::Schemas;

inline S::ItemView catalogueItem(const QString &id, const QString &code, const QString &name,
                                 const QString &price) {
    S::ItemView item;
    item.id = id;
    item.card.code = code;
    item.card.name = name;
    item.card.nameEn = name;
    item.card.prices.sale = price;
    return item;
}

class SlowFinder : public ui::ItemFinder {
public:
    QMap<QString, S::ItemView> items = {
        {QStringLiteral("12"), catalogueItem(QStringLiteral("i12"), QStringLiteral("12"),
                                             QStringLiteral("زيت زيتون ١ لتر"), QStringLiteral("4.5"))},
        {QStringLiteral("34"), catalogueItem(QStringLiteral("i34"), QStringLiteral("34"),
                                             QStringLiteral("Olive soap"), QStringLiteral("1.25"))},
    };
    int pauseMs = 60;
    QStringList asked;
    int running = 0;
    int mostRunning = 0;

    // Every item of the catalogue is a candidate of any text.
    void textChanged(QLineEdit *field) override {
        ui::ItemFinder::textChanged(field);
        if (field->text().trimmed().isEmpty())
            return;
        QList<ui::Choice> choices;
        for (const S::ItemView &item : items)
            choices.append({item.id, item.card.code, item.card.name, {}});
        popup->show(choices, {}, field);
    }

    QCoro::Task<S::ItemView> lookUp(QPointer<QLineEdit>, QString text) override {
        const std::optional<ui::Choice> clicked = isClicked ? popup->chosen() : std::nullopt;
        cancel();
        const QString code = clicked ? clicked->code : kit::Digits::latin(text).trimmed();
        asked.append(code);
        mostRunning = std::max(mostRunning, ++running);
        QPointer<SlowFinder> self(this);
        co_await QCoro::sleepFor(std::chrono::milliseconds(pauseMs));
        if (!self) // the screen closed meanwhile
            throw kit::ServerError(QStringLiteral("item.unknown"));
        --running;
        if (!items.contains(code))
            throw kit::ServerError(QStringLiteral("item.unknown"), {{QStringLiteral("code"), code}});
        co_return items.value(code);
    }
};

// The invoice's lines behind the base: quantity, price and discount take typing.
class InvoiceLines : public ui::LinesController {
public:
    using C = ui::LineColumn;

    kit::InvoiceDraft draft{S::InvoiceKind::sale, std::nullopt, std::nullopt};
    QLineEdit *const reference = new QLineEdit;
    QLineEdit *const notes = new QLineEdit;
    SlowFinder *const slow;
    QString committedReference;
    bool quickSale = false;
    std::optional<C> skipped;

    InvoiceLines(std::shared_ptr<kit::CompanyBooks> books, SlowFinder *finder)
        : LinesController(std::move(books), finder), slow(finder) {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(reference);
        layout->addWidget(makeTable());
        layout->addWidget(notes);
        layout->addWidget(message);
        hook({reference, notes});
        isEditing = true;
        reloadTable();
        ui::applyLayoutDirection(this);
    }

    ScreenController *freshCopy() override {
        auto *finder = new SlowFinder;
        finder->items = slow->items;
        auto *copy = new InvoiceLines(books, finder);
        copy->draft = draft;
        return copy;
    }

    QList<C> columns() const override {
        return {C::line, C::code, C::name, C::unit, C::quantity, C::price, C::discount, C::total};
    }
    QList<C> editableColumns() const override { return {C::code, C::quantity, C::price, C::discount}; }
    QList<QWidget *> headerFields() const override { return {reference}; }
    QList<QWidget *> extraHeaderFields() const override { return {notes}; }
    int lineCount() const override { return int(draft.lines.size()); }
    bool returnGoesToNextLine() const override { return quickSale; }
    bool skipsColumn(C column, int) const override { return column == skipped; }

    QString text(C column, int row) const override {
        const kit::InvoiceDraft::Line &line = draft.lines.at(row);
        const bool empty = line.isEmpty();
        switch (column) {
        case C::line:
            return QString::number(row + 1);
        case C::code:
            return line.code;
        case C::name:
            return line.name;
        case C::unit:
            return line.unit;
        case C::quantity:
            return empty ? QString() : kit::Amount::show(line.quantity);
        case C::price:
            return empty ? QString() : kit::Amount::show(line.price);
        case C::discount:
            return line.discount.shown();
        case C::total:
            return empty ? QString() : kit::Amount::show(line.total());
        default:
            return {};
        }
    }
    ui::LineIdentity lineID(int row) const override {
        const kit::InvoiceDraft::Line &line = draft.lines.at(row);
        return {line.id, line.itemId, line.code};
    }
    void appendLine() override { draft.lines.append(kit::InvoiceDraft::Line()); }
    void clearLine(int row) override {
        kit::InvoiceDraft::Line empty;
        empty.id = draft.lines[row].id;
        draft.lines[row] = empty;
    }
    void removeLine(int row) override { draft.lines.removeAt(row); }

    QCoro::Task<void> enter(S::ItemView item, QString typed, QUuid id) override {
        const std::optional<int> at = row(id);
        if (!at)
            co_return;
        kit::InvoiceDraft::Line line(item, typed, {}, draft.kind, draft.isWholesale);
        line.id = id;
        line.quantity = kit::Decimal(1);
        draft.lines[*at] = line;
    }
    void setValue(const QString &typed, C column, int row) override {
        kit::InvoiceDraft::Line &line = draft.lines[row];
        if (column == C::discount) {
            const std::optional<kit::Discount> discount = kit::Discount::fromTyped(typed);
            if (!discount)
                throw kit::ServerError(QStringLiteral("client.amountInvalid"));
            line.discount = *discount;
            return;
        }
        const std::optional<kit::Decimal> value = kit::Amount::parse(typed);
        if (!value)
            throw kit::ServerError(QStringLiteral("client.amountInvalid"));
        if (column == C::quantity)
            line.quantity = *value;
        else
            line.typed(*value);
    }
    void commitHeader(QWidget *field) override {
        if (field == reference)
            committedReference = reference->text();
    }
};

// The screen in a shown window, on books of the loopback server.
struct LinesWindow {
    OpenBooks open;
    SlowFinder *finder = new SlowFinder;
    InvoiceLines screen{open.books(), finder};

    LinesWindow() { showWindow(&screen, {1100, 360}); }

    QLineEdit *cell(ui::LineColumn column, int row) {
        QLineEdit *field = screen.textField(column, row);
        if (field)
            field->setFocus();
        return field;
    }
    QWidget *focused() const { return QApplication::focusWidget(); }
    std::optional<ui::CellPosition> focusedCell() const { return screen.cellPosition(focused()); }
    // Waits until the focus reaches the cell.
    bool reaches(ui::LineColumn column, int row, int timeoutMs = 3000) {
        testing_support::spinUntil([&] { return focusedCell() == ui::CellPosition{column, row}; }, timeoutMs);
        return focusedCell() == ui::CellPosition{column, row};
    }
};

} // namespace ui_testing
