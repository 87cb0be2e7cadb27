#pragma once

namespace tavrolo::gallery {

class GallerySection;

/// The text fields: resting, focused, with an error, dense with a suffix, the date field and
/// the two committing fields.
[[nodiscard]] GallerySection *makeTextInputsSection();

/// Dropdowns (with a value, empty, disabled, a long label), the segmented control, the
/// checkboxes, the chip with a dropdown, the time of day and the colour picker, each kept by the
/// gallery as their owner.
[[nodiscard]] GallerySection *makeSelectionSection();

/// A settings section of form rows and list tiles, and a short settings page.
[[nodiscard]] GallerySection *makeSettingsFormsSection();

} // namespace tavrolo::gallery
