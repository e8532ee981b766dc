// The picture through the overview's own painter on an offscreen platform.
#include "cli/render_command.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "cli/overview_input.h"
#include "document/chart_song.h"
#include "document/output_file.h"
#include "overview/measure_steps.h"
#include "overview/overview_painter.h"

namespace quillforge {
namespace {

// Asked wrongly: said with the usage line, status 2.
class RenderArgumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Qt's notes on its platform (no runtime folder as root, say) are not the user's business; its
// critical messages still reach standard error.
void QuietQtNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
  // Debug, info and warning messages are dropped. Fatal ones must be printed because Qt aborts
  // once the handler returns, and the text would be lost.
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fputs((message + QStringLiteral("\n")).toLocal8Bit().constData(), stderr);
  }
}

// Text needs a GUI application; the command runs without a display, on Qt's offscreen platform.
std::unique_ptr<QGuiApplication> StartPainting() {
  // With an application already running the caller gets null and paints under that one, since Qt
  // allows a single instance.
  if (QCoreApplication::instance() != nullptr) return nullptr;
  qInstallMessageHandler(QuietQtNotes);
  // The platform is chosen while the application is constructed, so this has to be set before; the
  // message handler goes in earlier still to catch notes from the start-up.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static because QGuiApplication keeps a reference to argc and the argv pointer for its whole
  // life, which outlasts this function.
  static int argc = 1;
  static char name[] = "quillforge";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

// OUT may not be a file the command reads, however it is named (a link, a path of its own).
void RefuseOutThatIsRead(const std::string& out, const std::string& chart) {
  const std::pair<const char*, std::string> read[] = {
      {"脚譜ﾌｧｲﾙ", chart}, {"譜面ﾌｧｲﾙ", SimfileBeside(chart).value_or("")}};
  for (const auto& [kind, path] : read) {
    std::error_code error;
    // With an error code the comparison gives false instead of throwing, so an OUT that does not
    // exist yet passes. The path is empty when no simfile lies beside the chart.
    if (!path.empty() && std::filesystem::equivalent(out, path, error)) {
      throw RenderArgumentError("書き出し先 " + std::filesystem::absolute(out, error).string() +
                                " は" + kind + "です");
    }
  }
}

}  // namespace

int RunRenderCommand(const RenderArguments& arguments, std::FILE* errors) {
  const auto say = [&](const std::string& message) {
    std::fputs(("quillforge: " + message + "\n").c_str(), errors);
  };
  try {
    const OverviewInput input = ReadOverviewInput(arguments.chart);
    const std::int32_t last = MeasureCount(input.chart);
    const std::int32_t from = arguments.from.value_or(1);
    // With 10 measures and --from 12 this gives 12, not 10, so the range stays in order and the
    // loop below reports measure 12 as missing.
    const std::int32_t to = arguments.to.value_or(std::max(from, last));
    for (const std::int32_t measure : {from, to}) {
      if (measure > last) {
        throw RenderArgumentError("小節 " + std::to_string(measure) + " は脚譜にありません (最後は " +
                                  std::to_string(last) + " 小節)");
      }
    }
    // Widened before the subtraction so that the arithmetic on sizes below stays in 64 bits until
    // the limit is checked.
    const std::int64_t count = std::int64_t{to} - from + 1;
    const std::int64_t default_per_column = overview_layout::MeasuresPerColumnFor(count);
    // Rounds up so that no measure is left over, and never makes more columns than measures:
    // --columns 50 for 3 measures gives 3.
    const std::int64_t columns = std::min<std::int64_t>(
        arguments.columns.value_or((count + default_per_column - 1) / default_per_column), count);
    // Spreads the measures again over the final columns: 100 measures at a default of 16 a column
    // need 7 columns, which then hold up to 15 each.
    const std::int64_t per_column = (count + columns - 1) / columns;
    const std::int64_t height =
        (overview_layout::kStripHeight + overview_layout::kStripGap +
         per_column * overview_layout::kMeasurePitch) * arguments.scale;
    const std::int64_t width = columns * overview_layout::kColumnPitch * arguments.scale;
    if (width > kLargestPictureSide || height > kLargestPictureSide) {
      throw RenderArgumentError("絵が大きすぎます (" + std::to_string(width) + " x " +
                                std::to_string(height) + " ﾋﾟｸｾﾙ, 1 辺 " +
                                std::to_string(kLargestPictureSide) +
                                " まで): --columns, --from, --to か --scale で小さくしてください");
    }
    RefuseOutThatIsRead(arguments.out, arguments.chart);
    if (input.song_fault) say(*input.song_fault + ": 曲の時間がわからないので密度は描きません");

    // Has to stay alive until the picture is drawn, though nothing below names it.
    const std::unique_ptr<QGuiApplication> application = StartPainting();
    ChartOverview overview(from, MeasureRows(input.chart, from, to),
                           input.timing ? &*input.timing : nullptr);
    overview.framed = input.chart.measure.measure_no;
    const overview_layout::Placement placement{
        .first = from, .per_column = static_cast<int>(per_column), .scale = arguments.scale};
    const QImage picture = RenderOverview(overview, placement, static_cast<int>(columns));
    // Encoded in memory first, so a failed encoding leaves OUT untouched.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) throw std::runtime_error("PNG を作れません");
    WriteCommandOutput(arguments.out, std::string_view(png.constData(), png.size()));
    return 0;
  } catch (const RenderArgumentError& error) {
    // This handler must stay ahead of the general one, which would also match the type and return
    // 1 without the usage line.
    say(std::string(error.what()) + " (" + kRenderUsage.toStdString() + ")");
    return 2;
  } catch (const std::exception& error) {
    say(error.what());
    return 1;
  }
}

}  // namespace quillforge
