// Compiled once per target and read by every screen unit before its own first line: the open company's
// books, the screen framework's core and the widgets nearly every screen uses. Only headers that change
// rarely belong here, as a change rebuilds every unit of the target.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Screen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
