// The song form's tempo search, offscreen: the button, its progress and cancel, a second search
// and a form closed while one runs, the tempos found filling the BPM and offset, and OK making
// them one song change that one undo takes back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "sound/music_file.h"
#include "tests/sound/music_test_files.h"
#include "tests/support/temp_folder.h"
#include "tests/sync/drum_music.h"
#include "tests/ui/interactive_window.h"
#include "ui/song_form.h"

namespace quillforge {
namespace {

using namespace std::chrono_literals;
using testing::TempFolder;

constexpr int kWaitMs = 20000;

// A stand-in for the decoder that holds every search until the test opens it (or the search is
// cancelled), then gives drums at the BPM the file's name says ("150.wav"), 0.5 s to the first
// beat; "silence.wav" is silence, "broken.wav" a file that cannot be read.
struct HeldDecoder {
  std::shared_ptr<std::atomic<bool>> open = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<int>> started = std::make_shared<std::atomic<int>>(0);

  TempoSearch::DecodeFunction Function() const {
    return
        [open = open, started = started](const std::string& path, const std::atomic<bool>* cancel) {
          ++*started;
          while (!open->load() && !cancel->load()) std::this_thread::sleep_for(1ms);
          if (cancel->load()) return DecodedMusic{};
          const std::string name = std::filesystem::path(path).stem().string();
          if (name == "silence") return testing::SilentMusic(10);
          if (name == "broken") throw MusicFileError("曲ﾌｧｲﾙ " + path + " を読めません");
          return testing::DrumMusic(std::stod(name), 0.5, 20);
        };
  }
};

class TempoFormTest : public ::testing::Test {
 protected:
  std::unique_ptr<SongForm> MakeForm(const std::string& music) {
    ChartSong song;
    song.values.music = music;
    song.values.bpm = 99;
    song.values.offset = -0.01;
    auto form = std::make_unique<SongForm>(nullptr, song, "/tmp", nullptr, decoder.Function());
    form->show();
    return form;
  }

  HeldDecoder decoder;
};

TEST_F(TempoFormTest, TheTemposFoundFillTheFieldsWhenChosen) {
  decoder.open->store(true);
  const auto form = MakeForm("/music/120.wav");
  EXPECT_EQ(form->detect_tempo.text(), "自動検出");
  EXPECT_FALSE(form->detection_progress.isVisibleTo(form.get()));
  form->detect_tempo.click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->tempo_choices.count() == 4; }, kWaitMs));
  EXPECT_FALSE(form->detection_progress.isVisibleTo(form.get()));
  EXPECT_FALSE(form->cancel_detection.isVisibleTo(form.get()));
  EXPECT_EQ(form->detection_status.text(), "選ぶと BPM とｵﾌｾｯﾄに入ります");
  const char* texts[] = {"120.000 BPM, ｵﾌｾｯﾄ -0.500 秒 (最適)", "240.000 BPM, ｵﾌｾｯﾄ -0.500 秒 (倍)",
                         "60.000 BPM, ｵﾌｾｯﾄ -0.500 秒 (半分)",
                         "120.000 BPM, ｵﾌｾｯﾄ -0.750 秒 (半拍後)"};
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(form->tempo_choices.item(row)->text().toStdString(), texts[row]);
  }
  // Nothing is filled until one is chosen.
  EXPECT_EQ(form->values().bpm, 99);
  struct Choice {
    int row;
    double bpm;
    double offset;
  };
  for (const Choice& choice :
       {Choice{3, 120, -0.75}, Choice{1, 240, -0.5}, Choice{2, 60, -0.5}, Choice{0, 120, -0.5}}) {
    form->tempo_choices.setCurrentRow(choice.row);
    EXPECT_NEAR(form->values().bpm, choice.bpm, 1e-6) << choice.row;
    EXPECT_NEAR(form->values().offset, choice.offset, 0.005) << choice.row;
  }
}

TEST_F(TempoFormTest, ProgressShowsWhileTheFormStaysResponsive) {
  const auto form = MakeForm("/music/150.wav");
  int highest = 0;
  QObject::connect(&form->detection_progress, &QProgressBar::valueChanged,
                   [&](int value) { highest = std::max(highest, value); });
  form->detect_tempo.click();
  EXPECT_TRUE(form->detection_progress.isVisibleTo(form.get()));
  EXPECT_TRUE(form->cancel_detection.isVisibleTo(form.get()));
  EXPECT_EQ(form->detection_status.text(), "曲のﾃﾝﾎﾟと最初の拍を探しています...");
  // The form answers while the search waits.
  form->fields.number(SongField::kBpm).setValue(101);
  QTest::qWait(50);
  EXPECT_EQ(form->values().bpm, 101);
  decoder.open->store(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->tempo_choices.count() == 4; }, kWaitMs));
  EXPECT_GE(highest, 90);
}

