/*
 * Sets a label's format and colour in one call and its text in another, which leaves both as they
 * were.
 */
#include "AccountingUI/framework/MoreNote.h"

#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Appearance.h"

#include <QApplication>
#include <QLabel>

namespace ui {

void makeMoreNote(QLabel *note) {
    note->setTextFormat(Qt::PlainText);
    // The colour goes in as a function, which reads the application palette whenever it is called.
    keepColour(note, QPalette::WindowText, [] { return QApplication::palette().color(QPalette::Highlight); });
}

void showMoreNote(QLabel *note, bool hasMore) {
    note->setText(hasMore ? kit::text(u"stock.moreChosen") : QString());
}

} // namespace ui
