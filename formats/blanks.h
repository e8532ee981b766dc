// The blanks of the simfile formats: what the readers skip around names, values and numbers.
#pragma once

namespace quillforge {

// A line feed is not among them: it ends a row of notes and counts lines.
inline bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// A value may span lines; the tag reader ends a value without ";" at its last character that is
// not blank, so every blank it knows trims a value, line feeds too.
inline bool IsBlankOrLineFeed(char c) { return IsBlank(c) || c == '\n'; }

}  // namespace quillforge
