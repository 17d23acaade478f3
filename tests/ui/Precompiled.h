// The widget tests' common headers, compiled once for the test binary: the screens' own set, the test
// framework and the tests' support.
#include "AccountingUI/Precompiled.h"
#include "ui/UiSupport.h"

#include <QTest>
#include <gtest/gtest.h>
