// Qt's file dialog read in Arabic: the texts it writes left to right (the patterns of a file type, the
// files' sizes, kinds and dates, the folder's path) keep their order inside the right-to-left dialog, and
// the dates are written as the program writes its own.
#pragma once

#include <QString>

class QFileDialog;

namespace ui {

// A file's size in the program's words: "attachments.kb" or, from 1 MiB on, "attachments.mb" with one
// decimal, isolated in the direction of its words so that it reads in one order wherever it is shown.
QString sizeText(qint64 bytes);
// The text as one left-to-right run, whatever surrounds it.
QString leftToRight(const QString &text);
// "الصور (*.png *.jpg)" as a file type list shows it: the name in its own direction, then the patterns
// left to right.
QString isolatedFilter(const QString &filter);
// Sets a right-to-left dialog to read so: its file types, the columns after the file names, the path of
// the folder and a save dialog's title. A left-to-right dialog is left as it is.
void readRightToLeft(QFileDialog *dialog);

} // namespace ui
