// The notes decoder: .sm/.ssc rows apart by commas, .dwi panel characters with their brackets.
#include "formats/simfile_notes.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "formats/tag_reader.h"
#include "formats/blanks.h"
#include "model/plain_text.h"

namespace quillforge {
namespace {

// The character as the user recognises it: itself in 「」 when printable ASCII, else its code.
std::string Shown(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (code >= 0x21 && code <= 0x7E) return "「" + std::string(1, c) + "」";
  char text[16];
  std::snprintf(text, sizeof text, " (0x%02X) ", code);
  return text;
}

[[noreturn]] void Fail(const NotesSource& source, int line, std::string_view what) {
  throw SimfileError(FileLineMessage(source.path, static_cast<std::size_t>(line), what));
}

NoteKind SmKind(char c) {
  switch (c) {
    case '1':
      return NoteKind::kTap;
    case '2':
      return NoteKind::kHoldHead;
    case '3':
      return NoteKind::kTail;
    case '4':
      return NoteKind::kRollHead;
    case 'M':
      return NoteKind::kMine;
    case 'L':
      return NoteKind::kLift;
    case 'F':
      return NoteKind::kFake;
    case 'K':
      return NoteKind::kKeysound;
    default:
      return NoteKind::kUnknown;
  }
}

class SmDecoder {
 public:
  SmDecoder(std::string_view text, const NotesSource& source, int columns)
      : text_(text), source_(source), columns_(columns), line_(source.first_line) {}

  SimfileNotes Decode() {
    std::size_t at = 0;
    while (at <= text_.size()) {
      const std::size_t end = std::min(text_.find('\n', at), text_.size());
      ReadLine(text_.substr(at, end - at));
      at = end + 1;
      ++line_;
    }
    if (rows_ > 0) {
      EndMeasure();
    } else if (last_comma_line_ > 0) {
      Fail(source_, last_comma_line_, kEmptyMeasure);
    }
    return std::move(notes_);
  }

 private:
  static constexpr std::string_view kEmptyMeasure = "行のない小節があります (「,」が続いています)";
  static constexpr std::string_view kIndexAlone = "「[」の前に音符がありません";

  void ReadLine(std::string_view line) {
    std::size_t at = 0;
    while (true) {
      const std::size_t comma = line.find(',', at);
      ReadRow(line.substr(at, comma == std::string_view::npos ? line.npos : comma - at));
      if (comma == std::string_view::npos) return;
      if (rows_ == 0) Fail(source_, line_, kEmptyMeasure);
      EndMeasure();
      last_comma_line_ = line_;
      at = comma + 1;
    }
  }

  void ReadRow(std::string_view row) {
    while (!row.empty() && IsBlank(row.front())) row.remove_prefix(1);
    while (!row.empty() && IsBlank(row.back())) row.remove_suffix(1);
    if (row.empty()) return;
    std::vector<SimfileNote>& cells = cells_;
    cells.clear();
    for (std::size_t at = 0; at < row.size();) {
      if (row[at] == '[') {
        if (cells.empty() || cells.back().keysound_index) Fail(source_, line_, kIndexAlone);
        at = SkipKeysoundIndex(row, at);
        cells.back().keysound_index = true;
        continue;
      }
      SimfileNote note;
      note.measure = notes_.measure_count;
      note.row = rows_;
      note.line = line_;
      note.column = static_cast<std::uint8_t>(cells.size());
      note.kind = SmKind(row[at]);
      note.symbol = row[at];
      cells.push_back(note);
      ++at;
    }
    if (cells.size() != static_cast<std::size_t>(columns_)) {
      Fail(source_, line_,
           "譜面の行は " + std::to_string(columns_) + " 文字でなければなりません (" +
               std::to_string(cells.size()) + " 文字あります)");
    }
    for (const SimfileNote& note : cells) {
      if (note.symbol != '0') notes_.notes.push_back(note);
    }
    ++rows_;
  }

