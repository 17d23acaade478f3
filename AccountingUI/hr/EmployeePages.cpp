// The employee card's four pages: every field with its kind and the part of the draft it edits, and the
// six list editors of custody, education and past record.
#include "AccountingUI/hr/EmployeeController.h"

#include "AccountingKit/Formats.h"

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using Kind = CardField::Kind;
using Text = std::optional<QString>;

// Labels the field with the translation key "field." plus its name, so "birthDate" becomes
// "field.birthDate". The getter and setter are the field's link to the draft; nothing is copied
// out here.
FieldRef field(const QString &name, Kind kind, CardField::Getter get, CardField::Setter set) {
    return std::make_shared<CardField>(u"field."_s + name, std::move(kind), std::move(get), std::move(set));
}

// The part of the draft a field edits: the card or the pay.
template <class Part> using PartOf = Part *(*)(kit::EmployeeDraft &);

// Binds a text member of the card or the pay to a field. The lambdas keep the card and the member
// pointer and look up the part on each call. They hold no pointer into the draft, so a field still
// reads and writes the current values after card->draft is assigned anew.
template <class Part>
FieldRef textField(EmployeeController *card, PartOf<Part> part, const QString &name, Kind kind,
                   Text Part::*member) {
    return field(
        name, std::move(kind), [card, part, member] { return part(card->draft)->*member; },
        [card, part, member](Text value) { part(card->draft)->*member = std::move(value); });
}

// Accepts a text only when the whole of it is an integer that fits 32 bits, after its digits are
// turned to Latin ones. "30" gives 30, while "", "3.5" and "3000000000" give no value, so a caller
// cannot tell an empty text from an unreadable one.
std::optional<qint32> readNumber(const QString &text) {
    bool ok = false;
    const qint32 read = kit::Digits::latin(text).toInt(&ok);
    return ok ? std::optional(read) : std::nullopt;
}

// Shows an integer member as text and parses it back on commit. Clearing the field and typing
// something readNumber refuses both leave the member absent; the earlier count is not kept.
template <class Part>
FieldRef countField(EmployeeController *card, PartOf<Part> part, const QString &name,
                    std::optional<qint32> Part::*member) {
    return field(
        name, Kind::count,
        [card, part, member]() -> Text {
            const std::optional<qint32> value = part(card->draft)->*member;
            return value ? Text(QString::number(*value)) : std::nullopt;
        },
        [card, part, member](Text value) {
            part(card->draft)->*member = value ? readNumber(*value) : std::nullopt;
        });
}

// A yes/no choice shows its default while the value is absent; a committed choice always stores one.
template <class Part>
FieldRef yesNoField(EmployeeController *card, PartOf<Part> part, const QString &name,
                    QList<CardField::Entry> entries, std::optional<bool> Part::*member, bool absentShows) {
    return field(
        name, Kind::choiceOf(std::move(entries)),
        [card, part, member, absentShows]() -> Text {
            // Reading does not write the default back: the member stays absent in the draft until
            // the setter runs. The setter stores true for "1" and false for everything else, an
            // absent value included, so entries passed to this field must use "1" for the true
            // side.
            return (part(card->draft)->*member).value_or(absentShows) ? u"1"_s : u"0"_s;
        },
        [card, part, member](Text value) { part(card->draft)->*member = value == u"1"_s; });
}

// A plain function, so that its address fits PartOf and can be copied into the field lambdas. The
// pointer it returns is into the given draft and is meant to be used at once, not stored.
S::EmployeeCard *cardPart(kit::EmployeeDraft &draft) {
    return &draft.card;
}
S::EmployeePay *payPart(kit::EmployeeDraft &draft) {
    return &draft.pay;
}

// ---- the list editors: one row of texts per item, an empty cell an absent field

QString cell(const Text &value) {
    return value.value_or(QString());
}
// The inverse of cell, except that an absent value and an empty text both come back as absent.
Text absentIfEmpty(const QString &text) {
    return text.isEmpty() ? std::nullopt : Text(text);
}

