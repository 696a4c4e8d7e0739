#pragma once

#include "support/CoreTestMain.h"

#include <QApplication>

// A test of the windows, run headless.
#define ORV_TEST_MAIN(TestClass) ORV_TEST_MAIN_WITH(QApplication, TestClass)
