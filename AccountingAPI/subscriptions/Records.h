// The records of the riding school: subscriptions with their sessions, daily sheets of rides,
// agreements and courses, as the client saves them and as the server returns them.
//
// Days and amounts stay the text the server wrote; the records check neither. An update carries the
// version it was edited from beside the whole input, nested under its own key.
#pragma once

#include "core/Record.h"
#include "records/Shared.h"

namespace Components::Schemas {
using ::api::qHash;

API_ENUM(RiderLevel, beginner1, beginner2, intermediate1, intermediate2, advanced)
// Subscriptions, daily sheets and agreements step the same four ways as invoices.
using SubscriptionStep = InvoiceStep;

struct RidingSession {
    QString date;
    std::optional<QString> notes = std::nullopt;
    API_FIELDS(RidingSession, date, notes)
};

struct SubscriptionInput {
    QString accountId; // the rider
    QString date;
    std::optional<qint32> age = std::nullopt;
    std::optional<QString> weight = std::nullopt; // as typed
    std::optional<QString> phone = std::nullopt;
    std::optional<QString> phone2 = std::nullopt;
    std::optional<QString> price = std::nullopt;
    std::optional<QString> paid = std::nullopt;
    std::optional<RiderLevel> level = std::nullopt;
    std::optional<QString> notes = std::nullopt;
    std::optional<QList<RidingSession>> sessions = std::nullopt;
    API_FIELDS(SubscriptionInput, accountId, date, age, weight, phone, phone2, price, paid, level, notes,
               sessions)
};

struct SubscriptionUpdate {
    qint32 version = 0;
    SubscriptionInput subscription;
    API_FIELDS(SubscriptionUpdate, version, subscription)
};

// The server always answers with the phone, the amounts, the level and the sessions.
struct SubscriptionView {
    QString id;
    qint32 number = 0;
    qint32 version = 0;
    QString accountId;
    QString date;
    std::optional<qint32> age = std::nullopt;
    std::optional<QString> weight = std::nullopt;
    QString phone;
    std::optional<QString> phone2 = std::nullopt;
    QString price;
    QString paid;
    QString left;
    RiderLevel level{};
    std::optional<QString> notes = std::nullopt;
    QList<RidingSession> sessions;
    bool isFinished = false;
    API_FIELDS(SubscriptionView, id, number, version, accountId, date, age, weight, phone, phone2, price,
               paid, left, level, notes, sessions, isFinished)
};

struct DailyRideInput {
    QString accountId; // the rider
    std::optional<QString> horse = std::nullopt;
    std::optional<QString> coachId = std::nullopt;
    std::optional<QString> hour = std::nullopt; // free text
    std::optional<QString> arena = std::nullopt;
    API_FIELDS(DailyRideInput, accountId, horse, coachId, hour, arena)
};

struct DailyRideView {
    QString accountId;
    std::optional<QString> horse = std::nullopt;
    std::optional<QString> coachId = std::nullopt;
    std::optional<QString> hour = std::nullopt;
    std::optional<QString> arena = std::nullopt;
    API_FIELDS(DailyRideView, accountId, horse, coachId, hour, arena)
};

// The ride at position n, counting from 1, is line n of the printed sheet.
struct DailySheetInput {
    QString date;
    std::optional<QList<DailyRideInput>> rides = std::nullopt;
    API_FIELDS(DailySheetInput, date, rides)
};

struct DailySheetUpdate {
    qint32 version = 0;
    DailySheetInput sheet;
    API_FIELDS(DailySheetUpdate, version, sheet)
};

struct DailySheetView {
    QString id;
    qint32 number = 0;
    qint32 version = 0;
    QString date;
    QList<DailyRideView> rides;
    API_FIELDS(DailySheetView, id, number, version, date, rides)
};

// The horse and arena names offered while a ride is typed.
struct DailyWords {
    QList<QString> horses;
    QList<QString> arenas;
    API_FIELDS(DailyWords, horses, arenas)
};

struct AgreementInput {
    QString accountId;
    QString date;
    std::optional<QString> text1 = std::nullopt;
    std::optional<QString> text2 = std::nullopt;
    API_FIELDS(AgreementInput, accountId, date, text1, text2)
};

struct AgreementUpdate {
    qint32 version = 0;
    AgreementInput agreement;
    API_FIELDS(AgreementUpdate, version, agreement)
};

struct AgreementView {
    QString id;
    qint32 number = 0;
    qint32 version = 0;
    QString accountId;
    QString date;
    std::optional<QString> text1 = std::nullopt;
    std::optional<QString> text2 = std::nullopt;
    QList<qint32> pictures; // the numbers of the stored pictures, in the server's order
    API_FIELDS(AgreementView, id, number, version, accountId, date, text1, text2, pictures)
};

// Courses carry no version: a save replaces the course whole.
struct CourseInput {
    QString name;
    std::optional<QString> notes = std::nullopt;
    API_FIELDS(CourseInput, name, notes)
};

struct CourseView {
    QString id;
    QString name;
    std::optional<QString> notes = std::nullopt;
    API_FIELDS(CourseView, id, name, notes)
};

// The report kind travels in the path.
API_ENUM(SubscriptionReport, subscriptions, dailySheets, agreements)

} // namespace Components::Schemas