// Connects a list member of the card to a table of texts. Reading turns each item into a row;
// writing rebuilds the entire list from the rows, so an item keeps only what its columns carry.
// The columns, toRow and fromRow must therefore agree on order and number of cells, and a member
// added to an item needs a place in all three.
template <class Item>
std::shared_ptr<RowsEditor>
listEditor(EmployeeController *card, const QString &title, QList<RowsEditor::Column> columns,
           std::optional<QList<Item>> S::EmployeeCard::*list, std::function<Values(const Item &)> toRow,
           std::function<Item(const Values &)> fromRow) {
    return std::make_shared<RowsEditor>(
        title, std::move(columns),
        [card, list, toRow] {
            QList<Values> rows;
            // An absent list reads as no rows. value_or yields a copy that lives as long as the
            // loop does, so the draft is not touched by reading.
            for (const Item &item : (card->draft.card.*list).value_or(QList<Item>()))
                rows.append(toRow(item));
            return rows;
        },
        [card, list, fromRow](QList<Values> rows) {
            QList<Item> items;
            // The const view keeps the loop from detaching, and so copying, a list whose data is
            // shared.
            for (const Values &row : std::as_const(rows))
                items.append(fromRow(row));
            card->draft.card.*list = std::move(items); // no rows: an empty list, not an absent one
        });
}

// Column titles use the same "field." keys as the single fields, so "name" is titled by
// "field.name" in each list that has such a column.
RowsEditor::Column column(const char *name, Kind::Case kind, double width) {
    return {u"field."_s + QLatin1StringView(name), Kind(kind), width};
}

} // namespace

