// Encoding and replaying journal records: little-endian numbers, length-prefixed strings, one
// byte per row of arrows, each record framed by its size and a CRC-32 of size and body.
#include "storage/journal_record.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <variant>

namespace quillforge {
namespace {

constexpr std::string_view kMagic = "QFJOURNL";
constexpr std::size_t kHeaderSize = 8 + 4 + 4;
constexpr std::size_t kFrameSize = 4 + 4;  // the size before the body, the CRC after it

std::uint32_t Crc32(std::string_view bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes at most a uInt at a time.
  while (!bytes.empty()) {
    const std::size_t part = std::min<std::size_t>(bytes.size(), 1u << 30);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(part));
    bytes.remove_prefix(part);
  }
  return static_cast<std::uint32_t>(crc);
}

void PutU32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift));
}

std::uint32_t GetU32At(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

void PutString(std::string& out, std::string_view text) {
  PutU32(out, static_cast<std::uint32_t>(text.size()));
  out.append(text);
}

void PutMeasure(std::string& out, const MeasureBuffer& measure) {
  for (const StepMask mask : measure.steps) out.push_back(static_cast<char>(mask));
  PutU32(out, static_cast<std::uint32_t>(measure.measure_no));
  PutU32(out, static_cast<std::uint32_t>(measure.cursor_row));
}

void PutSimfile(std::string& out, const JournalSimfile& simfile) {
  PutString(out, simfile.path);
  out.push_back(static_cast<char>(simfile.format));
  PutU32(out, simfile.chart);
  PutString(out, simfile.difficulty_name);
  PutString(out, simfile.chart_file);
}

// A double by its bits, so that it comes back exactly.
void PutDouble(std::string& out, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  PutU32(out, static_cast<std::uint32_t>(bits));
  PutU32(out, static_cast<std::uint32_t>(bits >> 32));
}

// The song list's part goes last and only as a pair, so that a record without it still reads.
void PutSong(std::string& out, const JournalSong& song) {
  PutString(out, song.music);
  PutDouble(out, song.bpm);
  PutDouble(out, song.offset);
  if (song.sample_start && song.sample_length) {
    PutDouble(out, *song.sample_start);
    PutDouble(out, *song.sample_length);
  }
}

void PutLines(std::string& out, const ChartLines& lines) {
  PutU32(out, static_cast<std::uint32_t>(lines.size()));
  for (const std::string& line : lines) PutString(out, line);
}

// Writes the size and kind now, and the real size and the CRC when the record is complete.
class Frame {
 public:
  Frame(std::string& out, RecordKind kind) : out_(out), start_(out.size()) {
    PutU32(out_, 0);
    out_.push_back(static_cast<char>(kind));
  }
  ~Frame() {
    const auto body_size = static_cast<std::uint32_t>(out_.size() - start_ - 4);
    for (int i = 0; i < 4; ++i) {
      out_[start_ + static_cast<std::size_t>(i)] = static_cast<char>(body_size >> (8 * i));
    }
    PutU32(out_, Crc32(std::string_view(out_).substr(start_)));
  }
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

 private:
  std::string& out_;
  std::size_t start_;
};

// Reads a record's body; any read past its end or any value out of range spoils the whole read.
// A record cut short holds fewer bytes than its size says: a read past what is there but within
// that size marks the body short rather than wrong, so a torn record can be told from garbage.
class BodyReader {
 public:
  explicit BodyReader(std::string_view body) : BodyReader(body, body.size()) {}
  BodyReader(std::string_view available, std::size_t size) : body_(available), size_(size) {}

  bool good() const { return good_; }
  // Every byte read so far fitted a valid record, and the bytes ran out before it ended.
  bool short_of_bytes() const { return short_; }
  bool AtEnd() const { return good_ && at_ == size_; }

  std::uint8_t U8() {
    if (!Has(1)) return 0;
    return static_cast<std::uint8_t>(body_[at_++]);
  }
  std::uint32_t U32() {
    if (!Has(4)) return 0;
    const std::uint32_t value = GetU32At(body_, at_);
    at_ += 4;
    return value;
  }
  JournalSimfile Simfile() {
    JournalSimfile simfile;
    simfile.path = String();
    simfile.format = U8();
    simfile.chart = U32();
    simfile.difficulty_name = String();
    simfile.chart_file = String();
    return simfile;
  }

  double Double() {
    const std::uint64_t low = U32();
    const std::uint64_t high = U32();
    return std::bit_cast<double>(low | (high << 32));
  }
  // Only a song some play could have: a finite BPM above zero, a finite offset, and a part of
  // the music from 0 or later that lasts. It ends its record.
  JournalSong Song() {
    JournalSong song;
    song.music = String();
    song.bpm = Double();
    song.offset = Double();
    if (good_ && (!std::isfinite(song.bpm) || song.bpm <= 0 || !std::isfinite(song.offset))) {
      good_ = false;
    }
    if (!good_ || AtEnd()) return song;
    song.sample_start = Double();
    song.sample_length = Double();
    if (good_ && (!std::isfinite(*song.sample_start) || *song.sample_start < 0 ||
                  !std::isfinite(*song.sample_length) || *song.sample_length <= 0)) {
      good_ = false;
    }
    return song;
  }

  std::string String() {
    const std::uint32_t size = U32();
    if (!Has(size)) return {};
    std::string text(body_.substr(at_, size));
    at_ += size;
    return text;
  }
  MeasureBuffer Measure() {
    MeasureBuffer measure;
    for (StepMask& mask : measure.steps) {
      mask = U8();
      if (good_ && mask > 0xF) good_ = false;
    }
    measure.measure_no = static_cast<std::int32_t>(U32());
    measure.cursor_row = static_cast<std::int32_t>(U32());
    if (good_ && (measure.measure_no < 1 || measure.cursor_row < kFirstRow ||
                  measure.cursor_row > kLastRow)) {
      good_ = false;
    }
    return measure;
  }
  // Every line must be a chart line, as every line the chart ever holds is.
  std::string Line() {
    std::string line = String();
    if (good_ && !std::holds_alternative<DecodedMeasureLine>(DecodeMeasureLine(line))) {
      good_ = false;
    }
    return line;
  }
  ChartLines Lines() {
    const std::uint32_t count = U32();
    // Each line takes at least its four-byte size: a larger count cannot be true.
    if (!good_ || count > (size_ - at_) / 4) {
      good_ = false;
      return {};
    }
    ChartLines lines;
    lines.reserve(std::min<std::size_t>(count, (body_.size() - std::min(at_, body_.size())) / 4));
    for (std::uint32_t i = 0; i < count && good_; ++i) lines.push_back(Line());
    return lines;
  }

 private:
  bool Has(std::size_t bytes) {
    if (!good_) return false;
    if (size_ - at_ < bytes) {
      good_ = false;
    } else if (body_.size() - at_ < bytes) {
      good_ = false;
      short_ = true;
    } else {
      return true;
    }
    return false;
  }

  std::string_view body_;
  std::size_t size_;
  std::size_t at_ = 0;
  bool good_ = true;
  bool short_ = false;
};

// Replaces lines[at, at + erased) with `inserted`; a line replaced by one line is assigned in
// place, so a revision in a long chart moves nothing.
void SpliceLines(ChartLines& lines, std::size_t at, std::size_t erased, ChartLines inserted) {
  const std::size_t same = std::min(erased, inserted.size());
  const auto first = lines.begin() + static_cast<std::ptrdiff_t>(at);
  std::move(inserted.begin(), inserted.begin() + static_cast<std::ptrdiff_t>(same), first);
  const auto rest = first + static_cast<std::ptrdiff_t>(same);
  if (erased > same) {
    lines.erase(rest, rest + static_cast<std::ptrdiff_t>(erased - same));
  } else {
    lines.insert(rest,
                 std::make_move_iterator(inserted.begin() + static_cast<std::ptrdiff_t>(same)),
                 std::make_move_iterator(inserted.end()));
  }
}

bool SameContent(const MeasureBuffer& a, const MeasureBuffer& b) {
  return a.steps == b.steps && a.measure_no == b.measure_no;
}

// Applies one record's body; the state changes only when the whole body is valid.
bool ApplyBody(JournalState& state, BodyReader& in) {
  const auto kind = static_cast<RecordKind>(in.U8());
  switch (kind) {
    case RecordKind::kSnapshot: {
      const std::uint8_t unsaved = in.U8();
      std::string save_file = in.String();
      ChartLines lines = in.Lines();
      const MeasureBuffer measure = in.Measure();
      std::optional<JournalSimfile> simfile;
      if (!in.AtEnd()) simfile = in.Simfile();
      if (simfile && simfile->path.empty()) simfile.reset();
      std::optional<JournalSong> song;
      if (!in.AtEnd()) song = in.Song();
      if (!in.AtEnd() || unsaved > 1) return false;
      state.chart.chart_lines = std::move(lines);
      state.chart.measure = measure;
      state.save_file = std::move(save_file);
      state.simfile = std::move(simfile);
      state.song = std::move(song);
      state.unsaved = unsaved == 1;
      return true;
    }
    case RecordKind::kOpen: {
      std::string path = in.String();
      ChartLines lines = in.Lines();
      const MeasureBuffer measure = in.Measure();
      if (!in.AtEnd()) return false;
      state.chart.chart_lines = std::move(lines);
      state.chart.measure = measure;
      state.save_file = std::move(path);
      state.simfile.reset();
      state.song.reset();
      state.unsaved = false;
      return true;
    }
    case RecordKind::kNew:
      if (!in.AtEnd()) return false;
      state.chart.chart_lines.clear();
      state.chart.measure = MeasureBuffer{};
      state.unsaved = false;
      return true;
    case RecordKind::kCommit: {
      std::string line = in.Line();
      const MeasureBuffer measure = in.Measure();
      if (!in.AtEnd()) return false;
      state.chart.chart_lines.push_back(std::move(line));
      state.chart.measure = measure;
      state.unsaved = true;
      return true;
    }
    case RecordKind::kUndo: {
      const std::uint32_t lines_left = in.U32();
      const MeasureBuffer measure = in.Measure();
      if (!in.AtEnd() || lines_left > state.chart.chart_lines.size()) return false;
      state.chart.chart_lines.resize(lines_left);
      state.chart.measure = measure;
      state.unsaved = true;
      return true;
    }
    case RecordKind::kMeasure: {
      const MeasureBuffer measure = in.Measure();
      if (!in.AtEnd()) return false;
      if (!SameContent(measure, state.chart.measure)) state.unsaved = true;
      state.chart.measure = measure;
      return true;
    }
    case RecordKind::kChange: {
      const std::uint32_t at = in.U32();
      const std::uint32_t erased = in.U32();
      ChartLines inserted = in.Lines();
      const std::uint8_t has_measure = in.U8();
      const MeasureBuffer measure = has_measure == 1 ? in.Measure() : MeasureBuffer{};
      const std::uint8_t unsaved = in.U8();
      ChartLines& lines = state.chart.chart_lines;
      if (!in.AtEnd() || has_measure > 1 || unsaved > 1 || at > lines.size() ||
          erased > lines.size() - at) {
        return false;
      }
      SpliceLines(lines, at, erased, std::move(inserted));
      if (has_measure == 1) state.chart.measure = measure;
      state.unsaved = unsaved == 1;
      return true;
    }
    case RecordKind::kSimfile: {
      JournalSimfile simfile = in.Simfile();
      // A snapshot takes a simfile without a path for none.
      if (!in.AtEnd() || simfile.path.empty()) return false;
      state.simfile = std::move(simfile);
      return true;
    }
    case RecordKind::kSong: {
      JournalSong song = in.Song();
      if (!in.AtEnd()) return false;
      state.song = std::move(song);
      return true;
    }
    case RecordKind::kSaveFile:
    case RecordKind::kSaved: {
      std::string path = in.String();
      if (!in.AtEnd()) return false;
      state.save_file = std::move(path);
      if (kind == RecordKind::kSaved) state.unsaved = false;
      return true;
    }
  }
  return false;
}

bool ApplyBody(JournalState& state, std::string_view body) {
  BodyReader in(body);
  return ApplyBody(state, in);
}

enum class FrameStatus {
  kGood,
  kTorn,        // nothing after it but the beginning of a record, or zeros
  kPastTheEnd,  // its size and checksum run past the end: torn, or a damaged size
  kBad,
};

struct FrameResult {
  FrameStatus status;
  std::string_view body;
  std::size_t end = 0;  // where the next record begins
};

bool AllZero(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == '\0'; });
}

