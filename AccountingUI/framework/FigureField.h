// A field that holds a figure (an amount, a quantity, a number read left to right such as an account number
// or a chassis number) never shows it so that it reads as another number. Qt scrolls a field to its cursor,
// which a set text leaves at the end: a figure wider than its field showed its end only ("110,000.000" of
// 13,110,000.000).
#pragma once

#include <QLabel>

class QLineEdit;

namespace ui {

// Out of focus the field shows its text's start, and where its width cuts the text an ellipsis at the cut
// end says so; in focus it scrolls as it types. With `least` above 0 the field's fixed width is at least that
// and follows its text beyond it, so that a figure of millions is whole. Set it once; a second call only
// changes `least`.
void holdFigure(QLineEdit *field, int least = 0);

// The width the field needs to show its text whole.
int figureWidth(const QLineEdit *field);
// Whether the field's text is wider than the room the field gives it.
bool figureCut(const QLineEdit *field);
// The sign that shows a held field's text is cut; none when the field is not held.
QWidget *figureCutSign(const QLineEdit *field);

// A figure shown large (a quick sale's amount due) that, short of room, shrinks its type down to `least`
// of its size rather than running past its row or being cut.
class FittedFigure : public QLabel {
    Q_OBJECT

public:
    explicit FittedFigure(double least = 0.4, QWidget *parent = nullptr);
    QSize minimumSizeHint() const override;
    // The font the figure is drawn in at its width now.
    QFont shownFont() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double least;
};

} // namespace ui