// Builds the fields and list editors anew on each call, bound to this card's draft. A page takes
// its title key, then its rows of fields, then its list editors; either of the last two may be
// empty.
QList<CardPage> EmployeeController::makePages() {
    EmployeeController *card = this; // the fields go with the card's view, never outliving it
    // Shorthand for a text field of the card part; p below does the same for the pay part. Which
    // one is used decides where the edit lands in the draft.
    const auto c = [card](const QString &name, Kind kind, Text S::EmployeeCard::*member) {
        return textField<S::EmployeeCard>(card, &cardPart, name, std::move(kind), member);
    };
    const auto p = [card](const QString &name, Kind kind, Text S::EmployeePay::*member) {
        return textField<S::EmployeePay>(card, &payPart, name, std::move(kind), member);
    };
    // The values "1" and "0" are the ones yesNoField reads and writes; only the wording beside
    // them may change freely.
    const QList<CardField::Entry> yesNo = {{u"1"_s, t(u"choice.yes")}, {u"0"_s, t(u"choice.no")}};
    // Turns key endings into translated suggestions: prefix "maritalStatus." with "single" looks
    // up "maritalStatus.single". Unlike the entries of a choice, the suggestions are the
    // translated words alone, with no language-neutral value beside them.
    const auto words = [this](const QString &prefix, QStringList names) {
        for (QString &each : names)
            each = t(prefix + each);
        return Kind::suggestOf(std::move(names));
    };

    // Gender is an enum in the draft and a text in the field. The values "male" and "female" have
    // to match the wire spellings, because the getter reports the held gender as api::wire writes
    // it.
    auto gender = field(
        u"gender"_s,
        Kind::choiceOf(
            {{QString(), u"-"_s}, {u"male"_s, t(u"gender.male")}, {u"female"_s, t(u"gender.female")}}),
        [card]() -> Text {
            const std::optional<S::Gender> held = card->draft.card.gender;
            return held ? Text(api::wire(*held)) : std::nullopt;
        },
        [card](Text value) {
            card->draft.card.gender = value ? api::fromWire<S::Gender>(*value) : std::nullopt;
        });
    // The choice starts with a "-" entry for no section. The rest is filled once from the sections
    // the card was built with, each under its id and its translated name.
    QList<CardField::Entry> sectionEntries = {{QString(), u"-"_s}};
    for (const S::SectionView &section : sections)
        sectionEntries.append({section.id, t.name(section.section.nameAr, section.section.nameEn)});
    auto section = field(
        u"sectionId"_s, Kind::choiceOf(std::move(sectionEntries)),
        [card] { return card->draft.card.sectionId; },
        [card](Text value) {
            // The "-" entry carries an empty text, which is stored as an absent section and not as
            // an empty id.
            card->draft.card.sectionId = value && !value->isEmpty() ? value : std::nullopt;
        });

    using Card = S::EmployeeCard;
    using Pay = S::EmployeePay;
    // Each inner brace is one row of the page, and the one empty brace is a row without fields. An
    // absent isPermanent or hasLeft is shown as no.
    CardPage basic{
        u"employee.page.basic"_s,
        {{c(u"birthDate"_s, Kind::day, &Card::birthDate), c(u"birthPlace"_s, Kind::text, &Card::birthPlace),
          c(u"nationality"_s, Kind::text, &Card::nationality)},
         {gender, c(u"religion"_s, Kind::text, &Card::religion),
          c(u"maritalStatus"_s,
            words(u"maritalStatus."_s, {u"single"_s, u"married"_s, u"divorced"_s, u"widowed"_s}),
            &Card::maritalStatus)},
         {c(u"phone"_s, Kind::code, &Card::phone), c(u"mobile"_s, Kind::code, &Card::mobile),
          c(u"nationalNumber"_s, Kind::code, &Card::nationalNumber)},
         {c(u"address"_s, Kind::text, &Card::address)},
         {},
         {section, c(u"jobTitle"_s, Kind::text, &Card::jobTitle)},
         {c(u"hiredOn"_s, Kind::day, &Card::hiredOn),
          yesNoField<Card>(card, &cardPart, u"isPermanent"_s, yesNo, &Card::isPermanent, false),
          c(u"permanentOn"_s, Kind::day, &Card::permanentOn)},
         {c(u"employmentType"_s, Kind::text, &Card::employmentType),
          yesNoField<Card>(card, &cardPart, u"hasLeft"_s, yesNo, &Card::hasLeft, false),
          c(u"leftOn"_s, Kind::day, &Card::leftOn)},
         {countField<Card>(card, &cardPart, u"annualLeave"_s, &Card::annualLeave),
          countField<Card>(card, &cardPart, u"leaveBalance"_s, &Card::leaveBalance),
          countField<Card>(card, &cardPart, u"sickLeave"_s, &Card::sickLeave)},
         {c(u"phone1"_s, Kind::code, &Card::phone1), c(u"phone2"_s, Kind::code, &Card::phone2),
          c(u"fax"_s, Kind::code, &Card::fax)},
         {c(u"extension"_s, Kind::code, &Card::_extension)}},
        {}};

    // The salary type is a yes/no member under other words: "1" is daily and sets isDaily to true,
    // "0" is monthly and sets it to false. An absent value shows as monthly.
    const QList<CardField::Entry> salaryTypes = {{u"1"_s, t(u"employee.daily")},
                                                 {u"0"_s, t(u"employee.monthly")}};
    // The custody list is shown on the financial page but belongs to the card part of the draft,
    // not to the pay.
    auto custody = listEditor<S::CustodyItem>(
        card, u"field.custody"_s,
        {column("name", Kind::text, 220), column("deliveredOn", Kind::day, 100),
         column("returnedOn", Kind::day, 100), column("notes", Kind::text, 260)},
        &Card::custody,
        [](const S::CustodyItem &item) {
            return Values{item.name, cell(item.deliveredOn), cell(item.returnedOn), cell(item.notes)};
        },
        [](const Values &row) {
            // Cells are taken by position, in the order of the columns above. The name is required
            // in the item and is kept even when empty; the other cells become absent when empty. A
            // row of "Laptop", "", "", "" gives an item with a name and three absent fields.
            return S::CustodyItem{row[0], absentIfEmpty(row[1]), absentIfEmpty(row[2]),
                                  absentIfEmpty(row[3])};
        });
    // Fields here edit the pay part. Note the different default of hasSocialSecurity: an absent
    // value shows as yes, whereas the other yes/no fields of the card show no or monthly.
    CardPage financial{
        u"employee.page.financial"_s,
        {{p(u"salary"_s, Kind::amount, &Pay::salary),
          yesNoField<Pay>(card, &payPart, u"salaryType"_s, salaryTypes, &Pay::isDaily, false),
          p(u"taxNumber"_s, Kind::code, &Pay::taxNumber)},
         {p(u"technicalAllowance"_s, Kind::amount, &Pay::technicalAllowance),
          p(u"otherAllowances"_s, Kind::amount, &Pay::otherAllowances),
          p(u"hourCost"_s, Kind::amount, &Pay::hourCost)},
         {countField<Pay>(card, &payPart, u"hoursPerMonth"_s, &Pay::hoursPerMonth),
          countField<Pay>(card, &payPart, u"hoursPerDay"_s, &Pay::hoursPerDay),
          p(u"accountNumber"_s, Kind::code, &Pay::accountNumber)},
         {p(u"bank"_s, Kind::text, &Pay::bank)},
         {yesNoField<Pay>(card, &payPart, u"hasSocialSecurity"_s, yesNo, &Pay::hasSocialSecurity, true),
          p(u"socialNumber"_s, Kind::code, &Pay::socialNumber),
          p(u"insuranceType"_s, Kind::text, &Pay::insuranceType)},
         {p(u"insuranceGrade"_s, words(u"insuranceGrade."_s, {u"first"_s, u"second"_s, u"third"_s}),
            &Pay::insuranceGrade),
          p(u"insurancePercent"_s, Kind::amount, &Pay::insurancePercent)}},
        {custody}};

    auto qualifications = listEditor<S::Qualification>(
        card, u"field.qualifications"_s,
        {column("institute", Kind::text, 180), column("country", Kind::text, 130),
         column("from", Kind::day, 95), column("to", Kind::day, 95), column("fieldOfStudy", Kind::text, 130),
         column("grade", Kind::text, 90)},
        &Card::qualifications,
        [](const S::Qualification &item) {
            // This order is the column order, and the row indexes below follow it: 2 is "from" and
            // 3 is "to".
            return Values{item.institute, cell(item.country),      cell(item.from),
                          cell(item.to),  cell(item.fieldOfStudy), cell(item.grade)};
        },
        [](const Values &row) {
            // The braces fill the item by position. Five of the six members are optional texts, so
            // two swapped indexes would still compile and quietly exchange, say, the two days.
            return S::Qualification{row[0],
                                    absentIfEmpty(row[1]),
                                    absentIfEmpty(row[2]),
                                    absentIfEmpty(row[3]),
                                    absentIfEmpty(row[4]),
                                    absentIfEmpty(row[5])};
        });
    auto certificates = listEditor<S::Certificate>(
        card, u"field.certificates"_s, {column("name", Kind::text, 220), column("notes", Kind::text, 420)},
        &Card::certificates,
        [](const S::Certificate &item) {
            return Values{item.name, cell(item.notes)};
        },
        [](const Values &row) {
            return S::Certificate{row[0], absentIfEmpty(row[1])};
        });
    auto languages = listEditor<S::SpokenLanguage>(
        card, u"field.languages"_s,
        {column("name", Kind::text, 130), column("reading", Kind::text, 130),
         column("speaking", Kind::text, 130), column("writing", Kind::text, 130)},
        &Card::languages,
        [](const S::SpokenLanguage &item) {
            return Values{item.name, cell(item.reading), cell(item.speaking), cell(item.writing)};
        },
        [](const Values &row) {
            return S::SpokenLanguage{row[0], absentIfEmpty(row[1]), absentIfEmpty(row[2]),
                                     absentIfEmpty(row[3])};
        });
    // No field rows on this page, only its three list editors, in the order given.
    CardPage education{u"employee.page.education"_s, {}, {qualifications, certificates, languages}};

    auto pastJobs = listEditor<S::PastJob>(
        card, u"field.pastJobs"_s,
        {column("companyName", Kind::text, 170), column("address", Kind::text, 130),
         column("phone", Kind::text, 95), column("jobTitle", Kind::text, 130), column("from", Kind::day, 95),
         column("to", Kind::day, 95), column("salary", Kind::amount, 90)},
        &Card::pastJobs,
        [](const S::PastJob &item) {
            // Seven cells for seven columns. The salary travels as text like the rest; its amount
            // kind concerns the column alone.
            return Values{item.companyName, cell(item.address), cell(item.phone), cell(item.jobTitle),
                          cell(item.from),  cell(item.to),      cell(item.salary)};
        },
        [](const Values &row) {
            return S::PastJob{row[0],
                              absentIfEmpty(row[1]),
                              absentIfEmpty(row[2]),
                              absentIfEmpty(row[3]),
                              absentIfEmpty(row[4]),
                              absentIfEmpty(row[5]),
                              absentIfEmpty(row[6])};
        });
    // yearsKnown is the one numeric member among the list items, so it is converted in both
    // directions while its column remains a text column.
    auto knownPeople = listEditor<S::KnownPerson>(
        card, u"field.knownPeople"_s,
        {column("name", Kind::text, 190), column("address", Kind::text, 190),
         column("phone", Kind::text, 100), column("work", Kind::text, 130),
         column("yearsKnown", Kind::text, 90)},
        &Card::knownPeople,
        [](const S::KnownPerson &item) {
            return Values{item.name, cell(item.address), cell(item.phone), cell(item.work),
                          item.yearsKnown ? QString::number(*item.yearsKnown) : QString()};
        },
        [](const Values &row) {
            // An entry of "12" is stored as 12; an empty cell or a text such as "ten" leaves the
            // years absent.
            return S::KnownPerson{row[0], absentIfEmpty(row[1]), absentIfEmpty(row[2]), absentIfEmpty(row[3]),
                                  row[4].isEmpty() ? std::nullopt : readNumber(row[4])};
        });
    CardPage record{u"employee.page.record"_s, {}, {pastJobs, knownPeople}};

    // The order here is the order of the pages. The list editors are held by shared pointers, so
    // copying a page into the result copies the references and not the editors.
    return {basic, financial, education, record};
}

} // namespace ui
