// The blanks of the simfile formats: what the readers skip around names, values and numbers.
#pragma once

namespace quillforge {

// A line feed is not among them: it ends a row of notes and counts lines.
inline bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace quillforge
