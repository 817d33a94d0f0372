#pragma once
// The one QApplication of a test binary: made on first use (offscreen unless the environment
// says otherwise) and destroyed when the tests end, before the process's exit handlers run
// (the browser engine's clean-up crashes when it runs after them).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

namespace fw::test {

inline std::unique_ptr<QApplication>& QtAppSlot() {
    static std::unique_ptr<QApplication> app;
    return app;
}

inline QApplication& QtApp() {
    static int argc = 1;
    static char name[] = "flightwire-tests";
    static char* argv[] = {name, nullptr};
    auto& app = QtAppSlot();
    if (!app) {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        app = std::make_unique<QApplication>(argc, argv);
    }
    return *app;
}

class QtEnvironment : public ::testing::Environment {
public:
    void TearDown() override { QtAppSlot().reset(); }
};

inline ::testing::Environment* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace fw::test
