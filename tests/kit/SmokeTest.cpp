#include <gtest/gtest.h>

// Placeholder until the business layer's own tests arrive.
TEST(KitSmoke, Builds) { SUCCEED(); }
