// Going back and undo on the real X server: a measure revised through the main keyboard's paging
// keys is saved where it stands, and a killed editor's revision or undo comes back exactly.
#include "tests/e2e/e2e_fixture.h"

namespace quillforge::e2e {
namespace {

// Five measures, one arrow each: left, down, up, right, left+right.
const std::vector<std::string> kFiveMeasures = {"KP_Left", "Return", "KP_Down",  "Return",
                                                "KP_Up",   "Return", "KP_Right", "Return",
                                                "KP_Add",  "Return"};

using RevisionTest = EditorTest;

TEST_F(RevisionTest, ARevisedMeasureIsSavedWhereItStands) {
  editor_->Keys(kFiveMeasures);
  // Measure 4: down joins its right; End and Enter commit the empty measure 6.
  editor_->Keys({"Prior", "Prior", "KP_Down", "End", "Return"});
  SaveAs("chart.txt");
  EXPECT_EQ(Read(PathOf("chart.txt")),
            "#001:1000\r\n#002:2000\r\n#003:4000\r\n#004:a000\r\n#005:9000\r\n#006:0000\r\n"
            "#007:0000\r\n");
}

TEST_F(RevisionTest, AKillAfterARevisionAndAfterAnUndoRestoresThatChart) {
  editor_->Keys(kFiveMeasures);
  editor_->Keys({"Home", "KP_Up", "KP_Right"});  // measure 1: left+up, then right on row 3
  editor_->Grab();
  editor_->process().Kill();
  editor_ = StartEditor(StartAnswer::kOk);
  SaveAs("revised.txt");
  EXPECT_EQ(Read(PathOf("revised.txt")),
            "#001:58000000\r\n#002:2000\r\n#003:4000\r\n#004:8000\r\n#005:9000\r\n#006:0000\r\n");

  // Down replaces measure 1's row 1; two undos take it and the save's line back, so the chart
  // is unsaved again: the next start asks.
  editor_->Keys({"Home", "KP_Down"});
  display_->Xdotool({"keydown", "ctrl", "key", "z", "key", "z", "keyup", "ctrl"});
  editor_->Grab();
  editor_->process().Kill();
  editor_ = StartEditor(StartAnswer::kOk);
  SaveAs("undone.txt");
  EXPECT_EQ(Read(PathOf("undone.txt")), Read(PathOf("revised.txt")));
}

}  // namespace
}  // namespace quillforge::e2e