  // A keysound's index: "[", one or more digits, "]". Gives where the row goes on after it.
  std::size_t SkipKeysoundIndex(std::string_view row, std::size_t open) const {
    const std::size_t close = row.find(']', open);
    if (close == std::string_view::npos) Fail(source_, line_, "「[」が閉じられていません");
    if (close == open + 1) Fail(source_, line_, "「[]」にｷｰ音の番号がありません");
    for (std::size_t at = open + 1; at < close; ++at) {
      if (row[at] < '0' || row[at] > '9') {
        Fail(source_, line_, "ｷｰ音の番号に使えない文字" + Shown(row[at]) + "があります");
      }
    }
    return close + 1;
  }

  void EndMeasure() {
    for (std::size_t i = measure_begin_; i < notes_.notes.size(); ++i) {
      notes_.notes[i].rows_in_measure = rows_;
    }
    measure_begin_ = notes_.notes.size();
    rows_ = 0;
    ++notes_.measure_count;
  }

  std::string_view text_;
  const NotesSource& source_;
  int columns_;
  int line_;
  int last_comma_line_ = 0;
  std::int32_t rows_ = 0;  // rows of the measure being read so far
  std::size_t measure_begin_ = 0;
  std::vector<SimfileNote> cells_;  // the row being read, one a column, "0" included
  SimfileNotes notes_;
};

// .dwi places steps on 192 rows a measure; each bracket's step is a whole number of them.
constexpr std::int64_t kDwiRows = 192;
constexpr std::int64_t kEighth = kDwiRows / 8;

// Arrows of a single-panel character as bits (1 left, 2 down, 4 up, 8 right); -1 for none such.
int DwiArrows(char c) {
  switch (c) {
    case '0':
    case '5':
      return 0;
    case '1':
      return 1 | 2;
    case '2':
      return 2;
    case '3':
      return 2 | 8;
    case '4':
      return 1;
    case '6':
      return 8;
    case '7':
      return 1 | 4;
    case '8':
      return 4;
    case '9':
      return 4 | 8;
    case 'A':
      return 2 | 4;
    case 'B':
      return 1 | 8;
    default:
      return -1;
  }
}

// The rows of 192 that one character advances after each bracket; 0 for a character that is
// not a bracket.
std::int64_t DwiStepAfter(char c) {
  switch (c) {
    case '(':
      return kDwiRows / 16;
    case '[':
      return kDwiRows / 24;
    case '{':
      return kDwiRows / 64;
    case '`':
      return kDwiRows / 192;
    default:
      return 0;
  }
}

bool ClosesDwiBracket(char c) {
  return c == ')' || c == ']' || c == '}' || c == '\'' || c == '>';
}

class DwiDecoder {
 public:
  DwiDecoder(std::string_view text, const NotesSource& source)
      : text_(text), source_(source), line_(source.first_line) {}

  SimfileNotes Decode() {
    while (SkipBlanks()) {
      const char c = text_[at_];
      if (c == '<' && OldRunOf192nds()) {
        bracket_ = c;
        bracket_line_ = line_;
        step_ = 1;
        ++at_;
      } else if (c == '<') {
        ReadGroup();
      } else if (const std::int64_t step = DwiStepAfter(c); step > 0) {
        bracket_ = c;
        bracket_line_ = line_;
        step_ = step;
        ++at_;
      } else if (ClosesDwiBracket(c)) {
        bracket_ = 0;
        step_ = kEighth;
        ++at_;
      } else {
        int arrows = 0;
        int holds = 0;
        const char panel = ReadPanel(arrows, holds);
        PlaceRow(arrows, holds, panel);
      }
    }
    if (bracket_ != 0) Fail(source_, bracket_line_, Shown(bracket_) + "が閉じられていません");
    notes_.measure_count = static_cast<std::int32_t>((position_ + kDwiRows - 1) / kDwiRows);
    return std::move(notes_);
  }

 private:
  // Moves to the next character that is not a blank or line end; false at the end of the text.
  bool SkipBlanks() {
    while (at_ < text_.size() && (IsBlank(text_[at_]) || text_[at_] == '\n')) {
      if (text_[at_] == '\n') ++line_;
      ++at_;
    }
    return at_ < text_.size();
  }

