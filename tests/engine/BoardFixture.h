// Shared set-up for tests on the process-wide board.
#pragma once

#include <gtest/gtest.h>

#include "BoardSetup.h"
#include "engine/Board.h"
#include "engine/RandomSource.h"

class BoardTest : public ::testing::Test {
  protected:
    void SetUp() override { startBoard(); }
};