// A bad record that is the last or is followed by nothing but zeros (space the file system
// allocated before the data reached it) was cut short; a bad one with records after it is
// damage. One whose size runs past the end is decided by the caller, which knows the state.
FrameResult ParseFrame(std::string_view bytes, std::size_t at) {
  const std::string_view rest = bytes.substr(at);
  // Not even the size: the first bytes of a record's single write.
  if (rest.size() < 4) return {FrameStatus::kTorn, {}, bytes.size()};
  const std::uint32_t body_size = GetU32At(rest, 0);
  if (body_size == 0) {
    return {AllZero(rest) ? FrameStatus::kTorn : FrameStatus::kBad, {}, bytes.size()};
  }
  // No editor writes a record that would make its journal too large to be read back.
  if (body_size > static_cast<std::uint64_t>(kLargestJournalFile))
    return {FrameStatus::kBad, {}, bytes.size()};
  if (rest.size() < kFrameSize + body_size) {
    return {FrameStatus::kPastTheEnd, rest.substr(4), bytes.size()};
  }
  const std::size_t framed = 4 + std::size_t{body_size};
  const std::size_t end = at + framed + 4;
  if (Crc32(rest.substr(0, framed)) != GetU32At(rest, framed)) {
    const bool last = end >= bytes.size() || AllZero(bytes.substr(end));
    return {last ? FrameStatus::kTorn : FrameStatus::kBad, {}, end};
  }
  return {FrameStatus::kGood, rest.substr(4, body_size), end};
}

