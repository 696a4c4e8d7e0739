#pragma once

#include "support/CoreTestMain.h"
#include "ui/ProgramStyle.h"

#include <QApplication>

namespace orv::test {

// The GUI application as the program sets it up: with the program's style.
class TestApplication : public QApplication {
public:
    TestApplication(int& argc, char** argv) : QApplication(argc, argv) { installProgramStyle(); }
};

} // namespace orv::test

// A test of the windows, run headless.
#define ORV_TEST_MAIN(TestClass) ORV_TEST_MAIN_WITH(orv::test::TestApplication, TestClass)
