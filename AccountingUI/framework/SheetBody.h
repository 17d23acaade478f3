// The part of a sheet that scrolls: a sheet is never taller than its window (the smallest is 900x560), so
// past that height its body scrolls while its title, message and buttons stay in view; one that takes its
// fields' width is no wider than its window either, its fields giving way down to their least.
#pragma once

#include <QPointer>
#include <QScrollArea>

#include <optional>

class QDialog;

namespace ui {

class SheetFit;

class SheetBody : public QScrollArea {
public:
    // `content` goes into the body; the body goes where the sheet's layout puts it.
    SheetBody(QDialog *sheet, QWidget *content);
    ~SheetBody() override;

    // The whole content, so that a sheet with room shows it without a scroll bar.
    QSize sizeHint() const override;

    // Sizes the sheet to its content, no larger than its window on its screen, and keeps it over the
    // window; the sheet is fitted again as it is shown and as its window is resized.
    void fit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showWhole(QWidget *field); // the focused field, scrolled into view
    void fitTo(QSize most);         // the most the sheet's own size may be
    void resizeSheet();
    void widenTo(int least);  // a sheet of a fixed width, no narrower than its fields at their least
    int heightBeside() const; // the sheet's height less the body's
    int contentWidth() const;
    int leastWidth() const; // the fields at their least, with the scroll bar beside them

    QDialog *const sheet;
    SheetFit *fitting;
    std::optional<int> ownWidth;       // the width a sheet of a fixed width was given
    QMetaObject::Connection following; // the focus, to scroll the focused field into view
};

} // namespace ui