// Every kind from the first to the last the format has.
bool KnownKind(std::uint8_t kind) {
  return kind >= static_cast<std::uint8_t>(RecordKind::kSnapshot) &&
         kind <= static_cast<std::uint8_t>(RecordKind::kSong);
}

// Whether a whole record with a good checksum starts anywhere from `from` on.
bool ValidRecordFrom(std::string_view bytes, std::size_t from) {
  for (std::size_t at = from; at + kFrameSize + 1 <= bytes.size(); ++at) {
    const std::uint32_t body_size = GetU32At(bytes, at);
    if (body_size == 0 || body_size > bytes.size() - at - kFrameSize ||
        !KnownKind(static_cast<std::uint8_t>(bytes[at + 4]))) {
      continue;
    }
    const std::size_t framed = 4 + std::size_t{body_size};
    if (Crc32(bytes.substr(at, framed)) == GetU32At(bytes, at + framed)) return true;
  }
  return false;
}

// A record whose size runs past the end is the editor's last write cut short only when what is
// there reads as the beginning of a valid record of that size and no whole record follows it
// anywhere. Otherwise its size was damaged, or what follows the last record is garbage.
bool CutShort(const JournalState& state, std::string_view bytes, std::size_t at,
              std::string_view available) {
  const std::uint32_t body_size = GetU32At(bytes, at);
  JournalState scratch = state;
  BodyReader in(available.substr(0, std::min<std::size_t>(available.size(), body_size)), body_size);
  // Its whole body may be there, cut short in the checksum.
  const bool fits = ApplyBody(scratch, in) || in.short_of_bytes();
  return fits && !ValidRecordFrom(bytes, at + 1);
}