  // Old files wrote 192nds as "<" ... ">"; the games still read a "<" whose group holds a "0"
  // that way, so this decoder does too.
  bool OldRunOf192nds() const {
    const std::size_t close = text_.find('>', at_);
    return text_.substr(at_, close - at_).find('0') != std::string_view::npos;
  }

  int PanelAt(std::string_view what_before) {
    if (!SkipBlanks()) Fail(source_, line_, std::string(what_before) + "の後に矢印がありません");
    const int arrows = DwiArrows(text_[at_]);
    if (arrows < 0) {
      if (text_[at_] == '!') Fail(source_, line_, "「!」の前に矢印がありません");
      Fail(source_, line_, "譜面に使えない文字" + Shown(text_[at_]) + "があります");
    }
    ++at_;
    return arrows;
  }

  // One panel character, and after "!" the arrows that start holds; gives the character.
  char ReadPanel(int& arrows, int& holds) {
    arrows |= PanelAt("譜面");
    const char panel = text_[at_ - 1];
    if (SkipBlanks() && text_[at_] == '!') {
      ++at_;
      holds |= PanelAt("「!」");
    }
    return panel;
  }

  void ReadGroup() {
    const int open_line = line_;
    ++at_;
    int arrows = 0;
    int holds = 0;
    while (true) {
      if (!SkipBlanks()) Fail(source_, open_line, "「<」が閉じられていません");
      const char c = text_[at_];
      if (c == '>') {
        ++at_;
        break;
      }
      if (c == '<' || DwiStepAfter(c) > 0 || ClosesDwiBracket(c)) {
        Fail(source_, line_, "「<」の中に" + Shown(c) + "があります");
      }
      ReadPanel(arrows, holds);
    }
    PlaceRow(arrows, holds, '<');
  }

  // A held column's next arrow is the hold's tail; otherwise arrows in `holds` start holds.
  void PlaceRow(int arrows, int holds, char symbol) {
    for (int column = 0; column < kSingleColumns; ++column) {
      const int bit = 1 << column;
      if (((arrows | holds) & bit) == 0) continue;
      NoteKind kind = NoteKind::kTap;
      if (held_ & bit) {
        kind = NoteKind::kTail;
        held_ &= ~bit;
      } else if (holds & bit) {
        kind = NoteKind::kHoldHead;
        held_ |= bit;
      }
      SimfileNote note;
      note.measure = static_cast<std::int32_t>(position_ / kDwiRows);
      note.row = static_cast<std::int32_t>(position_ % kDwiRows);
      note.rows_in_measure = static_cast<std::int32_t>(kDwiRows);
      note.line = line_;
      note.column = static_cast<std::uint8_t>(column);
      note.kind = kind;
      note.symbol = symbol;
      notes_.notes.push_back(note);
    }
    position_ += step_;
  }

  std::string_view text_;
  const NotesSource& source_;
  std::size_t at_ = 0;
  int line_;
  std::int64_t position_ = 0;  // in rows of 192 a measure from the start
  std::int64_t step_ = kEighth;
  char bracket_ = 0;  // the bracket in effect, 0 for eighths
  int bracket_line_ = 0;
  int held_ = 0;  // columns whose hold has not ended
  SimfileNotes notes_;
};

}  // namespace

SimfileNotes DecodeSmNotes(std::string_view text, const NotesSource& source, int columns) {
  return SmDecoder(text, source, columns).Decode();
}

SimfileNotes DecodeDwiSteps(std::string_view text, const NotesSource& source) {
  return DwiDecoder(text, source).Decode();
}

NoteCounts CountNotes(const SimfileNotes& notes) {
  NoteCounts counts;
  for (const SimfileNote& note : notes.notes) {
    ++counts.by_kind[static_cast<std::size_t>(note.kind)];
    // An index on a note of another kind is a keysound that note carries; a "K" is one already.
    if (note.keysound_index && note.kind != NoteKind::kKeysound) {
      ++counts.by_kind[static_cast<std::size_t>(NoteKind::kKeysound)];
    }
    if (!note.OnSixteenthGrid()) ++counts.off_grid;
  }
  return counts;
}

}  // namespace quillforge
