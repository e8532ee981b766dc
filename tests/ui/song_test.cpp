// The song in the window, offscreen and without a sound server: Ctrl+M's form and where its
// values go, the export form showing them, the playing keys changing nothing and stopping
// first, and the sound's messages shown once without taking a key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "document/settings_song_store.h"
#include "platform/notice.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/interactive_window.h"
#include "ui/export_form.h"
#include "ui/song_form.h"

namespace quillforge {
namespace {

using testing::TempFolder;

class SongTest : public testing::InteractiveWindowTest {
 protected:
  void OpenChart(const std::string& simfile_name, const std::string& simfile) {
    TempFolder::Write(chart_path, "#001:4000\r\n#002:00000000\r\n");
    if (!simfile_name.empty()) TempFolder::Write(folder.PathOf(simfile_name), simfile);
    window->OpenStartFile(chart_path);
  }

  void KeypadRelease(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Tap(key, modifiers | Qt::KeypadModifier);
  }

  // The text of the notice shown now, which is then closed; nothing when none is up.
  QStringList TakeNotice() {
    QWidget* notice = platform::VisibleNotice(window.get());
    if (notice == nullptr) return {};
    QStringList texts;
    for (const QLabel* label : notice->findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) texts << label->text();
    }
    notice->close();
    return texts;
  }
  // Waits for the sound thread's and the decoder's messages.
  static void LetTheSoundThreadsAnswer() {
    for (int i = 0; i < 100; ++i) QTest::qWait(10);
  }

  static void ClickButton(QWidget* dialog, const QString& text) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
      if (button->text() == text) return button->click();
    }
    ADD_FAILURE() << "no button " << text.toStdString();
  }

  TempFolder folder;
  std::string chart_path = folder.PathOf("song.vlk");
};

TEST_F(SongTest, CtrlMEditsTheSongWhichTheSettingsKeepUntilTheExportWritesIt) {
  OpenChart("song.sm", "#MUSIC:m.ogg;#OFFSET:-0.1;#BPMS:0=150,16=75;#STOPS:8=0.5;");
  modals.Then([&](QWidget* modal) {
    auto* form = dynamic_cast<SongForm*>(modal);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "曲の設定");
    EXPECT_EQ(form->music.text(), "m.ogg");
    EXPECT_EQ(form->fields.number(SongField::kBpm).text(), "150");
    EXPECT_EQ(form->fields.number(SongField::kOffset).text(), "-0.1");
    EXPECT_EQ(form->timing.text(), "拍 16: BPM 75\n拍 8: 停止 0.5 秒");
    form->music.setText("a:b.ogg");
    QMetaObject::invokeMethod(form, [form] { ClickButton(form, "OK"); }, Qt::QueuedConnection);
  });
  modals.Then(testing::AnswerError("曲ﾌｧｲﾙに使えない文字「:」があります."));
  modals.Then([&](QWidget* modal) {
    auto* form = dynamic_cast<SongForm*>(modal);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->music.text(), "a:b.ogg");  // still as typed
    form->music.setText("audio/other.ogg");
    form->fields.number(SongField::kBpm).setValue(128);
    EXPECT_EQ(form->fields.number(SongField::kSampleStart).text(), "0");
    EXPECT_EQ(form->fields.number(SongField::kSampleLength).text(), "12");
    form->fields.number(SongField::kSampleLength).setValue(0);
    QMetaObject::invokeMethod(form, [form] { ClickButton(form, "OK"); }, Qt::QueuedConnection);
  });
  modals.Then(testing::AnswerError("試聴の長さは 0 秒より長く 3600 秒まででなければなりません."));
  modals.Then([&](QWidget* modal) {
    auto* form = dynamic_cast<SongForm*>(modal);
    ASSERT_NE(form, nullptr);
    form->fields.number(SongField::kSampleStart).setValue(45.5);
    form->fields.number(SongField::kSampleLength).setValue(15);
    // The song list's part, as the form holds it, plays while the form is open.
    EXPECT_EQ(form->play_sample.text(), "試聴");
    form->play_sample.click();
    EXPECT_TRUE(window->player().playing());
    ClickButton(form, "OK");
  });
  Tap(Qt::Key_M, Qt::ControlModifier);
  ASSERT_EQ(modals.opened(), 5);
  EXPECT_FALSE(window->player().playing());  // it ends with the form

  const SongValues set{folder.PathOf("audio/other.ogg"), 128, -0.1, 45.5, 15};
  EXPECT_EQ(window->document().song().values, set);
  EXPECT_EQ(SettingsSongStore().Find(chart_path), set);  // what a restart finds

  // The export proposes the chart's simfile and shows the same values; writing it hands over.
  modals.Then([](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    EXPECT_EQ(name->text(), "song.sm");
    QTest::keyClick(name, Qt::Key_Return);
  });
  modals.Then([](QWidget* modal) {
    auto* form = dynamic_cast<ExportForm*>(modal);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->fields.text(SongField::kMusic).text(), "audio/other.ogg");
    EXPECT_EQ(form->fields.number(SongField::kBpm).text(), "128");
    EXPECT_EQ(form->fields.number(SongField::kOffset).text(), "-0.1");
    EXPECT_EQ(form->fields.number(SongField::kSampleStart).text(), "45.5");
    EXPECT_EQ(form->fields.number(SongField::kSampleLength).text(), "15");
    ClickButton(form, "OK");
  });
  Tap(Qt::Key_E, Qt::ControlModifier);
  ASSERT_EQ(modals.opened(), 7);
  EXPECT_EQ(SettingsSongStore().Find(chart_path), std::nullopt);
  EXPECT_EQ(window->document().song().values, set);
  const std::string written = TempFolder::Read(folder.PathOf("song.sm"));
  EXPECT_NE(written.find("#MUSIC:audio/other.ogg;"), std::string::npos);
  EXPECT_NE(written.find("#SAMPLESTART:45.500000;"), std::string::npos) << written;
  EXPECT_NE(written.find("#SAMPLELENGTH:15.000000;"), std::string::npos) << written;
}

