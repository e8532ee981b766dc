// The strict reader of the tag format that .sm, .ssc and .dwi share: "#NAME:value:value;".
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quillforge {

// A file the export refuses to touch. The message is for the user: it names the file and,
// where it can, the line and what is wrong there.
class SimfileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TagValue {
  // As a reader sees it: comments left out and, where the format has them, escapes resolved.
  std::string text;
  // Where it stands in the file: from just after its ":" to just before the ":" or ";" after it
  // (the last value of a tag without ";": to where the ";" would stand).
  std::size_t begin = 0;
  std::size_t end = 0;
};

struct Tag {
  std::string name;              // as written, between "#" and the first ":"
  std::vector<TagValue> values;  // one or more
  std::size_t begin = 0;         // the "#"
  std::size_t end = 0;           // just after the ";", or where it would stand
  int line = 1;                  // the line of the "#", counted from 1
  // False for a last tag that the file ends without its ";": its end is just after its last
  // character that is neither blank nor in a comment.
  bool terminated = true;
};

// Reads every tag of the text in order. Between tags there may be only blanks, line ends and
// "//" comments (a UTF-8 byte-order mark may open the text). A tag is "#", a name of letters,
// digits and "_", blanks if any, ":", then values apart by ":" up to ";" (or, for the last tag,
// the end of the text). Inside a value "//" starts a comment
// that runs to the end of the line; with escapes, "\" takes the next character as it is. A "#"
// that is the first thing on a line inside a value means the tag before it lacks its ";": that
// is refused, as is any other fault, with a SimfileError naming path and line.
std::vector<Tag> ReadTags(std::string_view text, bool escapes, const std::string& path);

}  // namespace quillforge
