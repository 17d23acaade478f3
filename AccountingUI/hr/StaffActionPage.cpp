// The staff action card's page: the employee, number and date, the rows of the kind, the notes, and an
// advance's instalments; and which typed figures a changed field empties.
#include "AccountingUI/hr/StaffActionController.h"

#include "AccountingKit/CompanyBooks.h"

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using Kind = CardField::Kind;
using Text = std::optional<QString>;
using Details = S::StaffActionDetails;

FieldRef field(const QString &label, Kind kind, CardField::Getter get, CardField::Setter set) {
    return std::make_shared<CardField>(label, std::move(kind), std::move(get), std::move(set));
}

// The details as they are, or empty ones: a details field never finds them absent.
Details detailsOf(const S::StaffActionInput &draft) {
    return draft.details.value_or(Details{});
}

// The member pointer says which detail the field edits, so one function serves texts, figures,
// days and times alike. The setter copies the details, changes that one member and writes the
// whole back: the other details survive, and a draft that had none gains them at the first entry.
FieldRef detailField(StaffActionController *card, const QString &name, Kind kind, Text Details::*member) {
    return field(
        u"field."_s + name, std::move(kind), [card, member] { return detailsOf(card->draft).*member; },
        [card, member](Text value) {
            Details details = detailsOf(card->draft);
            details.*member = std::move(value);
            card->draft.details = std::move(details);
        });
}

// A choice over an enumeration's wire values, showing the first while none is stored.
template <class E>
FieldRef enumField(StaffActionController *card, const QString &name, const QString &titles,
                   QStringList values, std::optional<E> Details::*member) {
    QList<CardField::Entry> entries;
    for (const QString &value : values)
        entries.append({value, kit::text(titles + value)});
    // The list must not be empty, since its first entry is the fallback. The getter only shows
    // that entry; the draft still holds no value until the setter runs.
    const QString shownFirst = values.first();
    return field(
        u"field."_s + name, Kind::choiceOf(std::move(entries)),
        [card, member, shownFirst]() -> Text {
            const std::optional<E> held = detailsOf(card->draft).*member;
            return held ? api::wire(*held) : shownFirst;
        },
        [card, member](Text value) {
            Details details = detailsOf(card->draft);
            // An emptied choice and a wire name the enumeration does not know both end as no
            // value, so the field goes back to showing the first entry.
            details.*member = value ? api::fromWire<E>(*value) : std::nullopt;
            card->draft.details = std::move(details);
        });
}

// Suggestions carry the displayed text alone, unlike the entries of enumField, which pair a wire
// value with its title. That fits typeName, which is held as text and not as an enumeration.
Kind wordsOf(const QString &prefix, const QStringList &names) {
    QStringList words;
    for (const QString &name : names)
        words.append(kit::text(prefix + name));
    return Kind::suggestOf(std::move(words));
}

} // namespace

