// Opening a chart file in the window: Ctrl+O and its dialog, a dropped file, the question
// before work is replaced, and refusals that leave the chart as it was.
#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <filesystem>
#include <set>
#include <string_view>

#include "tests/support/temp_folder.h"
#include "tests/ui/interactive_window.h"

namespace quillforge {
namespace {

using testing::AnswerError;
using testing::AnswerNew;
using testing::TempFolder;

// Whether a filter's patterns (inside its last parentheses) list a file of this name on a file
// system that tells upper and lower case apart.
bool Lists(const QString& filter, const QString& name) {
  const QString patterns = filter.mid(filter.lastIndexOf('(') + 1).chopped(1);
  for (const QString& pattern : patterns.split(' ', Qt::SkipEmptyParts)) {
    if (QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive).match(name).hasMatch()) {
      return true;
    }
  }
  return false;
}

// The name's extension written in every mix of upper and lower case: "a.sm" gives "a.sm",
// "a.Sm", "a.sM" and "a.SM".
QStringList EveryCaseOf(const QString& name) {
  QStringList names{name.left(name.lastIndexOf('.') + 1)};
  for (const QChar letter : name.mid(name.lastIndexOf('.') + 1)) {
    QStringList longer;
    for (const QString& start : names) longer << start + letter.toLower() << start + letter.toUpper();
    names = longer;
  }
  return names;
}

class OpenTest : public testing::InteractiveWindowTest {
 protected:
  void SetUp() override {
    InteractiveWindowTest::SetUp();
    ASSERT_TRUE(folder_.isValid());
  }

  QString WriteFile(const QString& name, const QByteArray& bytes) {
    QFile file(folder_.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  }
  void PressCtrlO() {
    SendKey(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier);
    SendKey(QEvent::KeyRelease, Qt::Key_O, Qt::ControlModifier);
  }
  // Answers the open dialog with a typed path.
  static std::function<void(QWidget*)> Choose(const QString& path) {
    return [path](QWidget* modal) {
      auto* name = modal->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(name, nullptr);
      name->setText(path);
      QTest::keyClick(name, Qt::Key_Return);
    };
  }
  // Sends a drag over the window and, where it is accepted, the drop; true when accepted.
  bool Drop(const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    return drop.isAccepted();
  }

  QTemporaryDir folder_;
};

TEST_F(OpenTest, CtrlOOpensThroughItsDialogAndTheSaveDialogProposesTheFile) {
  const QString path = WriteFile("song.vlk", "#001:4000\r\n#002:0082\r\n");
  Tap(Qt::Key_O);  // O alone is inert: no dialog may open
  modals.Then([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "脚譜ファイルを開く");
    const QStringList filters = dialog->nameFilters();
    ASSERT_EQ(filters.size(), 5);
    EXPECT_EQ(filters[0], "ﾃｷｽﾄﾌｧｲﾙ (*.TXT) (*.txt)");
    EXPECT_EQ(filters[1], "VELK脚譜 (*.VLK) (*.vlk)");
    EXPECT_TRUE(filters[2].startsWith("StepMania, DWI (*.sm *.ssc *.dwi) ("));
    EXPECT_TRUE(filters[3].startsWith("読めるすべてのﾌｧｲﾙ (*.txt *.vlk *.sm *.ssc *.dwi) ("));
    EXPECT_EQ(filters[4], "すべてのﾌｧｲﾙ (*.*) (*)");
    for (const char* extension : {"sm", "ssc", "dwi", "txt", "vlk"}) {
      const bool simfile = std::string_view(extension) != "txt" && std::string_view(extension) != "vlk";
      for (const QString& name : EveryCaseOf(QStringLiteral("song.") + extension)) {
        EXPECT_EQ(Lists(filters[2], name), simfile) << name.toStdString();
        EXPECT_TRUE(Lists(filters[3], name)) << name.toStdString();
      }
    }
    for (const char* name : {"song.smx", "song.sm.bak", "sm", "song.ss"}) {
      EXPECT_FALSE(Lists(filters[3], name)) << name;
    }
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    Choose(path)(modal);
  });
  PressCtrlO();
  EXPECT_EQ(chart().chart_lines, ChartLines{"#001:4000"});
  EXPECT_EQ(chart().measure.measure_no, 2);
  EXPECT_EQ(chart().measure.step(9), kRight);
  EXPECT_EQ(chart().measure.step(13), kDown);

