// Ctrl+E in the window, offscreen: the export dialog, the form with its check, and the file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "formats/simfile_writer.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/window_fixture.h"
#include "ui/export_form.h"

namespace quillforge {
namespace {

// Runs an export from the key event to the bytes on disk, checking the dialogs on the way and the
// folder afterwards. A test queues its answers in modals, one for each modal window in the order
// the windows open, and then calls CtrlE. Sending the event blocks until those windows have
// closed, so the answers must be queued beforehand and the checks can follow directly. Choose
// answers the file dialog, while Form and ClickButton serve the answers to the settings form.
// Files go to the test's own folder, so a listing of it shows every file an export left there.
class ExportTest : public testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Show();
  }

  // The press has to be sent too, because the window ignores a release whose press it has not
  // seen.
  void CtrlE() {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent event(type, Qt::Key_E, Qt::ControlModifier);
      QApplication::sendEvent(window.get(), &event);
    }
  }

  // Answers the export dialog with a name typed into it, after choosing the filter at index.
  static std::function<void(QWidget*)> Choose(const QString& name, int filter) {
    // Captured by copy, since the answer runs only when the dialog opens, long after Choose has
    // returned and its parameters are gone. A failed ASSERT leaves this lambda, not the test.
    return [=](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->windowTitle(), "脚譜の書き出し");
      auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
      ASSERT_NE(types, nullptr);
      // The key loops below rely on this count: they end only if filter is an index from 0 to 2.
      // With 3, Down would stop at the last entry and the first loop would never finish.
      ASSERT_EQ(types->count(), 3);
      EXPECT_EQ(types->itemText(0), "StepMania (*.sm)");
      EXPECT_EQ(types->itemText(1), "StepMania 5 (*.ssc)");
      EXPECT_EQ(types->itemText(2), "DWI (*.dwi)");
      // As the user does it: with the keyboard, which Qt reports as the user's choice.
      while (types->currentIndex() < filter) QTest::keyClick(types, Qt::Key_Down);
      while (types->currentIndex() > filter) QTest::keyClick(types, Qt::Key_Up);
      auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(edit, nullptr);
      // The callers pass an absolute path, so the folder the dialog happens to show does not
      // matter.
      edit->setText(name);
      QTest::keyClick(edit, Qt::Key_Return);
    };
  }

  // Returns null, with the failure recorded, when the modal window is something else. EXPECT does
  // not stop the caller, so each caller asserts the result before using it.
  static ExportForm* Form(QWidget* modal) {
    auto* form = dynamic_cast<ExportForm*>(modal);
    EXPECT_NE(form, nullptr);
    return form;
  }

  // Clicks the first button whose caption matches exactly. Without a match it records a failure
  // and leaves the dialog open.
  static void ClickButton(QWidget* dialog, const QString& text) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
      if (button->text() == text) return button->click();
    }
    ADD_FAILURE() << "no button " << text.toStdString();
  }

  // opened() counts modal windows over the whole test, not per CtrlE.
  testing::ModalAnswerer modals;
  testing::TempFolder folder;
};

