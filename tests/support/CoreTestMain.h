#pragma once

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace orv::test {

// Points the settings store, the runtime and data folders at a fresh temporary folder before the
// application starts, so that no test reads or writes the user's own files.
void prepareEnvironment(const QTemporaryDir& dir);

// Removes every stored setting (call from init() of tests that touch the store).
void clearSettings();

} // namespace orv::test

// Runs a QTest class under the given application class, with its own settings folder.
#define ORV_TEST_MAIN_WITH(Application, TestClass)                                                 \
    int main(int argc, char** argv) {                                                              \
        QTemporaryDir orvTestDir;                                                                  \
        orv::test::prepareEnvironment(orvTestDir);                                                 \
        Application app(argc, argv);                                                               \
        TestClass tc;                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

// A test of the core library: no widgets, no GUI application.
#define ORV_CORE_TEST_MAIN(TestClass) ORV_TEST_MAIN_WITH(QCoreApplication, TestClass)
