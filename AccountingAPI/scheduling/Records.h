// The records of the work schedule: the people who can be scheduled and their roster, work shifts, work
// holidays and shift assignments. Days and times of day stay the text they were given.
//
// A stored record's view carries its version; an input sends it back as an optional member, and a delete
// sends it in its query.
#pragma once

#include "core/Record.h"

namespace Components::Schemas {
using ::api::qHash;

struct SchedulePerson {
    QString id;
    QString code;
    QString nameAr;
    std::optional<QString> nameEn = std::nullopt;
    API_FIELDS(SchedulePerson, id, code, nameAr, nameEn)
};

// One employee on one day, as the server works it out.
struct RosterDay {
    QString employeeId;
    QString code;
    QString nameAr;
    std::optional<QString> nameEn = std::nullopt;
    QString date;
    QString shiftName;
    QString dayType; // shown as the text of "schedule." and the word
    std::optional<QString> holiday = std::nullopt;
    std::optional<QString> startTime = std::nullopt;
    std::optional<QString> endDate = std::nullopt;
    std::optional<QString> endTime = std::nullopt;
    qint32 minutes = 0;
    API_FIELDS(RosterDay, employeeId, code, nameAr, nameEn, date, shiftName, dayType, holiday, startTime,
               endDate, endTime, minutes)
};

// `workDays` holds one digit 1-7 per day worked, unchecked.
struct WorkShiftInput {
    QString name;
    QString startTime;
    QString endTime;
    QString workDays;
    std::optional<qint32> breakMinutes = std::nullopt;
    std::optional<qint32> version = std::nullopt;
    API_FIELDS(WorkShiftInput, name, startTime, endTime, workDays, breakMinutes, version)
};

// `overnight` and `minutes` are the server's own figures, shown and never sent.
struct WorkShiftView {
    QString id;
    QString name;
    QString startTime;
    QString endTime;
    QString workDays;
    qint32 breakMinutes = 0;
    qint32 version = 0;
    bool overnight = false;
    qint32 minutes = 0;
    API_FIELDS(WorkShiftView, id, name, startTime, endTime, workDays, breakMinutes, version, overnight,
               minutes)
};

struct WorkHolidayInput {
    QString date;
    QString name;
    std::optional<qint32> version = std::nullopt;
    API_FIELDS(WorkHolidayInput, date, name, version)
};

struct WorkHolidayView {
    QString id;
    QString date;
    QString name;
    qint32 version = 0;
    API_FIELDS(WorkHolidayView, id, date, name, version)
};

struct ShiftAssignmentInput {
    QString employeeId;
    QString shiftId;
    QString startDate;
    QString endDate;
    std::optional<qint32> version = std::nullopt;
    API_FIELDS(ShiftAssignmentInput, employeeId, shiftId, startDate, endDate, version)
};

struct AssignmentView {
    QString id;
    QString employeeId;
    QString code;
    QString nameAr;
    std::optional<QString> nameEn = std::nullopt;
    QString shiftId;
    QString shiftName;
    QString startDate;
    QString endDate;
    qint32 version = 0;
    API_FIELDS(AssignmentView, id, employeeId, code, nameAr, nameEn, shiftId, shiftName, startDate, endDate,
               version)
};

// What a save of an assignment answers: its id (new for a create) and its version after the save.
struct SavedAssignment {
    QString id;
    qint32 version = 0;
    API_FIELDS(SavedAssignment, id, version)
};

} // namespace Components::Schemas