TEST_F(ExportTest, WritesTheTypedNameWithTheFiltersExtensionAfterTheFormChecksTheSettings) {
  const std::string chart_path = folder.PathOf("My Song.vlk");
  // The last line becomes the measure in progress on opening, so only #001 and #003 stay in
  // chart_lines. Number 2 is missing on purpose of the check: the gap has to reach the exported
  // file as well.
  testing::TempFolder::Write(chart_path, "#001:4000\r\n#003:1000\r\n#004:0000\r\n");
  window->document().Open(chart_path);
  // The measure in progress, #004, now with a sixteenth.
  EditMeasure([&](MeasureBuffer& measure) { measure.steps[1] = kDown; });

  // The name has no extension and the filter at index 1 is .ssc, hence the song.ssc read below.
  modals.Then(Choose(QString::fromStdString(folder.PathOf("song")), 1));
  modals.Then([](QWidget* modal) {
    ExportForm* form = Form(modal);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "書き出しの設定");
    // No file there yet: the chart file's name and the first values of this run.
    EXPECT_EQ(form->fields.text(SongField::kTitle).text(), "My Song");
    EXPECT_EQ(form->fields.text(SongField::kArtist).text(), "");
    EXPECT_EQ(form->fields.number(SongField::kBpm).text(), "120");
    EXPECT_EQ(form->fields.number(SongField::kOffset).text(), "0");
    EXPECT_EQ(form->difficulty.currentText(), "Medium");
    EXPECT_EQ(form->difficulty.count(), 6);
    EXPECT_EQ(form->meter.value(), 1);
    // A colon separates values inside a simfile tag, so this title must be refused. The other
    // fields get valid values, to see that they survive the refusal.
    form->fields.text(SongField::kTitle).setText("Song: Remix");
    form->fields.text(SongField::kArtist).setText("Me");
    form->fields.number(SongField::kBpm).setValue(150.5);
    form->fields.number(SongField::kOffset).setValue(-0.25);
    EXPECT_EQ(form->fields.number(SongField::kSampleStart).text(), "0");
    EXPECT_EQ(form->fields.number(SongField::kSampleLength).text(), "12");
    // Only the start is changed. The length stays at the proposed 12, and the expected settings
    // below set no length either.
    form->fields.number(SongField::kSampleStart).setValue(30.5);
    form->difficulty.setCurrentIndex(3);
    form->meter.setValue(9);
    // Clicked once the answer has returned, so that the error box is the next modal window.
    QMetaObject::invokeMethod(
        form, [form] { ClickButton(form, "OK"); }, Qt::QueuedConnection);
  });
  // If the form accepted the colon, no box would open here and the count of modal windows below
  // would fall short.
  modals.Then([](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "ﾀｲﾄﾙに使えない文字「:」があります.");
    QTest::keyClick(box, Qt::Key_Return);
  });
  modals.Then([](QWidget* modal) {
    ExportForm* form = Form(modal);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->fields.text(SongField::kArtist).text(), "Me");  // still as typed
    form->fields.text(SongField::kTitle).setText("Song (Remix)");
    // A direct click will do this time, as no further modal window is expected from it.
    ClickButton(form, "OK");
  });
  CtrlE();
  // File dialog, form, error box and the form once more: its second appearance counts as a new
  // modal window.
  EXPECT_EQ(modals.opened(), 4);

  SongSettings expected;
  expected.title = "Song (Remix)";
  expected.artist = "Me";
  expected.bpm = 150.5;
  expected.offset = -0.25;
  expected.sample_start = 30.5;
  expected.difficulty = Difficulty::kHard;
  expected.meter = 9;
  // The expected text comes from SimfileText itself, so this checks which settings and measures
  // reach the file, not the format's wording. The step at index 1 is row 2 of 16, which four
  // digits cannot express, so #004 is given with 16 digits and the 2 for down in second place.
  EXPECT_EQ(
      testing::TempFolder::Read(folder.PathOf("song.ssc")),
      SimfileText(SimfileFormat::kSsc, expected,
                  SongMeasuresFromChartLines({"#001:4000", "#003:1000", "#004:0200000000000000"})));
  // The chart is as it was: nothing was appended to it.
  EXPECT_EQ(chart().chart_lines, (ChartLines{"#001:4000", "#003:1000"}));
  EXPECT_EQ(chart().measure.measure_no, 4);

  // The next export proposes that file and fills the form from it; a difficulty the file has
  // no chart of keeps the meter, one it has shows that chart's.
  modals.Then([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLineEdit*>("fileNameEdit")->text(), "song.ssc");
    EXPECT_EQ(dialog->directory().absolutePath(),
              QDir(QString::fromStdString(folder.path().string())).absolutePath());
    QTest::keyClick(dialog->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
  });
  // The form follows at once although song.ssc exists. A question about overwriting in between
  // would receive this answer and fail the cast.
  modals.Then([](QWidget* modal) {
    ExportForm* form = Form(modal);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->fields.text(SongField::kTitle).text(), "Song (Remix)");
    EXPECT_EQ(form->fields.number(SongField::kBpm).text(), "150.5");
    EXPECT_EQ(form->fields.number(SongField::kOffset).text(), "-0.25");
    EXPECT_EQ(form->fields.number(SongField::kSampleStart).text(), "30.5");
    EXPECT_EQ(form->difficulty.currentText(), "Hard");
    // The file has no chart at index 0, so the 2 typed next stands. Going back to index 3, Hard,
    // replaces it with the 9 stored in the file.
    form->difficulty.setCurrentIndex(0);
    form->meter.setValue(2);
    form->difficulty.setCurrentIndex(3);
    EXPECT_EQ(form->meter.value(), 9);
    ClickButton(form, "ｷｬﾝｾﾙ");
  });
  // Read before the cancelled export, so that the comparison afterwards covers every byte.
  const std::string before = testing::TempFolder::Read(folder.PathOf("song.ssc"));
  CtrlE();
  EXPECT_EQ(testing::TempFolder::Read(folder.PathOf("song.ssc")), before);
  // The full listing would also reveal a temporary file left behind by either export.
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"My Song.vlk", "song.ssc"}));
}

