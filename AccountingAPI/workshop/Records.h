// The records of workshop maintenance: workshop customers with their motorcycles, job cards with their plan
// and spare parts, service sheets with their labour and part lines, and recalls with their vehicle lines.
//
// They hold data only: amounts, days and times stay the text the server wrote, and numbers, versions,
// totals and checks are the server's business. Optional fields start absent; an absent list is not an
// empty one (the first leaves its key out, the second is sent as []).
#pragma once

#include "core/Record.h"

namespace Components::Schemas {
using ::api::qHash;

// The direction of a step through the stored customers, job cards, service sheets or recalls.
API_ENUM(MaintenanceStep, first, previous, next, last)
API_ENUM(JobType, periodic, accident, revenue, warranty, _internal, redo, bdi)
// Which document of a job card is printed.
API_ENUM(JobPaper, card, parts, receipt)
// The four list reports of the workshop, a path segment of their operations.
API_ENUM(MaintenanceReport, jobCards, workshopCustomers, serviceSheets, recalls)

// One motorcycle of a workshop customer; the same record is sent and read, its `id` optional in both.
struct Motorcycle {
    QString modelName;
    std::optional<QString> modelYear = std::nullopt; // text, not a number
    std::optional<QString> plate = std::nullopt;
    std::optional<QString> vin = std::nullopt;
    std::optional<QString> id = std::nullopt;
    API_FIELDS(Motorcycle, modelName, modelYear, plate, vin, id)
};

struct WorkshopCustomerInput {
    QString name;
    std::optional<QString> phone1 = std::nullopt;
    std::optional<QString> phone2 = std::nullopt;
    std::optional<QString> fax = std::nullopt;
    std::optional<QString> address1 = std::nullopt;
    std::optional<QString> address2 = std::nullopt;
    std::optional<QString> email = std::nullopt;
    std::optional<QList<Motorcycle>> motorcycles = std::nullopt;
    std::optional<QString> contactPerson = std::nullopt;
    API_FIELDS(WorkshopCustomerInput, name, phone1, phone2, fax, address1, address2, email, motorcycles,
               contactPerson)
};

struct WorkshopCustomerUpdate {
    qint32 version = 0;
    WorkshopCustomerInput customer;
    API_FIELDS(WorkshopCustomerUpdate, version, customer)
};

struct WorkshopCustomerView {
    QString id;
    qint32 number = 0;
    qint32 version = 0;
    QString name;
    std::optional<QString> phone1 = std::nullopt;
    std::optional<QString> phone2 = std::nullopt;
    std::optional<QString> fax = std::nullopt;
    std::optional<QString> address1 = std::nullopt;
    std::optional<QString> address2 = std::nullopt;
    std::optional<QString> email = std::nullopt;
    QList<Motorcycle> motorcycles;
    std::optional<QString> contactPerson = std::nullopt;
    API_FIELDS(WorkshopCustomerView, id, number, version, name, phone1, phone2, fax, address1, address2,
               email, motorcycles, contactPerson)
};

struct JobPartInput {
    QString itemId;
    QString quantity;
    std::optional<QString> price = std::nullopt;
    API_FIELDS(JobPartInput, itemId, quantity, price)
};

struct JobPartView {
    QString itemId;
    QString code;
    QString name;
    std::optional<QString> nameEn = std::nullopt;
    std::optional<QString> location = std::nullopt;
    QString quantity;
    QString price;
    QString total;
    API_FIELDS(JobPartView, itemId, code, name, nameEn, location, quantity, price, total)
};

// What is noted for each of the usual maintenance items; `filterOil` comes last on the wire's field list.
struct JobPlan {
    std::optional<QString> engineOil = std::nullopt;
    std::optional<QString> airFilter = std::nullopt;
    std::optional<QString> sparkPlug = std::nullopt;
    std::optional<QString> brakePads = std::nullopt;
    std::optional<QString> brakeFluid = std::nullopt;
    std::optional<QString> clutchFluid = std::nullopt;
    std::optional<QString> battery = std::nullopt;
    std::optional<QString> vBelt = std::nullopt;
    std::optional<QString> tire = std::nullopt;
    std::optional<QString> coolant = std::nullopt;
    std::optional<QString> gearOil = std::nullopt;
    std::optional<QString> others = std::nullopt;
    std::optional<QString> filterOil = std::nullopt;
    API_FIELDS(JobPlan, engineOil, airFilter, sparkPlug, brakePads, brakeFluid, clutchFluid, battery, vBelt,
               tire, coolant, gearOil, others, filterOil)
};

struct JobCardInput {
    QString customerId;
    QString receivedOn;
    std::optional<QString> motorcycleId = std::nullopt;
    std::optional<JobType> _type = std::nullopt;
    std::optional<QString> appointmentOn = std::nullopt;
    std::optional<QString> broughtInOn = std::nullopt;
    std::optional<bool> isFinished = std::nullopt;
    std::optional<qint32> odometer = std::nullopt;
    std::optional<QString> cost = std::nullopt;
    std::optional<bool> isRecall = std::nullopt;
    std::optional<QString> condition1 = std::nullopt;
    std::optional<QString> condition2 = std::nullopt;
    std::optional<QString> note1 = std::nullopt;
    std::optional<QString> note2 = std::nullopt;
    std::optional<JobPlan> plan = std::nullopt;
    std::optional<QString> request1 = std::nullopt;
    std::optional<QString> request2 = std::nullopt;
    std::optional<QList<JobPartInput>> parts = std::nullopt;
    API_FIELDS(JobCardInput, customerId, receivedOn, motorcycleId, _type, appointmentOn, broughtInOn,
               isFinished, odometer, cost, isRecall, condition1, condition2, note1, note2, plan, request1,
               request2, parts)
};

struct JobCardUpdate {
    qint32 version = 0;
    JobCardInput card;
    API_FIELDS(JobCardUpdate, version, card)
};

// The stored card carries its whole customer where the input names it by id.
struct JobCardView {
    QString id;
    qint32 number = 0;
    qint32 version = 0;
    QString staff;
    WorkshopCustomerView customer;
    std::optional<QString> motorcycleId = std::nullopt;
    JobType _type{};
    QString receivedOn;
    std::optional<QString> appointmentOn = std::nullopt;
    std::optional<QString> broughtInOn = std::nullopt;
    bool isFinished = false;
    std::optional<QString> finishedOn = std::nullopt;
    std::optional<qint32> odometer = std::nullopt;
    QString cost;
    std::optional<bool> isRecall = std::nullopt;
    std::optional<QString> condition1 = std::nullopt;
    std::optional<QString> condition2 = std::nullopt;
    std::optional<QString> note1 = std::nullopt;
    std::optional<QString> note2 = std::nullopt;
    JobPlan plan;
    std::optional<QString> request1 = std::nullopt;
    std::optional<QString> request2 = std::nullopt;
    QList<JobPartView> parts;
    QString total;
    API_FIELDS(JobCardView, id, number, version, staff, customer, motorcycleId, _type, receivedOn,
               appointmentOn, broughtInOn, isFinished, finishedOn, odometer, cost, isRecall, condition1,
               condition2, note1, note2, plan, request1, request2, parts, total)
};

// One labour line of a service sheet, sent and read alike.
struct ServiceWork {
    QString text;
    QString amount;
    API_FIELDS(ServiceWork, text, amount)
};

struct ServicePartInput {
    QString itemId;
    QString amount;
    API_FIELDS(ServicePartInput, itemId, amount)
};

struct ServicePartView {
    QString itemId;
    QString code;
    QString name;
    std::optional<QString> nameEn = std::nullopt;
    QString amount;
    API_FIELDS(ServicePartView, itemId, code, name, nameEn, amount)
};

// The customer and the technician are accounts of the company. The discount is a percentage of the
// sheet's total when `discountIsPercent` is true, else an amount.
struct ServiceSheetInput {
    QString date;
    QString customerId;
    std::optional<QString> time = std::nullopt; // "hh:mm" as the screens write it; not checked here
    std::optional<QString> technicianId = std::nullopt;
    std::optional<QString> device = std::nullopt;
    std::optional<QString> complaint = std::nullopt;
    std::optional<QString> notes = std::nullopt;
    std::optional<QList<ServiceWork>> works = std::nullopt;
    std::optional<QList<ServicePartInput>> parts = std::nullopt;
    std::optional<QString> discount = std::nullopt;
    std::optional<bool> discountIsPercent = std::nullopt;
    API_FIELDS(ServiceSheetInput, date, customerId, time, technicianId, device, complaint, notes, works,
               parts, discount, discountIsPercent)
};

struct ServiceSheetUpdate {
    qint32 version = 0;
    ServiceSheetInput sheet;
    API_FIELDS(ServiceSheetUpdate, version, sheet)
};

struct ServiceSheetClose {
    qint32 version = 0;
    API_FIELDS(ServiceSheetClose, version)
};

struct ServiceSheetView {
    QString id;
    qint32 number = 0;
    qint32 version = 0;
    QString date;
    std::optional<QString> time = std::nullopt;
    QString customerId;
    std::optional<QString> technicianId = std::nullopt;
    std::optional<QString> device = std::nullopt;
    std::optional<QString> complaint = std::nullopt;
    std::optional<QString> notes = std::nullopt;
    QList<ServiceWork> works;
    QList<ServicePartView> parts;
    QString labour;
    QString partsTotal;
    QString total;
    QString discount;
    bool discountIsPercent = false;
    QString discountAmount;
    QString net;
    bool isClosed = false;
    API_FIELDS(ServiceSheetView, id, number, version, date, time, customerId, technicianId, device, complaint,
               notes, works, parts, labour, partsTotal, total, discount, discountIsPercent, discountAmount,
               net, isClosed)
};

// One vehicle of a recall. Every field is optional and free text but the odometer; `isEmpty` is carried
// through unread.
struct RecallVehicle {
    std::optional<QString> vin = std::nullopt;
    std::optional<QString> modelName = std::nullopt;
    std::optional<QString> modelCode = std::nullopt;
    std::optional<QString> customerName = std::nullopt;
    std::optional<QString> phone = std::nullopt;
    std::optional<QString> status = std::nullopt;
    std::optional<QString> action = std::nullopt;
    std::optional<QString> recallDate = std::nullopt; // as typed, not checked as a day
    std::optional<qint32> odometer = std::nullopt;
    std::optional<QString> jobCardNumber = std::nullopt;
    std::optional<bool> isEmpty = std::nullopt;
    API_FIELDS(RecallVehicle, vin, modelName, modelCode, customerName, phone, status, action, recallDate,
               odometer, jobCardNumber, isEmpty)
};

struct RecallInput {
    QString date;
    QList<RecallVehicle> vehicles;
    std::optional<QString> notes = std::nullopt;
    std::optional<qint32> number = std::nullopt; // the server numbers a recall sent without one
    API_FIELDS(RecallInput, date, vehicles, notes, number)
};

struct RecallUpdate {
    qint32 version = 0;
    RecallInput recall;
    API_FIELDS(RecallUpdate, version, recall)
};

struct RecallView {
    QString id;
    qint32 version = 0;
    qint32 number = 0;
    QString date;
    std::optional<QString> notes = std::nullopt;
    QList<RecallVehicle> vehicles;
    API_FIELDS(RecallView, id, version, number, date, notes, vehicles)
};

} // namespace Components::Schemas
