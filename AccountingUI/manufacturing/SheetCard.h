// What the material and stock sheet cards share: the draft made from a saved sheet, the save through the
// books, the delete question, the place text of a new sheet and the right that lets them change, with the
// number and day fields of their heads.
#pragma once

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/cards/CardController.h"

#include <optional>

namespace ui {

// The sheet's number (empty: the server numbers it) and day (empty keeps the day).
FieldRef sheetNumberField(std::optional<qint32> *number);
FieldRef sheetDayField(QString *date);

template <class View, class Draft> class SheetCard : public CardController<View, Draft> {
public:
    using CardController<View, Draft>::CardController;

    Draft draftFrom(const View &view) override { return Draft(view); }
    QCoro::Task<View> save() override {
        Draft sent = this->draft;
        std::optional<View> over = this->saved;
        View stored = co_await this->books->save(std::move(sent), std::move(over));
        co_return stored;
    }
    QString deleteQuestion() const override { return this->t(u"materialSheet.deleteQuestion"); }
    QString placeText(const std::optional<View> &view) const override {
        return view ? QString() : this->t(u"journal.status.new");
    }
    bool mayEdit() const override { return this->books->can(QStringLiteral("manufacturing.manage")); }
};

} // namespace ui
