// The note beside a report's bar that its options sheet holds more than the bar shows: plain text in the
// highlight colour, empty while the sheet holds no more.
#pragma once

class QLabel;

namespace ui {

void makeMoreNote(QLabel *note);
void showMoreNote(QLabel *note, bool hasMore);

} // namespace ui