  // The next save proposes the opened file, with the filter that lists it.
  modals.Then([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(folder_.path()).absolutePath());
    EXPECT_EQ(dialog->findChild<QLineEdit*>("fileNameEdit")->text(), "song.vlk");
    EXPECT_EQ(dialog->selectedNameFilter(), "VELK脚譜 (*.VLK)");
    QTest::keyClick(dialog->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
  });
  Click(Qt::LeftButton, {180, 80});
  // Opened and saved again unchanged: the same bytes.
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), "#001:4000\r\n#002:0082\r\n");

  // The open dialog starts in the folder of the last save or open. A cancel there asks nothing:
  // the question comes once a file is chosen.
  modals.Then([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(folder_.path()).absolutePath());
    dialog->reject();
  });
  PressCtrlO();
}

// Qt completes a typed name again when the folder's listing arrives, which can be after the
// dialog has closed; it does so only for a completer that still has its field.
TEST_F(OpenTest, TheDialogsCompletionsHaveTheirFieldOnlyWhileTheDialogRuns) {
  WriteFile("song.vlk", "#001:4000\r\n");
  QCompleter* completer = nullptr;
  const auto type_and_cancel = [&](QWidget* modal) {
    auto* name = modal->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    completer = name->completer();
    ASSERT_NE(completer, nullptr);
    EXPECT_EQ(completer->widget(), name);
    QTest::keyClicks(name, "so");
    qobject_cast<QDialog*>(modal)->reject();
  };
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    modals.Then(type_and_cancel);
    PressCtrlO();
    ASSERT_NE(completer, nullptr);
    EXPECT_EQ(completer->widget(), nullptr);
    EXPECT_FALSE(completer->popup()->isVisible());
    completer = nullptr;
    modals.Then(type_and_cancel);
    Click(Qt::LeftButton, {180, 80});  // the save button
    ASSERT_NE(completer, nullptr);
    EXPECT_EQ(completer->widget(), nullptr);
    EXPECT_FALSE(completer->popup()->isVisible());
    completer = nullptr;
  }
}

// Undoing an open brings back the chart's file with it: the save proposes that file and writes
// there, never over the opened one; redo proposes the opened one again.
TEST_F(OpenTest, UndoingAnOpenBringsBackTheFileTheSaveProposes) {
  const QString first = WriteFile("a.vlk", "#001:4000\r\n#002:0000\r\n");
  const QString opened = WriteFile("b.vlk", "#001:1000\r\n");
  window->OpenStartFile(QFile::encodeName(first).toStdString());
  Tap(Qt::Key_8, Qt::KeypadModifier);
  modals.Then(Choose(opened));
  modals.Then(AnswerNew("OK"));
  PressCtrlO();
  ASSERT_EQ(window->document().file_path(), QFile::encodeName(opened).toStdString());
  // A save would append its line, a change that drops the redo: the proposal is read directly.
  Tap(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window->dlg_Close.file_name.toStdString(), first.toStdString());
  Tap(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(window->dlg_Close.file_name.toStdString(), opened.toStdString());
  Tap(Qt::Key_Z, Qt::ControlModifier);

  modals.Then([](QWidget* modal) {
    auto* field = modal->findChild<QLineEdit*>("fileNameEdit");
    EXPECT_EQ(field->text().toStdString(), "a.vlk");
    QTest::keyClick(field, Qt::Key_Return);
  });
  Click(Qt::LeftButton, {180, 80});
  EXPECT_EQ(testing::TempFolder::Read(QFile::encodeName(first).toStdString()),
            "#001:4000\r\n#002:4000\r\n");
  EXPECT_EQ(testing::TempFolder::Read(QFile::encodeName(opened).toStdString()), "#001:1000\r\n");
}

// A chart that had no file gets none back: the save proposes what it first proposed, and the
// song is the defaults again.
TEST_F(OpenTest, UndoingAnOpenOverAChartWithoutAFileProposesTheFirstName) {
  const QString opened = WriteFile("b.vlk", "#001:1000\r\n");
  TempFolder::Write(folder_.filePath("b.sm").toStdString(), "#BPMS:0=90;");
  Tap(Qt::Key_8, Qt::KeypadModifier);
  modals.Then(AnswerNew("OK"));
  window->OpenStartFile(QFile::encodeName(opened).toStdString());
  ASSERT_EQ(window->document().song().values.bpm, 90);
  Tap(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window->document().song(), ChartSong{});
  modals.Then([](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->directory().absolutePath().toStdString(),
              QDir::current().absolutePath().toStdString());
    EXPECT_EQ(dialog->findChild<QLineEdit*>("fileNameEdit")->text().toStdString(), "newfile.txt");
    testing::Reject(modal);
  });
  Click(Qt::LeftButton, {180, 80});
}