std::string NotAJournal(const std::string& path) {
  return "ﾌｧｲﾙ " + path + " は復元用の記録ではありません";
}

// The version from a header; nothing when the bytes do not begin with a journal header.
std::optional<std::uint32_t> HeaderVersion(std::string_view bytes) {
  if (bytes.size() < kHeaderSize || bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  if (Crc32(bytes.substr(0, kHeaderSize - 4)) != GetU32At(bytes, kHeaderSize - 4)) {
    return std::nullopt;
  }
  return GetU32At(bytes, kMagic.size());
}

}  // namespace

void AppendJournalHeader(std::string& out) {
  const std::size_t start = out.size();
  out.append(kMagic);
  PutU32(out, kJournalVersion);
  PutU32(out, Crc32(std::string_view(out).substr(start)));
}

void AppendSnapshotRecord(std::string& out, const JournalState& state) {
  Frame frame(out, RecordKind::kSnapshot);
  out.push_back(state.unsaved ? 1 : 0);
  PutString(out, state.save_file);
  PutLines(out, state.chart.chart_lines);
  PutMeasure(out, state.chart.measure);
  if (state.simfile || state.song) PutSimfile(out, state.simfile.value_or(JournalSimfile{}));
  if (state.song) PutSong(out, *state.song);
}

void AppendOpenRecord(std::string& out, std::string_view path, const Chart& chart) {
  Frame frame(out, RecordKind::kOpen);
  PutString(out, path);
  PutLines(out, chart.chart_lines);
  PutMeasure(out, chart.measure);
}

