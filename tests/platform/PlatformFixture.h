// A headless framework, a recording host and fresh singletons for every test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Harness.h"
#include "RecordingHost.h"

class PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Forgets the app's singletons, as a new process would; files stay.
    static void restartApp();

    std::unique_ptr<fw::Harness> harness_;
    std::unique_ptr<RecordingHost> host_;
};
