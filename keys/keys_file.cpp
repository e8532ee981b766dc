// Reading keys.ini into the settings, and writing it after keeping the old one.
#include "keys/keys_file.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <variant>

#include "keys/keys_ini.h"
#include "model/plain_text.h"
#include "storage/atomic_file_writer.h"
#include "storage/file_paths.h"
#include "storage/system_error_text.h"
#include "storage/text_file_reader.h"

namespace quillforge {
namespace {

// A notice lists this many lines at most; the file names the rest.
constexpr std::size_t kListedProblems = 10;

// Takes the first source that serves: XDG_CONFIG_HOME if it is an absolute path, then HOME, then
// the user database. A relative XDG_CONFIG_HOME is ignored, as the XDG rules ask, so the place
// never depends on the working directory.
std::string ConfigHome() {
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  if (config_home != nullptr && config_home[0] == '/') return config_home;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    // The entry belongs to the C library and a later call may overwrite it; the return below
    // copies the path at once.
    const passwd* user = getpwuid(getuid());
    home = user != nullptr ? user->pw_dir : "/";
  }
  return std::string(home) + "/.config";
}

// One line of the message for each line that does not apply, as every reader names a line.
std::string ProblemsMessage(const std::string& path, const std::vector<KeysIniProblem>& problems) {
  const std::string named = AbsolutePath(path);
  std::string message;
  for (std::size_t i = 0; i < problems.size() && i < kListedProblems; ++i) {
    if (i > 0) message += "\n";
    message += FileLineMessage(named, static_cast<std::size_t>(problems[i].line), problems[i].what);
  }
  // With 12 problems, ten are listed and this line counts the other 2.
  if (problems.size() > kListedProblems) {
    message += "\nほか " + std::to_string(problems.size() - kListedProblems) + " 行";
  }
  return message;
}

}  // namespace

// Trailing slashes are dropped first, so a base of "/cfg//" gives "/cfg/quillforge/keys.ini".
std::string DefaultKeysFilePath() {
  std::string base = ConfigHome();
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/quillforge/keys.ini";
}

// Settings come back in every case that returns. A file that can't be read gives the defaults and
// a message; one with bad lines gives the settings read from it and a message listing those lines.
LoadedKeys LoadKeysFile(const std::string& path) {
  std::variant<std::string, TextFileFault> read = ReadTextFile(path, kLargestKeysFile);
  if (const auto* fault = std::get_if<TextFileFault>(&read)) {
    // No file means no keys of the user's own: the defaults, without a message.
    if (*fault == TextFileFault::kMissing) return {};
    return {KeySettings{},
            TextFileFaultMessage(path, *fault, kLargestKeysFile) + ".\nﾃﾝｷｰのｷｰで始めます"};
  }
  KeysIniContents contents = ReadKeysIni(std::get<std::string>(read));
  LoadedKeys loaded{std::move(contents.settings), std::nullopt};
  if (!contents.problems.empty()) loaded.message = ProblemsMessage(path, contents.problems);
  return loaded;
}

// The order protects the old keys: a failure to make the directory or the copy throws before the
// file itself is written.
void SaveKeysFile(const std::string& path, const KeySettings& settings) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(fs::path(path).parent_path(), error);
  if (error) throw OutputFileError(path, SystemErrorReason(error.value()));
  // Looks at the entry itself, not at what a link points to, so a dangling link also counts as
  // present; copying it fails and ends the save.
  if (fs::exists(fs::symlink_status(path))) {
    const std::string kept = path + ".bak";
    // Replaces the previous copy, so just one earlier state is kept.
    fs::copy_file(path, kept, fs::copy_options::overwrite_existing, error);
    if (error) throw OutputFileError(kept, SystemErrorReason(error.value()));
  }
  WriteOutputFile(path, WriteKeysIni(settings));
}

}  // namespace quillforge
