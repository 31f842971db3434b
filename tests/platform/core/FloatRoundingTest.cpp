// A multiply and an add round twice, on every processor the game is built
// for. GCC fuses the two into one rounding wherever the processor can (64-bit
// ARM always; the x86-64 baseline cannot), and the same drive would then come
// out differently on a phone and on a PC. The build turns fusing off for
// every target (cmake/Tarmaq.cmake); the ARM64 run fails here if it is on.
#include <gtest/gtest.h>

TEST(FloatRounding, AMultiplyAndAnAddRoundTwice) {
    // volatile: worked out at run time, as the game's own figures are.
    volatile float a = 1.f + 0x1p-12f;
    volatile float c = -(1.f + 0x1p-11f);
    // a * a is 1 + 2^-11 + 2^-24, which rounds to 1 + 2^-11 before the add;
    // fused, the 2^-24 survives.
    const float r = a * a + c;
    EXPECT_EQ(r, 0.f) << "a * a + c kept " << r << ": the multiply and the add were fused";
}
