// How moments travel as text, and the coding context that carries it through JSON reading and writing.
#pragma once

#include <QDateTime>
#include <QString>

namespace api {

// Turns moments into text and back; `decode` throws when the text is no date-time.
class DateTranscoder {
public:
    virtual ~DateTranscoder() = default;
    virtual QString encode(const QDateTime &moment) const = 0;
    virtual QDateTime decode(const QString &text) const = 0;
};

// ISO 8601 in UTC with three fraction digits; reads texts with or without fraction digits.
class ServerDates final : public DateTranscoder {
public:
    QString encode(const QDateTime &moment) const override;
    QDateTime decode(const QString &text) const override;
    static const ServerDates &shared();
};

struct CodingContext {
    const DateTranscoder *dates = &ServerDates::shared();
};

} // namespace api
