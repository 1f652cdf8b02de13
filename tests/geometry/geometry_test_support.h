// Small helpers shared by the geometry tests: record makers and a fixture that restores the
// drawing settings a test changes.
#pragma once

#include <gtest/gtest.h>

#include "base/settings.h"
#include "geometry/geometry.h"

inline Point pt(double x, double y, uint32_t colour = 0, int16_t width = 0, int16_t shape = 0)
{
    return Point{x, y, colour, width, shape};
}

inline Line ln(double x, double y, double dx, double dy, uint32_t colour = 0, int16_t style = -1,
               int16_t width = 1)
{
    return Line{x, y, dx, dy, colour, style, width};
}

inline Circle circ(double x, double y, double r, uint32_t colour = 0, int32_t width = 0)
{
    return Circle{x, y, r, 0.0, 0.0, colour, width};
}

// Keeps the global settings as the test found them.
class SettingsGuard : public ::testing::Test {
protected:
    void SetUp() override { saved_ = settings; }
    void TearDown() override { settings = saved_; }

private:
    Settings saved_;
};