TEST_F(ExportTest, ATypedExtensionDecidesTheFormatAndDwiShowsItsDifficultyNames) {
  // The filter at index 0 is .sm, so only the typed ending can lead to the .dwi names checked in
  // the form.
  modals.Then(Choose(QString::fromStdString(folder.PathOf("a.dwi")), 0));
  modals.Then([](QWidget* modal) {
    ExportForm* form = Form(modal);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->fields.text(SongField::kTitle).text(), "");  // a chart without a file
    EXPECT_EQ(form->difficulty.itemText(0), "Beginner (BEGINNER)");
    EXPECT_EQ(form->difficulty.itemText(1), "Easy (BASIC)");
    EXPECT_EQ(form->difficulty.itemText(4), "Challenge (SMANIAC)");
    EXPECT_EQ(form->difficulty.itemText(5), "Edit");  // which .dwi refuses, saying why
    // Return in the form works as its OK button.
    QTest::keyClick(form, Qt::Key_Return);
  });
  CtrlE();
  // These nine characters show the empty title and that the line ends with a carriage return. The
  // rest of the file is not checked here.
  EXPECT_EQ(testing::TempFolder::Read(folder.PathOf("a.dwi")).substr(0, 9), "#TITLE:;\r");
}

TEST_F(ExportTest, ARefusedTargetShowsTheErrorBoxAndIsNeverWritten) {
  const std::string target = folder.PathOf("old.sm");
  // The first tag has no closing semicolon before the next tag begins, which makes the existing
  // file unreadable as a simfile.
  testing::TempFolder::Write(target, "#TITLE:old\r\n#ARTIST:x;\r\n");
  modals.Then(Choose(QString::fromStdString(target), 0));
  // The box comes straight after the file dialog: an existing target is read before the form is
  // shown.
  modals.Then([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text().toStdString(),
              "ﾌｧｲﾙ " + target + " の 1 行目: ﾀｸﾞ #TITLE が ; で終わっていません.");
    QTest::keyClick(box, Qt::Key_Return);
  });
  CtrlE();
  EXPECT_EQ(testing::TempFolder::Read(target), "#TITLE:old\r\n#ARTIST:x;\r\n");
}

// The error box names the target or the chart file, absolute, and the reason or the line.
TEST_F(ExportTest, TheErrorBoxNamesTheFileAndWhy) {
  const auto answer_error = [&](const std::string& text) {
    // text is copied into the answer because the callers pass temporaries that are gone before the
    // box opens.
    modals.Then([text](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text().toStdString(), text);
      QTest::keyClick(box, Qt::Key_Return);
    });
  };
  const std::string fifo = folder.PathOf("fifo.sm");
  // Opening a pipe for reading blocks while nobody writes to it, so an export that did not look at
  // the file type first could hang here.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  modals.Then(Choose(QString::fromStdString(fifo), 0));
  // Ending in ")", the box adds no ".".
  answer_error("ﾌｧｲﾙ " + fifo + " を開けません (通常のﾌｧｲﾙではありません)");
  CtrlE();

  const std::string chart_path = folder.PathOf("long.vlk");
  // The number is one above the limit of 1000000. The chart still opens, and the refusal comes
  // only with the export.
  testing::TempFolder::Write(chart_path, "#001:4000\r\n#1000001:1000\r\n");
  window->document().Open(chart_path);
  modals.Then(Choose(QString::fromStdString(folder.PathOf("a.sm")), 0));
  // Accepts the form with its proposed values. Unlike a bad target, the bad measure is reported
  // after the form.
  modals.Then([](QWidget* modal) { QMetaObject::invokeMethod(modal, "accept"); });
  answer_error("ﾌｧｲﾙ " + chart_path +
               " の 2 行目: 小節番号 1000001 は大きすぎます (書き出せるのは 1000000 小節まで)");
  CtrlE();
  // Neither failure left an a.sm or any other new file.
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"fifo.sm", "long.vlk"}));
}