TEST_F(OpenTest, AChartWithWorkIsReplacedOnlyAfterOk) {
  const QString path = WriteFile("song.txt", "#001:1000\r\n");
  const struct {
    const char* name;
    std::function<void()> make_work;
  } cases[] = {
      {"an arrow in progress", [&] { Tap(Qt::Key_8, Qt::KeypadModifier); }},
      {"a committed line", [&] { Tap(Qt::Key_Return); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetChart(Chart{});
    c.make_work();
    const Chart before = chart();
    modals.Then(AnswerNew("ｷｬﾝｾﾙ"));
    EXPECT_FALSE(Drop({QUrl::fromLocalFile(path)}) && chart().chart_lines != before.chart_lines);
    EXPECT_EQ(chart().chart_lines, before.chart_lines);
    EXPECT_EQ(chart().measure.steps, before.measure.steps);

    modals.Then(AnswerNew("OK"));
    Drop({QUrl::fromLocalFile(path)});
    EXPECT_TRUE(chart().chart_lines.empty());
    EXPECT_EQ(chart().measure.step(1), kLeft);
  }
}

// A name whose bytes are not UTF-8 ("caf\xe9.vlk", Latin-1) cannot be shown exactly; opened
// from the command line and saved with the proposal unchanged, it is the same file that is
// written, not one named after what the dialog showed. Picked in the listing, where the bytes
// are lost, it is refused with a message rather than written to another file.
TEST_F(OpenTest, ANameThatIsNotUtf8IsSavedBackToTheSameFile) {
  const std::string folder = QFile::encodeName(folder_.path()).toStdString();
  const std::string path = folder + "/caf\xe9.vlk";
  testing::TempFolder::Write(path, "#001:4000\r\n#002:0082\r\n");
  window->OpenStartFile(path);
  ASSERT_EQ(chart().chart_lines, ChartLines{"#001:4000"});
  Tap(Qt::Key_8, Qt::KeypadModifier);
  modals.Then([](QWidget* modal) {
    QTest::keyClick(modal->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
  });
  Click(Qt::LeftButton, {180, 80});
  EXPECT_EQ(testing::TempFolder::Read(path), "#001:4000\r\n#002:4082\r\n");
  const auto files = [&] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  };
  EXPECT_EQ(files(), std::set<std::string>{"caf\xe9.vlk"});

  // The same name as the listing gives it back: refused, nothing written.
  modals.Then([&](QWidget* modal) {
    auto* name = modal->findChild<QLineEdit*>("fileNameEdit");
    name->setText(QFile::decodeName(path.c_str()) + "2");
    QTest::keyClick(name, Qt::Key_Return);
  });
  modals.Then([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains("表示できない文字"));
    box->accept();
  });
  Click(Qt::LeftButton, {180, 80});
  EXPECT_EQ(files(), std::set<std::string>{"caf\xe9.vlk"});

  // Dropped, it is named by the raw URI list's bytes, and saved back to itself too.
  window->document().New();
  QMimeData data;
  data.setData(
      "text/uri-list",
      QByteArray("file://") + QByteArray::fromStdString(path).toPercentEncoding("/") + "\r\n");
  QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &enter);
  QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &drop);
  EXPECT_EQ(chart().chart_lines, (ChartLines{"#001:4000"}));
  EXPECT_EQ(window->document().file_path(), path);
  // Qt's own removal of the folder cannot name this file.
  std::filesystem::remove(path);
}

