// The main window's definition in one place.
#include "ui/window_definition.h"

#include <QFont>

#include "geometry/layout.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "ui/quillforge_main.h"

namespace quillforge {
namespace {

// MAINICON. The PNG holds the same 16-colour pixels and mask as the ICO, and needs no image
// plugin to load, which keeps start-up short.
inline const QString kApplicationIcon = QStringLiteral(":/assets/mainicon.png");

// The application id, which names the installed desktop entry, icon and chart type.
inline const QString kDesktopEntry = QStringLiteral(QUILLFORGE_APP_ID);

// The window's own name; it shows on no title bar. The title that the window system shows (the
// task bar) is the application's.
inline const QString kFormName = QStringLiteral("frm_main");

// MS PGothic by its Japanese name, bold, 16 pixels high. Where it is missing, the Japanese
// proportional gothic of IPA stands in; failing that, fontconfig picks any bold face.
inline const QString kFontFace = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kFontSubstitute = QStringLiteral("IPAPGothic");
constexpr int kFontPixelHeight = 16;

inline const QString kBackgroundPicture = QStringLiteral(":/assets/background.png");
inline const QString kCreditsPicture = QStringLiteral(":/assets/credits.png");
inline const QString kArrowStrip = QStringLiteral(":/assets/arrows.png");

// The save dialog. Each filter shows the text before its last parentheses and lists the
// pattern inside them.
inline const QString kSaveTitle = QStringLiteral("脚譜ファイルの保存");
inline const QString kSaveFileName = QStringLiteral("newfile.txt");
inline const QStringList kSaveFilters{QStringLiteral("ﾃｷｽﾄﾌｧｲﾙ (*.TXT) (*.txt)"),
                                      QStringLiteral("VELK脚譜 (*.VLK) (*.vlk)")};

// A pattern for each way of writing the extension in upper and lower case, since the dialog
// matches names on disk case by case: "sm" gives "*.sm *.sM *.Sm *.SM".
QString EveryCase(const QString& extension) {
  QStringList patterns;
  const qsizetype length = extension.size();
  for (unsigned upper = 0; upper < (1u << length); ++upper) {
    QString name = extension.toLower();
    for (qsizetype i = 0; i < length; ++i) {
      if ((upper >> (length - 1 - i)) & 1u) name[i] = name[i].toUpper();
    }
    patterns << QStringLiteral("*.") + name;
  }
  return patterns.join(QLatin1Char(' '));
}

QString EveryCase(const QStringList& extensions) {
  QStringList patterns;
  for (const QString& extension : extensions) patterns << EveryCase(extension);
  return patterns.join(QLatin1Char(' '));
}

// The open dialog lists what the save dialog writes, the simfiles whose charts it imports,
// everything it reads, and any file. Names on disk are told apart in any case.
inline const QStringList kSimfileExtensions{QStringLiteral("sm"), QStringLiteral("ssc"),
                                            QStringLiteral("dwi")};
inline const QStringList kReadableExtensions =
    QStringList{QStringLiteral("txt"), QStringLiteral("vlk")} + kSimfileExtensions;
inline const QString kOpenTitle = QStringLiteral("脚譜ファイルを開く");
inline const QStringList kOpenFilters =
    kSaveFilters +
    QStringList{QStringLiteral("StepMania, DWI (*.sm *.ssc *.dwi) (%1)")
                    .arg(EveryCase(kSimfileExtensions)),
                QStringLiteral("読めるすべてのﾌｧｲﾙ (*.txt *.vlk *.sm *.ssc *.dwi) (%1)")
                    .arg(EveryCase(kReadableExtensions)),
                QStringLiteral("すべてのﾌｧｲﾙ (*.*) (*)")};

}  // namespace

void ApplyApplicationSettings() {
  platform::SetApplicationTitle(kApplicationTitle);
  platform::SetApplicationIcon(kApplicationIcon);
  platform::SetDesktopEntry(kDesktopEntry);
  QFont::insertSubstitution(kFontFace, kFontSubstitute);
  platform::LoadQtTranslations();
}

void LoadWindowDefinition(Tfrm_main& form) {
  form.setObjectName(kFormName);
  form.setWindowTitle(kApplicationTitle);
  form.SetClientSize(layout::kClientWidth, layout::kClientHeight);
  form.SetScreenCentred(true);

  QFont font(kFontFace);
  font.setPixelSize(kFontPixelHeight);
  font.setBold(true);
  form.setFont(font);
  // The window canvas takes over the window's font.
  form.WindowCanvas().SetFont(font);

  form.img_main.LoadFromResource(kBackgroundPicture);
  form.iml_arrows.SetStrip(platform::LoadPicture(kArrowStrip));
  form.dlg_Close.title = kSaveTitle;
  form.dlg_Close.file_name = kSaveFileName;
  form.dlg_Close.filters = kSaveFilters;
  form.dlg_Close.filter_index = 0;
  form.dlg_Close.SetParent(&form);
  form.img_about.LoadFromResource(kCreditsPicture);
  form.dlg_Open.title = kOpenTitle;
  form.dlg_Open.filters = kOpenFilters;
  form.dlg_Open.SetParent(&form);
  form.SetAcceptsFileDrops(true);
}

}  // namespace quillforge
