// The tag reader: one pass over the text, tracking the line for messages.
#include "formats/tag_reader.h"

#include <cstdio>

#include "formats/blanks.h"
#include "model/plain_text.h"

namespace quillforge {
namespace {

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The character at `at` as the user would recognise it: itself in 「」 when it is printable
// (a whole UTF-8 sequence counts as one), else its byte code.
std::string Shown(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  if (lead >= 0x21 && lead <= 0x7E) length = 1;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  bool whole = length > 0 && at + length <= text.size();
  for (std::size_t i = 1; whole && i < length; ++i) {
    whole = (static_cast<unsigned char>(text[at + i]) & 0xC0) == 0x80;
  }
  if (whole) return "「" + std::string(text.substr(at, length)) + "」";
  char code[16];
  std::snprintf(code, sizeof code, " (0x%02X) ", lead);
  return code;
}

class Reader {
 public:
  Reader(std::string_view text, bool escapes, const std::string& path)
      : text_(text), escapes_(escapes), path_(path) {}

  std::vector<Tag> ReadAll() {
    std::vector<Tag> tags;
    at_ = ByteOrderMarkLength(text_);
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '\n') {
        ++line_;
        ++at_;
      } else if (IsBlank(c)) {
        ++at_;
      } else if (StartsComment()) {
        SkipComment();
      } else if (c == '#') {
        tags.push_back(ReadTag());
      } else {
        Fail(line_, "ﾀｸﾞの外に余分な文字" + Shown(text_, at_) + "があります");
      }
    }
    return tags;
  }

 private:
  // Whether the character needs a look of its own inside a value; the first character of a run
  // is taken whatever it is, so a lone "/" moves on.
  bool EndsRun(char c) const {
    return c == ':' || c == ';' || c == '/' || c == '\n' || (escapes_ && c == '\\');
  }
  bool StartsComment() const {
    return text_[at_] == '/' && at_ + 1 < text_.size() && text_[at_ + 1] == '/';
  }
  void SkipComment() {
    while (at_ < text_.size() && text_[at_] != '\n') ++at_;
  }

  [[noreturn]] void Fail(int line, std::string_view what) const {
    throw SimfileError(FileLineMessage(path_, line, what));
  }

  Tag ReadTag() {
    Tag tag;
    tag.begin = at_;
    tag.line = line_;
    ++at_;
    const std::size_t name_begin = at_;
    while (at_ < text_.size() && IsNameChar(text_[at_])) ++at_;
    tag.name = std::string(text_.substr(name_begin, at_ - name_begin));
    if (tag.name.empty()) {
      if (at_ < text_.size() && !IsBlank(text_[at_]) && text_[at_] != '\n' && text_[at_] != ':' &&
          text_[at_] != ';') {
        Fail(tag.line, "ﾀｸﾞ名に使えない文字" + Shown(text_, at_) + "があります");
      }
      Fail(tag.line, "# の後にﾀｸﾞ名がありません");
    }
    // The games read blanks between the name and its ":".
    const std::size_t after_name = at_;
    while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
    if (at_ == text_.size() || text_[at_] != ':') {
      at_ = after_name;
      if (at_ < text_.size() && text_[at_] != ';' && !IsBlank(text_[at_]) && text_[at_] != '\n') {
        Fail(tag.line, "ﾀｸﾞ名 " + tag.name + " に使えない文字" + Shown(text_, at_) + "があります");
      }
      Fail(tag.line, "ﾀｸﾞ #" + tag.name + " の名前の後に : がありません");
    }
    ++at_;
    TagValue value;
    value.begin = at_;
    // Just after the value's last character that is neither blank nor in a comment.
    std::size_t content_end = at_;
    while (true) {
      if (at_ == text_.size()) {
        // The last tag of the file may lack its ";", as the games read it: it ends where its
        // ";" would stand.
        value.end = content_end;
        tag.values.push_back(std::move(value));
        tag.end = content_end;
        tag.terminated = false;
        return tag;
      }
      const char c = text_[at_];
      if (c == ':' || c == ';') {
        value.end = at_;
        tag.values.push_back(std::move(value));
        value = TagValue{};
        ++at_;
        if (c == ';') break;
        value.begin = at_;
        content_end = at_;
      } else if (escapes_ && c == '\\') {
        if (at_ + 1 == text_.size()) Unterminated(tag);
        if (text_[at_ + 1] == '\n') ++line_;
        value.text += text_[at_ + 1];
        at_ += 2;
        content_end = at_;
      } else if (StartsComment()) {
        SkipComment();
      } else if (c == '\n') {
        ++line_;
        value.text += c;
        ++at_;
        // A "#" opening a line means a new tag: the one being read never got its ";".
        std::size_t next = at_;
        while (next < text_.size() && IsBlank(text_[next])) ++next;
        if (next < text_.size() && text_[next] == '#') Unterminated(tag);
      } else {
        // A run of plain characters, in one piece: the notes of a long chart are megabytes.
        const std::size_t run = at_++;
        while (at_ < text_.size() && !EndsRun(text_[at_])) ++at_;
        value.text.append(text_.substr(run, at_ - run));
        std::size_t last = at_;
        while (last > run && IsBlank(text_[last - 1])) --last;
        if (last > run) content_end = last;
      }
    }
    tag.end = at_;
    return tag;
  }

  [[noreturn]] void Unterminated(const Tag& tag) const {
    Fail(tag.line, "ﾀｸﾞ #" + tag.name + " が ; で終わっていません");
  }

  std::string_view text_;
  bool escapes_;
  const std::string& path_;
  std::size_t at_ = 0;
  int line_ = 1;
};

}  // namespace

std::vector<Tag> ReadTags(std::string_view text, bool escapes, const std::string& path) {
  return Reader(text, escapes, path).ReadAll();
}

}  // namespace quillforge
