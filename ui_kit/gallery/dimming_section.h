#pragma once

namespace tavrolo::gallery {

class GallerySection;

/// The barrier at the dialogs' 40 % and the AI chats' 30 %, and the snapshot transition held
/// half way.
[[nodiscard]] GallerySection *makeDimmingSection();

} // namespace tavrolo::gallery
