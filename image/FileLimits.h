#pragma once

#include <cstdint>

// The most the picture loaders take from outside: larger files and pictures are refused before they are decoded,
// which bounds the memory a load can ask for.
namespace tarnavel
{
constexpr int64_t maximumPictureFileBytes = int64_t { 64 } << 20;
// 4096 x 4096; a decode takes four bytes a pixel, 64 MB at most.
constexpr uint64_t maximumPicturePixels = uint64_t { 1 } << 24;
} // namespace tarnavel
