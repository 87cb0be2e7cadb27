#pragma once

// Source over in whole bytes, as QPainter's raster engine composes a solid premultiplied colour
// with a coverage: byteMultiply(x, f) is x·f/255 rounded, per byte, as (t + t/256 + 128)/256 for
// t = x·f. The vector forms do the same per byte in 16-bit lanes. Shared by the painters that
// write pixels themselves (map lines, clock strokes), so their edges match QPainter's.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavrolo::kit::pixel_bytes {

/// x·factor/255 rounded, for each of the four bytes of x.
[[nodiscard]] inline std::uint32_t byteMultiply(std::uint32_t x, std::uint32_t factor)
{
    std::uint32_t low = (x & 0xff00ffU) * factor;
    low = ((low + ((low >> 8) & 0xff00ffU) + 0x800080U) >> 8) & 0xff00ffU;
    std::uint32_t high = ((x >> 8) & 0xff00ffU) * factor;
    high = (high + ((high >> 8) & 0xff00ffU) + 0x800080U) & 0xff00ff00U;
    return high | low;
}

/// The premultiplied colour with the coverage over the pixel below.
[[nodiscard]] inline std::uint32_t
composedOver(std::uint32_t below, std::uint32_t premultiplied, std::uint32_t coverage)
{
    const std::uint32_t source = byteMultiply(premultiplied, coverage);
    return source + byteMultiply(below, 255 - (source >> 24));
}

#if defined(__SSE2__)
/// byteMultiply on 16-bit lanes holding one byte each.
[[nodiscard]] inline __m128i lanesMultiplied(__m128i lanes, __m128i factors)
{
    const __m128i product = _mm_mullo_epi16(lanes, factors);
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(product, _mm_srli_epi16(product, 8)), _mm_set1_epi16(0x80)), 8);
}

/// Each of two pixels' alpha lane copied into its four lanes.
[[nodiscard]] inline __m128i alphaLanes(__m128i lanes)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, 0xff), 0xff);
}

/// The source over two pixels unpacked to 16-bit lanes, each pixel with its weight in its four.
[[nodiscard]] inline __m128i lanesOver(__m128i below, __m128i source, __m128i weights)
{
    const __m128i weighted = lanesMultiplied(source, weights);
    return _mm_add_epi16(
        weighted, lanesMultiplied(below, _mm_sub_epi16(_mm_set1_epi16(255), alphaLanes(weighted))));
}
#endif

} // namespace tavrolo::kit::pixel_bytes
