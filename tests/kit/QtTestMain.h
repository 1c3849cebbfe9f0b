#pragma once
// One QApplication for a whole test program (Qt's offscreen platform, set by the test
// label), created before the first test and kept to the end.

#include <QApplication>

#include <gtest/gtest.h>

namespace dwell::test {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "dwell-gui-test";
        static char* argv[] = {name, nullptr};
        m_app = new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication* m_app = nullptr;
};

// Registers the environment once per test program (include from exactly one .cpp).
inline const auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace dwell::test
