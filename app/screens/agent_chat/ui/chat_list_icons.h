#pragma once

#include "ui_kit/kit/icons.h"

// The glyphs of the chat's lists and header, code points of the kit's icon font.
namespace tavrolo::agent_chat::chat_icons {

inline constexpr kit::Icon alert{0xE077};
inline constexpr kit::Icon copy{0xE09E};
inline constexpr kit::Icon emptyList{0xE0F7};
inline constexpr kit::Icon emptyHistory{0xE40D};
inline constexpr kit::Icon externalLink{0xE0B9};
inline constexpr kit::Icon history{0xE1F5};
inline constexpr kit::Icon moreOptions{0xE0B7};
inline constexpr kit::Icon pointer{0xE1E8};

} // namespace tavrolo::agent_chat::chat_icons