TEST_F(OpenTest, DropTakesOneLocalFileAndRefusesAnythingElse) {
  const QString path = WriteFile("a.vlk", "#001:8000\r\n");
  const QString other = WriteFile("b.vlk", "#001:1000\r\n");
  EXPECT_FALSE(Drop({QUrl::fromLocalFile(path), QUrl::fromLocalFile(other)}));
  EXPECT_FALSE(Drop({QUrl::fromLocalFile(folder_.path())}));
  EXPECT_FALSE(Drop({QUrl("https://example.org/a.vlk")}));
  EXPECT_FALSE(Drop({}));
  EXPECT_EQ(chart().measure.step(1), kNoArrow);

  // Also while the credits are shown, as the keys work then too.
  window->ShowCredits(true);
  EXPECT_TRUE(Drop({QUrl::fromLocalFile(path)}));
  EXPECT_EQ(chart().measure.step(1), kRight);
  EXPECT_TRUE(window->credits_shown());
}

TEST_F(OpenTest, ARefusedFileShowsTheErrorBoxAndLeavesTheChart) {
  Tap(Qt::Key_4, Qt::KeypadModifier);
  Tap(Qt::Key_Return);
  Tap(Qt::Key_6, Qt::KeypadModifier);
  const Chart before = chart();
  const QString bad = WriteFile("bad.vlk", "#001:4000\r\n#002:40\r\n#003:4000\r\n");
  modals.Then(AnswerNew("OK"));
  modals.Then(AnswerError("ﾌｧｲﾙ " + bad +
                          " の 2 行目: ｽﾃｯﾌﾟは 4, 8, 16 桁のいずれかでなければなりません."));
  Drop({QUrl::fromLocalFile(bad)});
  EXPECT_EQ(chart().chart_lines, before.chart_lines);
  EXPECT_EQ(chart().measure.steps, before.measure.steps);
  EXPECT_EQ(chart().measure.measure_no, before.measure.measure_no);
  EXPECT_EQ(modals.opened(), 2);

  // A failed open does not move the save dialog's proposal.
  modals.Then([&](QWidget* modal) {
    EXPECT_EQ(modal->findChild<QLineEdit*>("fileNameEdit")->text(), "newfile.txt");
    testing::Reject(modal);
  });
  Click(Qt::LeftButton, {180, 80});
}

TEST_F(OpenTest, AFileFromTheCommandLineThatFailsLeavesAnEmptyChart) {
  const QString missing = folder_.filePath("missing.vlk");
  modals.Then(AnswerError("ﾌｧｲﾙ " + missing + " を開けません (ﾌｧｲﾙがありません)"));
  window->OpenStartFile(QFile::encodeName(missing).toStdString());
  EXPECT_TRUE(chart().chart_lines.empty());
  EXPECT_EQ(chart().measure.measure_no, 1);

  const QString good = WriteFile("good.vlk", "#001:4000\r\n#002:1000\r\n");
  window->OpenStartFile(QFile::encodeName(good).toStdString());
  EXPECT_EQ(chart().measure.measure_no, 2);
  EXPECT_EQ(Screen(), window->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

}  // namespace
}  // namespace quillforge
