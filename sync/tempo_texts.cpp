// The texts, with seconds as the song form shows them (one decimal is enough to find the part).
#include "sync/tempo_texts.h"

#include <cmath>
#include <cstdio>

namespace quillforge {

std::string NoTempoText(const std::string& music) {
  return "曲ﾌｧｲﾙ " + music + " にﾃﾝﾎﾟが見つかりません (一定の拍がありません)";
}

std::string TempoChangesText(const TempoResult& result) {
  char span[64];
  std::snprintf(span, sizeof span, "%.1f 秒から %.1f 秒", result.steady_from, result.steady_to);
  return std::string("ﾃﾝﾎﾟが変わる曲です. BPM は最も長く一定の部分 (") + span + ") のものです";
}

std::string OffsetText(double seconds) {
  char text[32];
  // Adding zero turns a negative zero positive.
  std::snprintf(text, sizeof text, "%.3f", std::round(seconds * 1000) / 1000 + 0.0);
  return text;
}

}  // namespace quillforge
