#include "floattip/memory_ball_image.h"

#include "common/disc_coverage.h"
#include "common/image_encoder.h"
#include "scripthost/gdiplus_scope.h"

#include <cwchar>

namespace {

constexpr uint32_t kBallBack = 0xA5171D25;
constexpr uint32_t kFillGreen = 0xFF22CB22;
constexpr uint32_t kFillOrange = 0xFFFF9800;
constexpr uint32_t kFillRed = 0xFFE53935;

struct ByteSink final : rz::IImageSink {
    std::vector<uint8_t>& bytes;
    explicit ByteSink(std::vector<uint8_t>& target) : bytes(target) {}
    void OnImageBytes(const void* data, size_t size) override {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.assign(p, p + size);
    }
};

}  // namespace

int MemoryBallLoadPercent(uint64_t total, uint64_t available) {
    if (total == 0 || available > total) return 0;
    return static_cast<int>((total - available) * 100 / total);
}

uint32_t MemoryBallFillColour(int percent) {
    if (percent >= 80) return kFillRed;
    if (percent >= 70) return kFillOrange;
    return kFillGreen;
}

int MemoryBallFillTop(int percent) { return (100 - percent) * kMemoryBallSize / 100; }

bool DrawMemoryBallPng(int percent, std::vector<uint8_t>& png) {
    rz::KGdiplusScope gdiplus;
    CLSID encoder{};
    if (!rz::FindPngEncoder(encoder)) return false;
    Gdiplus::Bitmap bitmap(kMemoryBallSize, kMemoryBallSize, PixelFormat32bppARGB);
    if (bitmap.GetLastStatus() != Gdiplus::Ok) return false;
    // The disc's edge is anti-aliased by counting the samples of each pixel that it covers: GDI+
    // does not smooth shapes everywhere. The fill's top edge lies between two rows.
    const int top = MemoryBallFillTop(percent);
    const uint32_t fill = MemoryBallFillColour(percent);
    constexpr double kRadius = kMemoryBallSize / 2.0;
    for (int y = 0; y < kMemoryBallSize; ++y)
        for (int x = 0; x < kMemoryBallSize; ++x) {
            const int inside = rz::DiscCoverage(x, y, kRadius, kRadius, kRadius);
            const uint32_t colour = y >= top ? fill : kBallBack;
            const uint32_t alpha = (colour >> 24) * uint32_t(inside) / rz::kDiscSamples;
            bitmap.SetPixel(x, y, Gdiplus::Color((alpha << 24) | (colour & 0xFFFFFFu)));
        }
    ByteSink sink(png);
    return rz::SaveImageToHGlobalStream(&bitmap, &encoder, &sink) == 1;
}