void AppendNewRecord(std::string& out) {
  Frame frame(out, RecordKind::kNew);
}

void AppendCommitRecord(std::string& out, std::string_view line, const MeasureBuffer& measure) {
  Frame frame(out, RecordKind::kCommit);
  PutString(out, line);
  PutMeasure(out, measure);
}

void AppendUndoRecord(std::string& out, std::size_t lines_left, const MeasureBuffer& measure) {
  Frame frame(out, RecordKind::kUndo);
  PutU32(out, static_cast<std::uint32_t>(lines_left));
  PutMeasure(out, measure);
}

void AppendMeasureRecord(std::string& out, const MeasureBuffer& measure) {
  Frame frame(out, RecordKind::kMeasure);
  PutMeasure(out, measure);
}

void AppendSaveFileRecord(std::string& out, std::string_view path) {
  Frame frame(out, RecordKind::kSaveFile);
  PutString(out, path);
}

void AppendSavedRecord(std::string& out, std::string_view path) {
  Frame frame(out, RecordKind::kSaved);
  PutString(out, path);
}

void AppendSimfileRecord(std::string& out, const JournalSimfile& simfile) {
  Frame frame(out, RecordKind::kSimfile);
  PutSimfile(out, simfile);
}

void AppendSongRecord(std::string& out, const JournalSong& song) {
  Frame frame(out, RecordKind::kSong);
  PutSong(out, song);
}

void AppendChangeRecord(std::string& out, const LineSplice& lines, const MeasureBuffer* measure,
                        bool unsaved) {
  Frame frame(out, RecordKind::kChange);
  PutU32(out, static_cast<std::uint32_t>(lines.at));
  PutU32(out, static_cast<std::uint32_t>(lines.erased));
  PutU32(out, static_cast<std::uint32_t>(lines.inserted.size()));
  for (const std::string& line : lines.inserted) PutString(out, line);
  out.push_back(measure != nullptr ? 1 : 0);
  if (measure != nullptr) PutMeasure(out, *measure);
  out.push_back(unsaved ? 1 : 0);
}

bool ApplyJournalRecords(JournalState& state, std::string_view records) {
  std::size_t at = 0;
  while (at < records.size()) {
    const FrameResult frame = ParseFrame(records, at);
    if (frame.status != FrameStatus::kGood || !ApplyBody(state, frame.body)) return false;
    at = frame.end;
  }
  return true;
}

JournalReading ReadJournal(std::string_view bytes, const std::string& path) {
  JournalReading reading;
  // Nothing, part of a header, or zeros where the header was to be: the editor or the machine
  // stopped while creating the journal, before any change.
  const bool header_cut_short = bytes.size() < kHeaderSize &&
                                kMagic.substr(0, bytes.size()) == bytes.substr(0, kMagic.size());
  if (header_cut_short || AllZero(bytes)) {
    reading.torn = !bytes.empty();
    return reading;
  }
  const std::optional<std::uint32_t> version = HeaderVersion(bytes);
  if (!version || *version == 0) throw JournalError(NotAJournal(path));
  if (*version > kJournalVersion) {
    throw NewerJournalError("復元用の記録 " + path + " は新しい版の Quillforge (記録の形式 " +
                            std::to_string(*version) + ") で書かれているので読めません");
  }
  std::size_t at = kHeaderSize;
  while (at < bytes.size()) {
    const FrameResult frame = ParseFrame(bytes, at);
    if (frame.status == FrameStatus::kTorn || (frame.status == FrameStatus::kPastTheEnd &&
                                               CutShort(reading.state, bytes, at, frame.body))) {
      reading.torn = true;
      break;
    }
    if (frame.status != FrameStatus::kGood || !ApplyBody(reading.state, frame.body)) {
      reading.damaged = true;
      break;
    }
    ++reading.records;
    at = frame.end;
  }
  return reading;
}

bool StartsWithWholeSnapshot(std::string_view bytes) {
  const std::optional<std::uint32_t> version = HeaderVersion(bytes);
  if (!version || *version == 0 || *version > kJournalVersion) return false;
  const FrameResult frame = ParseFrame(bytes, kHeaderSize);
  JournalState ignored;
  return frame.status == FrameStatus::kGood && !frame.body.empty() &&
         static_cast<RecordKind>(frame.body.front()) == RecordKind::kSnapshot &&
         ApplyBody(ignored, frame.body);
}

}  // namespace quillforge
