#pragma once

class QImage;

namespace tavrolo::kit::internal {

/// Blurs an alpha-only or a premultiplied ARGB image in place with a normal kernel of the given
/// sigma (in image pixels), three sigmas wide on each side; pixels beyond the edge count as
/// transparent.
void gaussianBlur(QImage &image, double sigma);

} // namespace tavrolo::kit::internal
