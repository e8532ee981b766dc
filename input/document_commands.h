// The keys that act on the chart file rather than on the chart: Ctrl+O opens, Ctrl+E exports,
// Ctrl+M opens the song's form.
#pragma once

#include "input/key.h"

namespace quillforge {

enum class DocumentCommand { kNone, kOpen, kExport, kSongForm };

// The letters act only with Ctrl; alone they do nothing.
constexpr DocumentCommand DocumentKeyCommand(Key key, bool ctrl) {
  if (!ctrl) return DocumentCommand::kNone;
  if (key == Key::kLetterO) return DocumentCommand::kOpen;
  if (key == Key::kLetterE) return DocumentCommand::kExport;
  if (key == Key::kLetterM) return DocumentCommand::kSongForm;
  return DocumentCommand::kNone;
}

}  // namespace quillforge
