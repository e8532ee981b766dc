// Regenerating the pictures gives exactly the committed files, so none was edited by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "tools/picture_files.h"
#include "tools/pictures.h"

namespace quillforge::picture_test {
namespace {

namespace gen = picturegen;

// A file that cannot be opened reads as empty, so it differs from a counterpart that has content.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void ExpectSamePixels(const QString& fresh_path, const QString& committed_path) {
  // Both sides go to one format first, so pixel values are compared and not the way each file
  // stores them.
  const QImage fresh = QImage(fresh_path).convertToFormat(QImage::Format_ARGB32);
  const QImage committed = QImage(committed_path).convertToFormat(QImage::Format_ARGB32);
  // With the committed picture loaded and the sizes equal, the fresh one cannot be null either,
  // and the loops below stay inside both images. A failed ASSERT leaves only this helper, so the
  // caller still goes on to its next file.
  ASSERT_FALSE(committed.isNull()) << qPrintable(committed_path);
  ASSERT_EQ(fresh.size(), committed.size()) << qPrintable(committed_path);
  int differing = 0;
  for (int y = 0; y < fresh.height(); ++y) {
    // Each unequal pair adds 1, which gives one failure with a total instead of one per pixel.
    for (int x = 0; x < fresh.width(); ++x) differing += fresh.pixel(x, y) != committed.pixel(x, y);
  }
  EXPECT_EQ(differing, 0) << qPrintable(committed_path)
                          << " differs from the generator's output; run the quillforge_pictures "
                             "target and commit the result";
}

TEST(Regeneration, MatchesTheCommittedFiles) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Drawn into a temporary folder, so the committed files are only read; the folder goes when dir
  // does.
  ASSERT_TRUE(gen::WriteAssets(dir.path()));
  const QDir fresh(dir.path());
  const QDir assets(QStringLiteral(QUILLFORGE_SOURCE_DIR "/assets"));
  for (const char* name :
       {gen::kBackgroundFile, gen::kCreditsFile, gen::kArrowsFile, gen::kIconPngFile}) {
    ExpectSamePixels(fresh.filePath(name), assets.filePath(name));
  }
  // Compared byte for byte, unlike the pictures above: a change in the file's layout fails even
  // where the pixels agree.
  EXPECT_EQ(ReadAll(fresh.filePath(gen::kIconIcoFile)),
            ReadAll(assets.filePath(gen::kIconIcoFile)));
  for (const int size : gen::kIconSizes) {
    ExpectSamePixels(fresh.filePath(gen::IconThemeFile(size)),
                     assets.filePath(gen::IconThemeFile(size)));
  }

  const QString preview = fresh.filePath("preview.png");
  // The preview has a writer of its own, and its committed copy lies under docs, not assets.
  ASSERT_TRUE(gen::WritePreview(preview));
  ExpectSamePixels(preview, QStringLiteral(QUILLFORGE_SOURCE_DIR "/docs/background.png"));
}

// Two runs in one process draw the same pixels: no state leaks from one drawing to the next.
TEST(Regeneration, IsRepeatable) {
  QTemporaryDir first;
  QTemporaryDir second;
  ASSERT_TRUE(gen::WriteAssets(first.path()));
  ASSERT_TRUE(gen::WriteAssets(second.path()));
  for (const char* name : {gen::kBackgroundFile, gen::kCreditsFile, gen::kArrowsFile}) {
    // The first run stands in for the fresh side, the second for the committed one, so a failure
    // names the second run's file.
    ExpectSamePixels(QDir(first.path()).filePath(name), QDir(second.path()).filePath(name));
  }
  for (const int size : gen::kIconSizes) {
    ExpectSamePixels(QDir(first.path()).filePath(gen::IconThemeFile(size)),
                     QDir(second.path()).filePath(gen::IconThemeFile(size)));
  }
}

}  // namespace
}  // namespace quillforge::picture_test
