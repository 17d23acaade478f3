// The inputs that edit saved subscriptions, sheets, agreements and staff actions, the amount left on a
// subscription, the weekday of a day, and the employee card's draft with its pay held apart.
#include "AccountingKit/ServerError.h"
#include "AccountingKit/people/Employees.h"
#include "AccountingKit/people/Subscriptions.h"

#include "DraftsFixture.h"

namespace {

using namespace drafts_testing;

template <class T> T read(const QByteArray &json) {
    return api::decodeJson<T>(json);
}

TEST(PeopleDraftsTest, SavedRecordsGiveTheInputsThatEditThem) {
    // Every optional part present, then every one absent: nothing is dropped, nothing is made up.
    const auto full = read<S::SubscriptionView>(
        R"({"id":"s7","number":12,"version":3,"accountId":"a9","date":"2024-05-01","age":11,"weight":"38.5",)"
        R"("phone":"079","phone2":"078","price":"150.000","paid":"100","left":"50","level":"advanced",)"
        R"("notes":"n","sessions":[{"date":"2024-05-12"},{"date":"2024-05-10","notes":"x"}],"isFinished":true})");
    EXPECT_EQ(
        kit::input(full),
        read<S::SubscriptionInput>(
            R"({"accountId":"a9","date":"2024-05-01","age":11,"weight":"38.5","phone":"079","phone2":"078",)"
            R"("price":"150.000","paid":"100","level":"advanced","notes":"n",)"
            R"("sessions":[{"date":"2024-05-12"},{"date":"2024-05-10","notes":"x"}]})"));
    const auto bare = read<S::SubscriptionView>(
        R"({"id":"s8","number":1,"version":0,"accountId":"a9","date":"2024-05-01","phone":"","price":"",)"
        R"("paid":"","left":"0","level":"beginner1","sessions":[],"isFinished":false})");
    // The view's required parts stay present in the input, even empty.
    EXPECT_EQ(
        api::toJson(kit::input(bare)).toObject(),
        QJsonDocument::fromJson(R"({"accountId":"a9","date":"2024-05-01","phone":"","price":"","paid":"",)"
                                R"("level":"beginner1","sessions":[]})")
            .object());

    const auto sheet = read<S::DailySheetView>(
        R"({"id":"d3","number":4,"version":1,"date":"2024-05-10","rides":[{"accountId":"a9","horse":"Najm",)"
        R"("coachId":"a2","hour":"16:30","arena":"North"},{"accountId":"a8"}]})");
    EXPECT_EQ(
        kit::input(sheet),
        read<S::DailySheetInput>(R"({"date":"2024-05-10","rides":[{"accountId":"a9","horse":"Najm",)"
                                 R"("coachId":"a2","hour":"16:30","arena":"North"},{"accountId":"a8"}]})"));
    const auto emptySheet =
        read<S::DailySheetView>(R"({"id":"d4","number":5,"version":0,"date":"2024-05-11","rides":[]})");
    EXPECT_EQ(kit::input(emptySheet).rides, QList<S::DailyRideInput>());

    const auto agreement = read<S::AgreementView>(
        R"({"id":"g5","number":2,"version":6,"accountId":"a9","date":"2024-04-01","text2":"two","pictures":[1,3]})");
    EXPECT_EQ(kit::input(agreement), (S::AgreementInput{u"a9"_s, u"2024-04-01"_s, std::nullopt, u"two"_s}));

    const auto action = read<S::StaffActionView>(
        R"({"id":"x1","kind":"leave","number":7,"version":2,"date":"2024-03-01","accountId":"e1",)"
        R"("amount":"0","details":{}})");
    EXPECT_EQ(kit::input(action),
              (S::StaffActionInput{u"2024-03-01"_s, u"e1"_s, u"0"_s, std::nullopt, S::StaffActionDetails()}));
}

TEST(PeopleDraftsTest, LeftIsThePriceLessWhatWasPaid) {
    struct Case {
        std::optional<QString> price;
        std::optional<QString> paid;
        const char *left;
    };
    const std::vector<Case> cases = {
        {u"150"_s, u"100"_s, "50"},
        {std::nullopt, u"20"_s, "-20"},
        {std::nullopt, std::nullopt, "0"},
        {u"10.0005"_s, u"0.0001"_s, "10"}, // to 3 places, like every amount
        {u"10.0006"_s, u"0"_s, "10.001"},
        {u"100"_s, u"150.5"_s, "-50.5"},
        {u""_s, u"5"_s, "-5"}, // a blank amount is none
    };
    for (const Case &c : cases) {
        S::SubscriptionInput subscription{u"a9"_s, u"2024-05-01"_s};
        subscription.price = c.price;
        subscription.paid = c.paid;
        EXPECT_EQ(kit::left(subscription).toString(), QString::fromLatin1(c.left))
            << c.price.value_or(u"-"_s).toStdString() << " " << c.paid.value_or(u"-"_s).toStdString();
    }
    // A text that is no number would show a wrong balance: it is refused, not counted as 0.
    for (const QString &bad : {u"abc"_s, u"1,5"_s, u"1e3"_s}) {
        S::SubscriptionInput subscription{u"a9"_s, u"2024-05-01"_s};
        subscription.price = bad;
        try {
            kit::left(subscription);
            ADD_FAILURE() << bad.toStdString() << " was read as a price";
        } catch (const kit::ServerError &e) {
            EXPECT_EQ(e.code, u"client.amountInvalid"_s);
        }
        subscription.price = u"5"_s;
        subscription.paid = bad;
        EXPECT_THROW(kit::left(subscription), kit::ServerError) << bad.toStdString();
    }
}

TEST(PeopleDraftsTest, TheWeekdayOfADay) {
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"2024-01-01", "monday"},    {"2024-02-29", "thursday"}, {"1900-01-01", "monday"},
        {"2200-12-31", "wednesday"}, {"2024-03-03", "sunday"},   {"2024-03-09", "saturday"},
    };
    for (const auto &[iso, weekday] : cases)
        EXPECT_EQ(kit::weekday(*kit::Day::fromIso(QString::fromLatin1(iso))), QString::fromLatin1(weekday))
            << iso;
}

