// How much of a pixel a disc covers, counted from a grid of samples: round shapes drawn pixel by
// pixel get a smooth edge where GDI+ does not anti-alias them.
#pragma once

namespace rz {

inline constexpr int kDiscSamplesPerSide = 4;
inline constexpr int kDiscSamples = kDiscSamplesPerSide * kDiscSamplesPerSide;

// The samples of pixel (x, y), out of kDiscSamples, that lie in the disc of `radius` about
// (centreX, centreY).
inline int DiscCoverage(int x, int y, double centreX, double centreY, double radius) {
    int inside = 0;
    for (int sy = 0; sy < kDiscSamplesPerSide; ++sy)
        for (int sx = 0; sx < kDiscSamplesPerSide; ++sx) {
            const double dx = x + (sx + 0.5) / kDiscSamplesPerSide - centreX;
            const double dy = y + (sy + 0.5) / kDiscSamplesPerSide - centreY;
            inside += dx * dx + dy * dy <= radius * radius;
        }
    return inside;
}

}  // namespace rz
