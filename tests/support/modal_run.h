#pragma once

#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Runs a modal window: open() shows it and returns once its modal loop ends; during() acts while
// the loop runs and normally closes the window. A window that during() leaves open is a failure
// and is closed with result fallback, so the test fails instead of hanging.
inline void RunModal(QDialog& dialog, int fallback, const std::function<void()>& open,
                     const std::function<void()>& during) {
    bool ran = false;
    QTimer::singleShot(0, &dialog, [&] {
        ran = true;
        during();
        if (dialog.isVisible()) {
            ADD_FAILURE() << "still open";
            dialog.done(fallback);
        }
    });
    open();
    EXPECT_TRUE(ran);
}
