/*
 * Checks that the decimal parser links and reads a plain number.
 */
#include "lmui/lm_values.h"

#include <gtest/gtest.h>

TEST(LmValues, Smoke) { EXPECT_EQ(lm::ParseInt("12"), 12); }
