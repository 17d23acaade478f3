// The records of the personnel area: an employee's card with its pay and its lists, the employee as the
// server returns it, and staff actions (advances, deductions, leaves...) with their kind-specific details.
//
// Days, amounts, percentages, counts of days and hours and times of day stay the text they were given; the
// records check none of them. Every field of a card and of its pay is optional: an empty card is valid.
#pragma once

#include "core/Record.h"
#include "records/Shared.h"
#include "records/Tables.h"

namespace Components::Schemas {
using ::api::qHash;

// The wire text "null" is an ordinary value; a card whose gender is not given has no gender at all.
API_ENUM(Gender, male, female, null)

struct CustodyItem {
    QString name;
    std::optional<QString> deliveredOn = std::nullopt;
    std::optional<QString> returnedOn = std::nullopt;
    std::optional<QString> notes = std::nullopt;
    API_FIELDS(CustodyItem, name, deliveredOn, returnedOn, notes)
};

struct Certificate {
    QString name;
    std::optional<QString> notes = std::nullopt;
    API_FIELDS(Certificate, name, notes)
};

struct Qualification {
    QString institute;
    std::optional<QString> country = std::nullopt;
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    std::optional<QString> fieldOfStudy = std::nullopt;
    std::optional<QString> grade = std::nullopt;
    API_FIELDS(Qualification, institute, country, from, to, fieldOfStudy, grade)
};

struct SpokenLanguage {
    QString name;
    std::optional<QString> reading = std::nullopt;
    std::optional<QString> speaking = std::nullopt;
    std::optional<QString> writing = std::nullopt;
    API_FIELDS(SpokenLanguage, name, reading, speaking, writing)
};

struct PastJob {
    QString companyName;
    std::optional<QString> address = std::nullopt;
    std::optional<QString> phone = std::nullopt;
    std::optional<QString> jobTitle = std::nullopt;
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    std::optional<QString> salary = std::nullopt;
    API_FIELDS(PastJob, companyName, address, phone, jobTitle, from, to, salary)
};

struct KnownPerson {
    QString name;
    std::optional<QString> address = std::nullopt;
    std::optional<QString> phone = std::nullopt;
    std::optional<QString> work = std::nullopt;
    std::optional<qint32> yearsKnown = std::nullopt;
    API_FIELDS(KnownPerson, name, address, phone, work, yearsKnown)
};

struct EmployeePay {
    std::optional<QString> salary = std::nullopt; // a daily wage when `isDaily`, else a monthly salary
    std::optional<bool> isDaily = std::nullopt;
    std::optional<QString> taxNumber = std::nullopt;
    std::optional<QString> technicalAllowance = std::nullopt;
    std::optional<QString> otherAllowances = std::nullopt;
    std::optional<qint32> hoursPerMonth = std::nullopt;
    std::optional<qint32> hoursPerDay = std::nullopt;
    std::optional<QString> hourCost = std::nullopt;
    std::optional<QString> bank = std::nullopt;
    std::optional<QString> accountNumber = std::nullopt;
    std::optional<bool> hasSocialSecurity = std::nullopt;
    std::optional<QString> socialNumber = std::nullopt;
    std::optional<QString> insuranceType = std::nullopt;
    std::optional<QString> insuranceGrade = std::nullopt;
    std::optional<QString> insurancePercent = std::nullopt;
    API_FIELDS(EmployeePay, salary, isDaily, taxNumber, technicalAllowance, otherAllowances, hoursPerMonth,
               hoursPerDay, hourCost, bank, accountNumber, hasSocialSecurity, socialNumber, insuranceType,
               insuranceGrade, insurancePercent)
};

// An absent list and an empty one are different values, and both survive a round trip.
struct EmployeeCard {
    std::optional<QString> birthDate = std::nullopt;
    std::optional<QString> birthPlace = std::nullopt;
    std::optional<QString> nationality = std::nullopt;
    std::optional<Gender> gender = std::nullopt;
    std::optional<QString> religion = std::nullopt;
    std::optional<QString> maritalStatus = std::nullopt;
    std::optional<QString> phone = std::nullopt;
    std::optional<QString> mobile = std::nullopt;
    std::optional<QString> nationalNumber = std::nullopt;
    std::optional<QString> address = std::nullopt;
    std::optional<QString> sectionId = std::nullopt;
    std::optional<QString> jobTitle = std::nullopt;
    std::optional<QString> hiredOn = std::nullopt;
    std::optional<bool> isPermanent = std::nullopt;
    std::optional<QString> permanentOn = std::nullopt;
    std::optional<QString> employmentType = std::nullopt;
    std::optional<bool> hasLeft = std::nullopt;
    std::optional<QString> leftOn = std::nullopt;
    std::optional<qint32> annualLeave = std::nullopt;
    std::optional<qint32> leaveBalance = std::nullopt;
    std::optional<qint32> sickLeave = std::nullopt;
    std::optional<QString> phone1 = std::nullopt;
    std::optional<QString> phone2 = std::nullopt;
    std::optional<QString> fax = std::nullopt;
    std::optional<QString> _extension = std::nullopt; // a telephone extension, under "extension"
    std::optional<EmployeePay> pay = std::nullopt;
    std::optional<QList<CustodyItem>> custody = std::nullopt;
    std::optional<QList<Certificate>> certificates = std::nullopt;
    std::optional<QList<Qualification>> qualifications = std::nullopt;
    std::optional<QList<SpokenLanguage>> languages = std::nullopt;
    std::optional<QList<PastJob>> pastJobs = std::nullopt;
    std::optional<QList<KnownPerson>> knownPeople = std::nullopt;
    API_FIELDS(EmployeeCard, birthDate, birthPlace, nationality, gender, religion, maritalStatus, phone,
               mobile, nationalNumber, address, sectionId, jobTitle, hiredOn, isPermanent, permanentOn,
               employmentType, hasLeft, leftOn, annualLeave, leaveBalance, sickLeave, phone1, phone2, fax,
               _extension, pay, custody, certificates, qualifications, languages, pastJobs, knownPeople)
};

// An employee is an account of the chart; the card is what the personnel area adds to it.
struct EmployeeView {
    QString accountId;
    QString code;
    QString nameAr;
    std::optional<QString> nameEn = std::nullopt;
    qint32 version = 0;
    std::optional<QString> cardId = std::nullopt; // absent until the card is first stored
    EmployeeCard card;
    API_FIELDS(EmployeeView, accountId, code, nameAr, nameEn, version, cardId, card)
};

struct EmployeeUpdate {
    qint32 version = 0;
    EmployeeCard card;
    API_FIELDS(EmployeeUpdate, version, card)
};

API_ENUM(StaffActionKind, advance, deduction, commission, overtime, injury, penalty, leave, bonus)
using StaffActionStep = InvoiceStep;
// The last values are the wire text "null", not JSON null; the screens offer only the others.
API_ENUM(OvertimeType, workDay, dayOff, null)
API_ENUM(LeaveCharge, leave, salary, none, null)

// One instalment of an advance's repayment.
struct Instalment {
    QString date;
    QString amount;
    std::optional<QString> notes = std::nullopt;
    API_FIELDS(Instalment, date, amount, notes)
};

// Which of these an action carries depends on its kind; the server decides what each kind needs.
struct StaffActionDetails {
    std::optional<QList<Instalment>> instalments = std::nullopt;
    std::optional<QString> days = std::nullopt;
    std::optional<QString> hours = std::nullopt;
    std::optional<OvertimeType> overtimeType = std::nullopt;
    std::optional<QString> salesAmount = std::nullopt;
    std::optional<QString> percent = std::nullopt;
    std::optional<QString> dueOn = std::nullopt;
    std::optional<QString> typeName = std::nullopt; // a penalty's or leave's type, as the name shown
    std::optional<QString> inside = std::nullopt;
    std::optional<QString> outside = std::nullopt;
    std::optional<QString> hospitalOn = std::nullopt;
    std::optional<QString> hospitalName = std::nullopt;
    std::optional<LeaveCharge> charge = std::nullopt;
    std::optional<QString> startTime = std::nullopt; // as typed, digits made Latin
    std::optional<QString> endTime = std::nullopt;
    std::optional<QString> startOn = std::nullopt;
    std::optional<QString> endOn = std::nullopt;
    std::optional<QString> reason = std::nullopt;
    std::optional<QString> address = std::nullopt;
    API_FIELDS(StaffActionDetails, instalments, days, hours, overtimeType, salesAmount, percent, dueOn,
               typeName, inside, outside, hospitalOn, hospitalName, charge, startTime, endTime, startOn,
               endOn, reason, address)
};

// The kind travels in the query of a create, never in the body.
struct StaffActionInput {
    QString date;
    QString accountId; // the employee
    std::optional<QString> amount = std::nullopt;
    std::optional<QString> notes = std::nullopt;
    std::optional<StaffActionDetails> details = std::nullopt;
    API_FIELDS(StaffActionInput, date, accountId, amount, notes, details)
};

struct StaffActionUpdate {
    qint32 version = 0;
    StaffActionInput action;
    API_FIELDS(StaffActionUpdate, version, action)
};

// Every reply carries the amount, a leave's too, and the details, if need be empty.
struct StaffActionView {
    QString id;
    StaffActionKind kind{};
    qint32 number = 0;
    qint32 version = 0;
    QString date;
    QString accountId;
    QString amount;
    std::optional<QString> notes = std::nullopt;
    StaffActionDetails details;
    API_FIELDS(StaffActionView, id, kind, number, version, date, accountId, amount, notes, details)
};

// One line of the employee list; the books build their employee list from the chart instead.
struct EmployeeSummary {
    QString accountId;
    QString code;
    QString nameAr;
    std::optional<QString> nameEn = std::nullopt;
    std::optional<QString> jobTitle = std::nullopt;
    std::optional<QString> sectionId = std::nullopt;
    bool hasLeft = false;
    API_FIELDS(EmployeeSummary, accountId, code, nameAr, nameEn, jobTitle, sectionId, hasLeft)
};

// The company's one set of rates, kept as the texts given: the client does no arithmetic with them.
struct PayrollRates {
    std::optional<QString> socialPercent = std::nullopt;
    std::optional<QString> overtimeFactor = std::nullopt;
    std::optional<QString> dayOffFactor = std::nullopt;
    API_FIELDS(PayrollRates, socialPercent, overtimeFactor, dayOffFactor)
};

API_ENUM(EmployeeReport, personal, payroll, advances, deductions, commissions, overtime, injuries, penalties,
         leave, bonuses)
// The wire text "null" is a sort of its own; no sort at all sends no item.
API_ENUM(EmployeeReportSort, number, date, employee, name, null)

struct SectionInput {
    QString nameAr;
    std::optional<QString> nameEn = std::nullopt;
    std::optional<QString> managerId = std::nullopt; // an employee's account
    std::optional<qint32> staffCount = std::nullopt;
    std::optional<QString> _extension = std::nullopt; // under "extension"
    std::optional<QString> phone1 = std::nullopt;
    std::optional<QString> phone2 = std::nullopt;
    std::optional<QString> location = std::nullopt;
    API_FIELDS(SectionInput, nameAr, nameEn, managerId, staffCount, _extension, phone1, phone2, location)
};

// The server numbers a section and counts its employees.
struct SectionView {
    QString id;
    qint32 number = 0;
    SectionInput section;
    qint32 employees = 0;
    API_FIELDS(SectionView, id, number, section, employees)
};

} // namespace Components::Schemas
