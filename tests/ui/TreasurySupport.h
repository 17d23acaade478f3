// What the treasury screens' tests share: the field that has the focus, typing into it as a user moves
// through a voucher, and the last body sent to the screen's paths.
#pragma once

#include "ui/ReportSupport.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include <string>

namespace ui_testing {

inline QLineEdit *focused() {
    return qobject_cast<QLineEdit *>(QApplication::focusWidget());
}

// Types into the field that has the focus (over its selected text; nothing typed leaves it as it is),
// then presses the key.
inline void enter(const QString &text, Qt::Key key = Qt::Key_Tab) {
    QLineEdit *field = focused();
    ASSERT_TRUE(field);
    field->selectAll();
    if (!text.isEmpty())
        typeText(field, text);
    QTest::keyClick(field, key);
    settleEvents();
}

// The last body of `method` sent to a path that holds `part`, as JSON.
inline QJsonObject lastBodyTo(const ReportBooks &data, const std::string &method, const std::string &part) {
    QJsonObject found;
    for (const testing_support::RecordedRequest &request : data.server.requests())
        if (request.method == method && request.path.find(part) != std::string::npos)
            found = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
    return found;
}

} // namespace ui_testing