TEST_F(TempoFormTest, ACancelLeavesEverythingAsItWas) {
  const auto form = MakeForm("/music/150.wav");
  form->detect_tempo.click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return decoder.started->load() == 1; }, kWaitMs));
  form->cancel_detection.click();
  EXPECT_EQ(form->detection_status.text(), "中止しました");
  EXPECT_FALSE(form->detection_progress.isVisibleTo(form.get()));
  decoder.open->store(true);
  QTest::qWait(300);
  EXPECT_EQ(form->tempo_choices.count(), 0);
  EXPECT_EQ(form->detection_status.text(), "中止しました");
  EXPECT_EQ(form->values().bpm, 99);
  EXPECT_EQ(form->values().offset, -0.01);
}

// A new search while one runs: only the new one is heard of.
TEST_F(TempoFormTest, ASecondSearchReplacesTheFirst) {
  const auto form = MakeForm("/music/120.wav");
  form->detect_tempo.click();
  form->music.setText("/music/150.wav");
  form->detect_tempo.click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return decoder.started->load() == 2; }, kWaitMs));
  decoder.open->store(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->tempo_choices.count() == 4; }, kWaitMs));
  QTest::qWait(300);
  ASSERT_EQ(form->tempo_choices.count(), 4);
  EXPECT_TRUE(form->tempo_choices.item(0)->text().startsWith("150.000 BPM"))
      << form->tempo_choices.item(0)->text().toStdString();
}

TEST_F(TempoFormTest, AFormClosedWhileItSearchesHearsNothingMore) {
  for (const bool accept : {false, true}) {
    auto form = MakeForm("/music/150.wav");
    form->detect_tempo.click();
    if (accept) {
      form->accept();
    } else {
      form->reject();
    }
    form.reset();
  }
  decoder.open->store(true);
  QTest::qWait(300);  // under ASan, a late call into a gone form would be caught here
}

TEST_F(TempoFormTest, NoMusicNoTempoAndAFailureAreSaid) {
  decoder.open->store(true);
  struct Case {
    std::string music;
    QString said;
  };
  for (const Case& c :
       {Case{"", "曲ﾌｧｲﾙを指定してください"}, Case{"/music/silence.wav", "ﾃﾝﾎﾟが見つかりません"},
        Case{"/music/broken.wav", "/music/broken.wav を読めません"}}) {
    const auto form = MakeForm(c.music);
    form->detect_tempo.click();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return form->detection_status.text().contains(c.said); }, kWaitMs))
        << form->detection_status.text().toStdString();
    EXPECT_EQ(form->tempo_choices.count(), 0);
    EXPECT_FALSE(form->detection_progress.isVisibleTo(form.get()));
    EXPECT_EQ(form->values().bpm, 99);
  }
}

// In the window, with the music decoded for real: OK applies the chosen tempo as one song change.
class TempoWindowTest : public testing::InteractiveWindowTest {
 protected:
  TempFolder folder;
};

TEST_F(TempoWindowTest, OkAppliesTheChosenTempoAsOneSongChange) {
  const std::string chart = folder.PathOf("song.vlk");
  TempFolder::Write(chart, "#001:4000\r\n#002:00000000\r\n");
  window->OpenStartFile(chart);
  const std::string music = folder.PathOf("drums.wav");
  const DecodedMusic drums = testing::DrumMusic(128, 0.25, 20);
  testing::WriteWav(music, drums.samples, 2, 48000);
  const SongValues before = window->document().song().values;

  modals.Then([&](QWidget* modal) {
    auto* form = dynamic_cast<SongForm*>(modal);
    ASSERT_NE(form, nullptr);
    form->music.setText("drums.wav");
    form->detect_tempo.click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->tempo_choices.count() == 4; }, kWaitMs));
    form->tempo_choices.setCurrentRow(0);
    form->accept();
  });
  Tap(Qt::Key_M, Qt::ControlModifier);
  ASSERT_EQ(modals.opened(), 1);
  const SongValues after = window->document().song().values;
  EXPECT_EQ(after.music, music);
  EXPECT_NEAR(after.bpm, 128, 0.01);
  EXPECT_NEAR(after.offset, -0.25, 0.005);

  Tap(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window->document().song().values, before);
}

}  // namespace
}  // namespace quillforge