TEST(PeopleDraftsTest, TheEmployeeDraftHoldsThePayApart) {
    // A card without pay: the draft starts on an empty pay, and the card sent always carries one.
    const auto noPay = read<S::EmployeeView>(
        R"({"accountId":"e1","code":"5101","nameAr":"سعاد","version":4,"card":{"jobTitle":"Clerk","custody":[]}})");
    kit::EmployeeDraft draft(noPay);
    EXPECT_EQ(draft.card, noPay.card);
    EXPECT_EQ(draft.pay, S::EmployeePay());
    EXPECT_EQ(api::toJson(draft.cardToSend()).toObject(),
              QJsonDocument::fromJson(R"({"jobTitle":"Clerk","custody":[],"pay":{}})").object());

    // The card's own pay rides along untouched while edited; the draft's pay replaces it when sent.
    const auto withPay = read<S::EmployeeView>(
        R"({"accountId":"e1","code":"5101","nameAr":"سعاد","version":4,"card":{"pay":{"salary":"450","isDaily":false}}})");
    kit::EmployeeDraft edited(withPay);
    EXPECT_EQ(edited.pay.salary, u"450"_s);
    edited.pay.salary = u"500"_s;
    edited.pay.bank = u"Arab Bank"_s;
    EXPECT_EQ(edited.card.pay->salary, u"450"_s);
    EXPECT_EQ(
        api::toJson(edited.cardToSend()).toObject(),
        QJsonDocument::fromJson(R"({"pay":{"salary":"500","isDaily":false,"bank":"Arab Bank"}})").object());
    EXPECT_NE(edited, kit::EmployeeDraft(withPay));

    // No employee shown: everything absent.
    EXPECT_EQ(api::toJson(kit::EmployeeDraft().card).toObject(), QJsonObject());
    EXPECT_EQ(kit::EmployeeDraft().pay, S::EmployeePay());
}

} // namespace
