// What a field being typed shows of its typing: its text, cursor and selection. A command that takes the
// field's value first (a save) shows the value again, which leaves the cursor at the end; the field gets
// back where the user was, so the next keys go on from there (over the selection, when there was one).
#pragma once

#include <QPointer>
#include <QString>

class QLineEdit;

namespace ui {

class KeptTyping {
public:
    explicit KeptTyping(QLineEdit *field);
    // The text still as typed: cursor and selection as they were; shown otherwise (a figure formatted):
    // selected whole, as a field just entered.
    void restore() const;
    // After a sheet over the screen closed: the field takes the keys back in its window, the view where
    // the user left it (giveFocusBack), and is restored as above, though its window is not active yet.
    void giveBack() const;

private:
    void put() const;

    QPointer<QLineEdit> field;
    QString text;
    int cursor = 0;
    int selectionStart = -1;
    int selectionLength = 0;
};

} // namespace ui
