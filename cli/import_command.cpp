// The import command through the same reading and conversion as the window's open.
#include "cli/import_command.h"

#include <exception>
#include <string>

#include "document/chart_import.h"

namespace quillforge {

int RunImportCommand(const ImportArguments& arguments, std::FILE* errors) {
  // Writes the message and gives 1, so each failing path can return it directly.
  const auto fail = [&](const std::string& what) {
    std::fputs(("quillforge: " + what + "\n").c_str(), errors);
    return 1;
  };
  try {
    const SimfileForImport source = ReadSimfileForImport(arguments.simfile);
    const auto pick = PickChart(source.listing, arguments.pick);
    // PickChart gives either a message or the chart's index. The index belongs to source.listing,
    // so ImportChart must get that same listing.
    if (const auto* message = std::get_if<std::string>(&pick)) return fail(*message);
    const ImportedChart imported =
        ImportChart(source.text, source.listing, std::get<std::size_t>(pick), source.path);
    // The report is printed with or without --strict; an empty one means nothing to tell.
    if (const std::string report = LossReport(imported.losses); !report.empty()) {
      std::fputs(
          ("quillforge: " + source.path + " の譜面は次のとおり変わります:\n" + report).c_str(),
          errors);
      // Must stay ahead of WriteChartFile, so that a refused import leaves the output file alone.
      if (arguments.strict) return fail("--strict のため書き出しませんでした");
    }
    WriteChartFile(arguments.out, imported.lines);
    return 0;
  } catch (const std::exception& error) {
    return fail(error.what());
  }
}

}  // namespace quillforge
