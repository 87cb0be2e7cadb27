#include "tavrolo_ui_library/clock_graph/internal/four_pixel_ink.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define TAVROLO_STROKE_AVX2 1
#endif

namespace tavrolo::clock_graph::internal {

namespace {

// byteMultiply(x, f) is x·f/255 rounded, per byte, as (t + t/256 + 128)/256 for t = x·f; the
// vector code does the same per byte in 16-bit lanes. A zero weight leaves a pixel as it is, a
// whole one of an opaque colour puts the colour itself.

#if defined(__SSE2__)
/// byteMultiply on 16-bit lanes holding one byte each.
__m128i lanesMultiplied(__m128i lanes, __m128i factors)
{
    const __m128i product = _mm_mullo_epi16(lanes, factors);
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(product, _mm_srli_epi16(product, 8)), _mm_set1_epi16(0x80)), 8);
}

/// Each pixel's alpha lane copied into its four lanes.
__m128i alphaLanes(__m128i lanes)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, 0xff), 0xff);
}

/// Source over on two pixels unpacked to 16-bit lanes, with each one's weight in its four.
__m128i lanesComposed(__m128i below, __m128i source, __m128i weights)
{
    const __m128i weighted = lanesMultiplied(source, weights);
    return _mm_add_epi16(
        weighted, lanesMultiplied(below, _mm_sub_epi16(_mm_set1_epi16(255), alphaLanes(weighted))));
}

void composeFoursSse2(QRgb premultiplied, QRgb *pixels, const WeightPlanes &weights)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i source = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(premultiplied)), zero);
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alphaLanes(source));
    const bool opaque = qAlpha(premultiplied) == 255;
    constexpr FourWeights whole = 0xffffffffU;
    for (std::size_t index = 0; index < weights.fours; ++index, pixels += 4) {
        auto *at = reinterpret_cast<__m128i *>(pixels);
        __m128i low = zero;
        __m128i high = zero;
        bool loaded = false;
        for (std::size_t layer = 0; layer < weights.layers; ++layer) {
            const FourWeights four = weights.first[layer * weights.stride + index];
            if (four == 0)
                continue;
            if (four == whole && opaque) {
                low = source;
                high = source;
                loaded = true;
                continue;
            }
            if (!loaded) {
                const __m128i packed = _mm_loadu_si128(at);
                low = _mm_unpacklo_epi8(packed, zero);
                high = _mm_unpackhi_epi8(packed, zero);
                loaded = true;
            }
            if (four == whole) {
                // The colour itself over what is kept of the pixel.
                low = _mm_add_epi16(source, lanesMultiplied(low, keep));
                high = _mm_add_epi16(source, lanesMultiplied(high, keep));
                continue;
            }
            // Each pixel's weight in its four lanes: those of the first two and the last two.
            const __m128i words =
                _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero);
            const __m128i doubled = _mm_unpacklo_epi16(words, words);
            low = lanesComposed(low, source, _mm_unpacklo_epi32(doubled, doubled));
            high = lanesComposed(high, source, _mm_unpackhi_epi32(doubled, doubled));
        }
        if (loaded)
            _mm_storeu_si128(at, _mm_packus_epi16(low, high));
    }
}
#else
QRgb byteMultiply(QRgb x, unsigned factor)
{
    unsigned low = (x & 0xff00ffU) * factor;
    low = ((low + ((low >> 8) & 0xff00ffU) + 0x800080U) >> 8) & 0xff00ffU;
    unsigned high = ((x >> 8) & 0xff00ffU) * factor;
    high = (high + ((high >> 8) & 0xff00ffU) + 0x800080U) & 0xff00ff00U;
    return high | low;
}

void composeFoursPlain(QRgb premultiplied, QRgb *pixels, const WeightPlanes &weights)
{
    for (std::size_t index = 0; index < weights.fours; ++index, pixels += 4)
        for (std::size_t layer = 0; layer < weights.layers; ++layer) {
            const FourWeights four = weights.first[layer * weights.stride + index];
            for (int i = 0; i < 4; ++i) {
                const QRgb source = byteMultiply(premultiplied, (four >> (8 * i)) & 0xffU);
                pixels[i] = source + byteMultiply(pixels[i], qAlpha(~source));
            }
        }
}
#endif

#if defined(TAVROLO_STROKE_AVX2)
// The same on processors with 256-bit integer lanes: four pixels at once, picked at run time.

__attribute__((target("avx2"))) __m256i wideLanesMultiplied(__m256i lanes, __m256i factors)
{
    const __m256i product = _mm256_mullo_epi16(lanes, factors);
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(product, _mm256_srli_epi16(product, 8)),
                         _mm256_set1_epi16(0x80)),
        8);
}

__attribute__((target("avx2"))) __m256i wideAlphaLanes(__m256i lanes)
{
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lanes, 0xff), 0xff);
}

__attribute__((target("avx2"))) void
composeFoursAvx2(QRgb premultiplied, QRgb *pixels, const WeightPlanes &weights)
{
    const __m256i source = _mm256_cvtepu8_epi16(_mm_set1_epi32(static_cast<int>(premultiplied)));
    const __m256i full = _mm256_set1_epi16(255);
    // Each pixel's weight byte copied into its four.
    const __m128i spread = _mm_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
    // Without the shortcuts for zero and whole weights: in wide lanes the general form costs
    // less than the branches, as weights change from four to four at strokes' edges.
    for (std::size_t index = 0; index < weights.fours; ++index, pixels += 4) {
        auto *at = reinterpret_cast<__m128i *>(pixels);
        __m256i below = _mm256_cvtepu8_epi16(_mm_loadu_si128(at));
        for (std::size_t layer = 0; layer < weights.layers; ++layer) {
            const FourWeights four = weights.first[layer * weights.stride + index];
            const __m256i factors = _mm256_cvtepu8_epi16(
                _mm_shuffle_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), spread));
            const __m256i weighted = wideLanesMultiplied(source, factors);
            below = _mm256_add_epi16(
                weighted,
                wideLanesMultiplied(below, _mm256_sub_epi16(full, wideAlphaLanes(weighted))));
        }
        _mm_storeu_si128(
            at,
            _mm_packus_epi16(_mm256_castsi256_si128(below), _mm256_extracti128_si256(below, 1)));
    }
}
#endif

std::vector<ComposeFours> variants()
{
    std::vector<ComposeFours> all;
#if defined(TAVROLO_STROKE_AVX2)
    if (__builtin_cpu_supports("avx2"))
        all.push_back(composeFoursAvx2);
#endif
#if defined(__SSE2__)
    all.push_back(composeFoursSse2);
#else
    all.push_back(composeFoursPlain);
#endif
    return all;
}

} // namespace

void composeFours(QRgb premultiplied, QRgb *pixels, const WeightPlanes &weights)
{
    static const ComposeFours compose = variants().front();
    compose(premultiplied, pixels, weights);
}

std::vector<ComposeFours> composeFoursVariants()
{
    return variants();
}

} // namespace tavrolo::clock_graph::internal