TEST_F(ExportTest, AskedWhatReplacingWouldLoseCancelWritesNothingAndOkReplaces) {
  const std::string target = folder.PathOf("song.ssc");
  const std::string old =
      "#TITLE:S;\n#OFFSET:0;\n#BPMS:0=150;\n"
      "#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DESCRIPTION:Ann;\n#DIFFICULTY:Hard;\n#METER:9;\n"
      "#BPMS:0=120,4=60;\n#OFFSET:-0.5;\n#NOTES:\n2000\n0M00\n3000\n0000\n;\n"
      "#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:Heavy;\n#METER:8;\n"
      "#NOTES:\n0000\n;\n";
  testing::TempFolder::Write(target, old);
  // Cancel goes first, since it leaves the file as it was for the round that replaces it.
  for (const bool ok : {false, true}) {
    modals.Then(Choose(QString::fromStdString(target), 1));
    modals.Then([](QWidget* modal) {
      ExportForm* form = Form(modal);
      ASSERT_NE(form, nullptr);
      // Selecting the difficulty loads the values of the chart to be replaced. Of its tempos
      // 0=120,4=60 the form shows the first.
      form->difficulty.setCurrentIndex(static_cast<int>(Difficulty::kHard));
      // The Hard chart's own timing, not the song's.
      EXPECT_EQ(form->fields.number(SongField::kBpm).text(), "120");
      EXPECT_EQ(form->fields.number(SongField::kOffset).text(), "-0.5");
      QMetaObject::invokeMethod(form, "accept");
    });
    modals.Then([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text().toStdString(),
                "ﾌｧｲﾙ " + target + " の 4 行目の譜面 (Hard) を置き換えると失われるもの: "
                "ﾎｰﾙﾄﾞ 1 個, 地雷 1 個\n"
                "ﾌｧｲﾙ " + target + " の 17 行目の譜面 (Heavy) も同じ難易度ですが、そのまま残り"
                "ます (置き換えるのは 4 行目の譜面)\n書き出しますか？");
      ClickButton(box, ok ? "OK" : "ｷｬﾝｾﾙ");
    });
    CtrlE();
    const std::string written = testing::TempFolder::Read(target);
    if (!ok) {
      EXPECT_EQ(written, old);
    } else {
      // Only the notes are replaced, here by the empty measure of a new chart. The description and
      // the second tempo, 4=60, stay although the form showed just 120.
      EXPECT_NE(written.find("#DESCRIPTION:Ann;\n#DIFFICULTY:Hard;\n#METER:9;\n"
                             "#BPMS:0=120,4=60;\n#OFFSET:-0.5;\n#NOTES:\n0000\n"),
                std::string::npos)
          << written;
      // The Heavy chart must be unchanged to the last byte. If it were gone, find would give npos
      // and substr would throw, which also fails the test.
      EXPECT_EQ(written.substr(written.find("#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:Heavy")),
                old.substr(old.find("#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:Heavy")));
    }
  }
}

// The proposal is made from the chart's own bytes: a chart named in Latin-1 exports, with the
// proposal confirmed unchanged, beside itself under the same stem, not under a name of "\ufffd".
TEST_F(ExportTest, TheProposalForAChartWhoseNameIsNotUtf8KeepsItsBytes) {
  // The byte e9 alone is not valid UTF-8, so a round trip through QString would replace it. The
  // dot after it ends the hex escape.
  const std::string chart_path = folder.PathOf("caf\xe9.vlk");
  testing::TempFolder::Write(chart_path, "#001:4000\r\n");
  window->OpenStartFile(chart_path);
  modals.Then([](QWidget* modal) {
    // Nothing is typed, because setting the text would put a new name in place of the proposal
    // under test.
    QTest::keyClick(modal->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
  });
  modals.Then([](QWidget* modal) { ClickButton(modal, "OK"); });
  CtrlE();
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"caf\xe9.sm", "caf\xe9.vlk"}));
}

TEST_F(ExportTest, ACancelledDialogWritesNothing) {
  modals.Then([](QWidget* modal) { QMetaObject::invokeMethod(modal, "reject"); });
  CtrlE();
  EXPECT_TRUE(folder.Names().empty());
  // E without Ctrl does nothing at all.
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent event(type, Qt::Key_E, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &event);
  }
  // Still the one cancelled dialog from above.
  EXPECT_EQ(modals.opened(), 1);
}

}  // namespace
}  // namespace quillforge