// Builds the single page for the card's kind: the common rows first, then the kind's own, then the
// notes, with an instalments table added for an advance. The fields read and write the draft
// through their getters and setters, so typed values end up there. The labels matter beyond
// display, because adjustFields finds the changed field by them.
QList<CardPage> StaffActionController::makePages() {
    StaffActionController *card = this; // the fields go with the card's view, never outliving it
    using K = S::StaffActionKind;
    auto employee = field(
        u"employee.number"_s, Kind::accountOf(books->employees()),
        [card]() -> Text {
            // A missing employee is an empty id in the draft but nullopt in the field; the getter
            // and setter translate between the two, and the empty id is what saving refuses.
            return card->draft.accountId.isEmpty() ? std::nullopt : Text(card->draft.accountId);
        },
        [card](Text value) { card->draft.accountId = value.value_or(QString()); });
    auto number = field(
        u"action.number"_s, Kind::fixed,
        [card]() -> Text {
            return card->saved ? Text(QString::number(card->saved->number)) : Text(QString());
        },
        [](Text) {});
    auto date = field(
        u"action.date"_s, Kind::day, [card]() -> Text { return card->draft.date; },
        [card](Text value) {
            if (value) // an emptied date leaves the action's date as it was
                card->draft.date = *value;
        });
    auto notes = field(
        u"action.notes"_s, Kind::text, [card] { return card->draft.notes; },
        [card](Text value) { card->draft.notes = std::move(value); });
    // Kinds with an amount show the same draft.amount, each under its own caption. Those captions
    // are not among the figures in adjustFields, so typing an amount does not empty it again.
    const auto amount = [card](const QString &label) {
        return field(
            label, Kind::amount, [card] { return card->draft.amount; },
            [card](Text value) { card->draft.amount = std::move(value); });
    };
    const auto detail = [card](const QString &name, Kind kind, Text Details::*member) {
        return detailField(card, name, std::move(kind), member);
    };

    QList<QList<FieldRef>> rows = {{employee}, {}, {number, date}};
    switch (kind) {
    case K::advance:
        rows.append({amount(u"action.advance"_s)});
        break;
    case K::deduction:
        rows.append({amount(u"action.value"_s), detail(u"days"_s, Kind::amount, &Details::days)});
        break;
    case K::commission:
        rows.append({detail(u"salesAmount"_s, Kind::amount, &Details::salesAmount),
                     detail(u"percent"_s, Kind::amount, &Details::percent)});
        rows.append({amount(u"action.commission"_s), detail(u"dueOn"_s, Kind::day, &Details::dueOn)});
        break;
    case K::overtime:
        rows.append({enumField<S::OvertimeType>(card, u"overtimeType"_s, u"overtimeType."_s,
                                                {u"workDay"_s, u"dayOff"_s}, &Details::overtimeType)});
        rows.append({detail(u"hours"_s, Kind::amount, &Details::hours), amount(u"action.value"_s)});
        break;
    case K::injury:
        rows.append({detail(u"hospitalOn"_s, Kind::day, &Details::hospitalOn), amount(u"action.value"_s)});
        rows.append({detail(u"inside"_s, Kind::amount, &Details::inside),
                     detail(u"outside"_s, Kind::amount, &Details::outside)});
        rows.append({detail(u"hospitalName"_s, Kind::text, &Details::hospitalName)});
        break;
    case K::penalty:
        rows.append(
            {amount(u"action.penalty"_s),
             detail(u"typeName"_s,
                    wordsOf(u"penaltyType."_s, {u"warning"_s, u"finalWarning"_s, u"cut"_s, u"suspension"_s}),
                    &Details::typeName)});
        break;
    case K::leave:
        // A leave has no amount row, and adjustFields leaves its amount alone. Its days and hours
        // are counts behind other fields: changing startOn or endOn empties days, and changing
        // startTime or endTime empties hours.
        rows.append({detail(u"typeName"_s,
                            wordsOf(u"leaveType."_s, {u"annual"_s, u"sick"_s, u"unpaid"_s, u"departure"_s}),
                            &Details::typeName),
                     enumField<S::LeaveCharge>(card, u"charge"_s, u"leaveCharge."_s,
                                               {u"leave"_s, u"salary"_s, u"none"_s}, &Details::charge)});
        rows.append({detail(u"startTime"_s, Kind::time, &Details::startTime),
                     detail(u"endTime"_s, Kind::time, &Details::endTime)});
        rows.append({detail(u"startOn"_s, Kind::day, &Details::startOn),
                     detail(u"endOn"_s, Kind::day, &Details::endOn)});
        rows.append({detail(u"hours"_s, Kind::amount, &Details::hours),
                     detail(u"days"_s, Kind::amount, &Details::days)});
        rows.append({detail(u"reason"_s, Kind::text, &Details::reason)});
        rows.append({detail(u"address"_s, Kind::text, &Details::address)});
        break;
    case K::bonus:
        rows.append({amount(u"action.bonus"_s)});
        break;
    }
    rows.append({notes});

    QList<std::shared_ptr<RowsEditor>> editors;
    if (kind == K::advance)
        editors.append(std::make_shared<RowsEditor>(
            u"field.instalments"_s,
            QList<RowsEditor::Column>{{u"action.date"_s, Kind(Kind::day), 110},
                                      {u"action.value"_s, Kind(Kind::amount), 120},
                                      {u"action.notes"_s, Kind(Kind::text), 320}},
            [card] {
                // The cells go by position: date, amount, notes, in the order of the columns
                // above. The setter below reads typed rows by the same indexes, so a column added
                // or moved has to change in all three places.
                QList<Values> shown;
                for (const S::Instalment &each :
                     detailsOf(card->draft).instalments.value_or(QList<S::Instalment>()))
                    shown.append({each.date, each.amount, each.notes.value_or(QString())});
                return shown;
            },
            [card](QList<Values> typed) {
                QList<S::Instalment> instalments;
                // A typed row holding only a date becomes an instalment of amount "0" without
                // notes, so a blank amount is not stored as an empty string. The rows replace the
                // whole list, and an emptied table therefore stores an empty one.
                for (const Values &row : std::as_const(typed))
                    instalments.append({row[0], row[1].isEmpty() ? u"0"_s : row[1],
                                        row[2].isEmpty() ? std::nullopt : Text(row[2])});
                Details details = detailsOf(card->draft);
                details.instalments = std::move(instalments);
                card->draft.details = std::move(details);
            }));
    return {{QString(), rows, editors}};
}

// Empties what a changed field has made stale, working on the draft alone. In an overtime,
// changing the hours from 2 to 3 empties the amount; in a leave the same change empties nothing,
// because hours is there a count and not a basis for the amount.
void StaffActionController::adjustFields(CardField &changed) {
    // The server works the amount out again from the figures it rests on; a figure behind a count of
    // days or hours empties that count.
    static const QStringList figures = {u"field.hours"_s,       u"field.days"_s,    u"field.overtimeType"_s,
                                        u"field.salesAmount"_s, u"field.percent"_s, u"field.inside"_s,
                                        u"field.outside"_s};
    const QString &label = changed.label;
    if (figures.contains(label)) {
        if (kind != S::StaffActionKind::leave)
            draft.amount.reset();
    } else if (label == u"field.startOn" || label == u"field.endOn") {
        Details details = detailsOf(draft);
        details.days.reset();
        draft.details = std::move(details);
    } else if (label == u"field.startTime" || label == u"field.endTime") {
        Details details = detailsOf(draft);
        details.hours.reset();
        draft.details = std::move(details);
    }
}

} // namespace ui
