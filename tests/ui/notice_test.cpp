// Notices over a window: several at once stack, each closed by its own OK, none taking the focus.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/notice.h"

namespace quillforge {
namespace {

// Joins the text of every non-empty label under the notice, at any depth, one per line. A second
// label with text would therefore make the exact comparisons below fail.
QString TextOf(const QWidget* notice) {
  QStringList texts;
  for (const QLabel* label : notice->findChildren<QLabel*>()) {
    if (!label->text().isEmpty()) texts << label->text();
  }
  return texts.join('\n');
}

TEST(Notice, NoticesShownTogetherStackAndEachWaitsForItsOwnOk) {
  QWidget owner;
  owner.resize(240, 238);
  owner.show();
  owner.activateWindow();
  // Activation is asynchronous. Without this wait, the later checks that the owner is still active
  // could fail for reasons unrelated to the notices.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));

  platform::ShowNotice(&owner, "一つ目");
  platform::ShowNotice(&owner, "二つ目");
  platform::ShowNotice(&owner, "三つ目");
  QApplication::processEvents();

  QList<QWidget*> shown = platform::VisibleNotices(&owner);
  ASSERT_EQ(shown.size(), 3);
  // The list runs oldest first, and the expected full stop is not in the text passed in.
  EXPECT_EQ(TextOf(shown[0]), "一つ目.");
  EXPECT_EQ(TextOf(shown[1]), "二つ目.");
  EXPECT_EQ(TextOf(shown[2]), "三つ目.");
  EXPECT_EQ(shown[0]->frameGeometry().topLeft(), owner.mapToGlobal(QPoint(0, 0)));
  for (int i = 1; i < 3; ++i) {
    EXPECT_FALSE(shown[i]->frameGeometry().intersects(shown[i - 1]->frameGeometry()));
    // QRect's bottom() is top + height - 1, so a notice with top 0 and height 50 has bottom 49 and
    // the next starts at 50, leaving no gap.
    EXPECT_EQ(shown[i]->frameGeometry().top(), shown[i - 1]->frameGeometry().bottom() + 1);
    EXPECT_EQ(shown[i]->frameGeometry().left(), shown[0]->frameGeometry().left());
  }
  EXPECT_EQ(platform::VisibleNotice(&owner), shown[2]);
  EXPECT_EQ(QApplication::activeWindow(), &owner);

  // The first one's OK closes it alone; a new one goes below those still up.
  QTest::mouseClick(shown[0]->findChild<QPushButton*>(), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_EQ(platform::VisibleNotices(&owner), (QList<QWidget*>{shown[1], shown[2]}));
  platform::ShowNotice(&owner, "四つ目");
  QApplication::processEvents();
  // Indexes shift after the close: 0 is now the second notice, 1 the third and 2 the new one.
  shown = platform::VisibleNotices(&owner);
  ASSERT_EQ(shown.size(), 3);
  EXPECT_EQ(TextOf(shown[2]), "四つ目.");
  EXPECT_EQ(shown[2]->frameGeometry().top(), shown[1]->frameGeometry().bottom() + 1);
  EXPECT_EQ(QApplication::activeWindow(), &owner);
}

}  // namespace
}  // namespace quillforge
