#pragma once

// The footprint of the brush. The numbers are the ones the shapes have always had (there is no 2).
enum class BrushShape
{
    circle = 0,
    square = 1,
    verticalLine = 3,
    horizontalLine = 4,
};
