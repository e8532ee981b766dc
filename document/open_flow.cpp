// The open's questions in order: everything is read, chosen and confirmed before the chart
// changes.
#include "document/open_flow.h"

#include <stdexcept>

#include "document/chart_document.h"
#include "document/chart_import.h"

namespace quillforge {
namespace {

// "Hard" with meter "8" and no description gives "Hard 8", without trailing spaces.
std::string ChoiceText(const ChartChoice& choice) {
  std::string text = choice.difficulty + " " + choice.meter;
  if (!choice.description.empty()) text += "  " + choice.description;
  return text;
}

// The user is asked only when the document holds work; otherwise the replacement goes ahead
// unasked.
bool MayReplace(const ChartDocument& document, OpenQuestions& questions) {
  return !document.HoldsWork() || questions.MayReplace();
}

bool ImportFile(ChartDocument& document, const std::string& path, OpenQuestions& questions,
                const ChartPick& pick) {
  const SimfileForImport source = ReadSimfileForImport(path);
  std::size_t choice = 0;
  // A pick that matches no chart throws instead of falling back to the question. With no pick and
  // a single chart, `choice` stays 0 and nothing is asked.
  if (pick.difficulty || pick.number) {
    const auto picked = PickChart(source.listing, pick);
    if (const auto* message = std::get_if<std::string>(&picked)) {
      throw std::runtime_error(source.path + ": " + *message);
    }
    choice = std::get<std::size_t>(picked);
  } else if (source.listing.choices.size() > 1) {
    std::vector<std::string> charts;
    for (const ChartChoice& c : source.listing.choices) charts.push_back(ChoiceText(c));
    const std::optional<std::size_t> chosen = questions.ChooseChart(charts);
    if (!chosen) return false;
    choice = *chosen;
  }
  // Converted ahead of both questions, so a simfile that cannot be converted throws before the
  // user agrees to give up any work.
  ImportedChart imported = ImportChart(source.text, source.listing, choice, source.path);
  if (!MayReplace(document, questions)) return false;
  if (const std::string report = LossReport(imported.losses);
      !report.empty() && !questions.ConfirmLosses(report)) {
    return false;
  }
  // The first change to the document: each cancel or throw above leaves it untouched. The lines
  // are moved out, so `imported` must not be used for them afterwards.
  document.TakeImport(source, choice, std::move(imported.lines));
  return true;
}

}  // namespace

bool OpenFile(ChartDocument& document, const std::string& path, OpenQuestions& questions,
              const ChartPick& pick) {
  // The name alone decides the path taken.
  if (IsSimfileName(path)) return ImportFile(document, path, questions, pick);
  if (!MayReplace(document, questions)) return false;
  document.Open(path);
  return true;
}

}  // namespace quillforge
