#pragma once

#include "window/look.h"

namespace quarnel {

// The design sizes news text (titles, dates, lines) is drawn in: the characters only news bring
// are baked at these sizes alone.
inline constexpr float kCardTitleSize = 14;
inline constexpr float kCardTextSize = 13.5f;
inline constexpr float kDetailTitleSize = 22;
inline constexpr float kDetailDateSize = 15;
inline constexpr float kDetailLineSize = 15.5f;

inline AddedTextSizes news_text_sizes() {
  return {{kCardTextSize, kDetailDateSize, kDetailLineSize}, {kCardTitleSize, kDetailTitleSize}};
}

}  // namespace quarnel