// The song is the chart file's: undoing an open brings back the song of the file it brings back,
// and a save there keeps no other chart's song under its name.
TEST_F(SongTest, UndoingAnOpenBringsBackTheSongOfTheFileItBringsBack) {
  OpenChart("song.sm", "#BPMS:0=150;");
  const std::string other = folder.PathOf("other.vlk");
  TempFolder::Write(other, "#001:1000\r\n");
  TempFolder::Write(folder.PathOf("other.sm"), "#BPMS:0=90;");
  KeypadRelease(Qt::Key_8);
  modals.Then(testing::AnswerNew("OK"));
  window->OpenStartFile(other);
  EXPECT_EQ(window->document().song().values.bpm, 90);
  Tap(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window->document().song().values.bpm, 150);
  Tap(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(window->document().song().values.bpm, 90);
  Tap(Qt::Key_Z, Qt::ControlModifier);
  modals.Then([](QWidget* modal) {
    QTest::keyClick(modal->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
  });
  Click(Qt::LeftButton, {180, 80});
  EXPECT_EQ(TempFolder::Read(chart_path), "#001:4000\r\n#002:4000\r\n");
  EXPECT_EQ(window->document().song().values.bpm, 150);
  EXPECT_EQ(SettingsSongStore().Find(chart_path), std::nullopt);
}

// The nudges change the song, never the chart, with nothing playing and while a loop plays (which
// they leave going); the label shows each value for a moment, and one undo takes back each run.
TEST_F(SongTest, NudgesChangeTheSongShowTheirValueAndUndoByTheRun) {
  OpenChart("song.sm", "#BPMS:0=140;#OFFSET:0;");
  const Chart before = chart();
  const bool unsaved = window->document().unsaved();
  const struct {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool loop_first;
    const char* label;
  } nudges[] = {
      {"Right", Qt::Key_Right, Qt::NoModifier, false, "+0.001s"},
      {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier, false, "+0.011s"},
      {"Left", Qt::Key_Left, Qt::NoModifier, false, "+0.010s"},
      {"Shift+Left: half a beat at 140 BPM", Qt::Key_Left, Qt::ShiftModifier, false, "-0.204s"},
      {"Period while a loop plays", Qt::Key_Period, Qt::NoModifier, true, "140.01"},
      {"Ctrl+Comma while it plays on", Qt::Key_Comma, Qt::ControlModifier, false, "139.01"},
  };
  for (const auto& n : nudges) {
    SCOPED_TRACE(n.what);
    if (n.loop_first) KeypadRelease(Qt::Key_Asterisk, Qt::ControlModifier);
    const bool playing = window->player().playing();
    Tap(n.key, n.modifiers);
    EXPECT_EQ(window->LabelText(), QString::fromUtf8(n.label));
    EXPECT_EQ(window->player().playing(), playing);
    EXPECT_EQ(chart().chart_lines, before.chart_lines);
    EXPECT_EQ(chart().measure.steps, before.measure.steps);
    EXPECT_EQ(chart().measure.cursor_row, before.measure.cursor_row);
    EXPECT_EQ(window->document().unsaved(), unsaved);
  }
  EXPECT_EQ(window->document().song().values.offset, -0.204286);
  EXPECT_EQ(window->document().song().values.bpm, 139.01);

  // After its moment the label shows the measure again.
  for (int i = 0; i < 500 && window->LabelText() != QStringLiteral("mes.2"); ++i) QTest::qWait(10);
  EXPECT_EQ(window->LabelText(), QStringLiteral("mes.2"));

  Tap(Qt::Key_Z, Qt::ControlModifier);  // the BPM's run; undo stops the loop as ever
  EXPECT_FALSE(window->player().playing());
  EXPECT_EQ(window->document().song().values.bpm, 140);
  EXPECT_EQ(window->document().song().values.offset, -0.204286);
  Tap(Qt::Key_Z, Qt::ControlModifier);  // the offset's run
  EXPECT_EQ(window->document().song().values.offset, 0);
  EXPECT_EQ(window->LabelText(), QStringLiteral("mes.2"));
  EXPECT_EQ(chart().chart_lines, before.chart_lines);
}

TEST_F(SongTest, PlayingChangesNothingAndEveryEditingKeyStopsItFirst) {
  OpenChart("", "");
  EditMeasure([&](MeasureBuffer& measure) {
    measure.steps[4] = kRight;
    measure.cursor_row = 7;
  });
  const Chart before = chart();
  const auto same_chart = [&] {
    EXPECT_EQ(chart().chart_lines, before.chart_lines);
    EXPECT_EQ(chart().measure.steps, before.measure.steps);
    EXPECT_EQ(chart().measure.cursor_row, before.measure.cursor_row);
    EXPECT_EQ(chart().measure.measure_no, before.measure.measure_no);
  };

  KeypadRelease(Qt::Key_Asterisk);
  EXPECT_TRUE(window->player().playing());
  same_chart();
  KeypadRelease(Qt::Key_Minus);
  EXPECT_FALSE(window->player().playing());
  KeypadRelease(Qt::Key_Asterisk, Qt::ControlModifier);
  EXPECT_TRUE(window->player().playing());
  same_chart();

  // Keypad 8 stops, then places up as it always does.
  KeypadRelease(Qt::Key_8);
  EXPECT_FALSE(window->player().playing());
  EXPECT_EQ(chart().measure.step(7), kUp);
  EXPECT_EQ(chart().measure.cursor_row, 9);

  // Keys that do nothing leave a play going; the credits do not stop it either.
  KeypadRelease(Qt::Key_Asterisk);
  Tap(Qt::Key_A);
  Tap(Qt::Key_8);
  EXPECT_TRUE(window->player().playing());
  window->ShowCredits(true);
  KeypadRelease(Qt::Key_Asterisk);
  EXPECT_TRUE(window->player().playing());
  Tap(Qt::Key_Return);
  EXPECT_FALSE(window->player().playing());
  EXPECT_EQ(chart().measure.measure_no, 3);
}

TEST_F(SongTest, EachSoundMessageComesOnceAndTakesNoKey) {
  OpenChart("song.ssc", "#VERSION:0.83;#MUSIC:missing.ogg;#BPMS:0=120;#WARPS:4=1;");
  LetTheSoundThreadsAnswer();
  QStringList notices = TakeNotice();
  ASSERT_EQ(notices.size(), 1);
  EXPECT_TRUE(notices[0].contains(QString::fromStdString(folder.PathOf("missing.ogg"))))
      << notices[0].toStdString();

  notices.clear();
  for (int play = 0; play < 3; ++play) {
    KeypadRelease(Qt::Key_Asterisk);
    notices << TakeNotice();
    LetTheSoundThreadsAnswer();
    // None takes a key: every key still reaches the window while one is up.
    if (play == 2) {
      KeypadRelease(Qt::Key_8);
      EXPECT_EQ(chart().measure.step(1), kUp);
    }
    notices << TakeNotice();
  }
  ASSERT_EQ(notices.size(), 2) << notices.join(" | ").toStdString();
  EXPECT_EQ(notices.filter("ﾜｰﾌﾟ").size(), 1);
  EXPECT_EQ(notices.filter("音を出せません").size(), 1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace quillforge
