// Real-shaped multi-chart simfiles, shared by the merge tests and the import tests: holds,
// rolls, mines, freeze arrows, notes off the 16-row grid, authors, charts with timing of their
// own, two charts of one difficulty, double charts, comments and both line ends.
#pragma once

#include <string>
#include <vector>

#include "formats/simfile_format.h"

namespace quillforge::fixtures {

// A .ssc as an editor of the games writes it: the Hard chart has timing of its own and a
// 12-row measure with a note off the grid.
inline const std::string kSscOwnTiming =
    "#VERSION:0.83;\r\n"
    "#TITLE:Sakura;\r\n"
    "#ARTIST:Someone;\r\n"
    "#MUSIC:sakura.ogg;\r\n"
    "#OFFSET:-0.010000;\r\n"
    "#BPMS:0.000000=150.000000;\r\n"
    "#STOPS:;\r\n"
    "\r\n"
    "//---------------dance-single - Easy----------------\r\n"
    "#NOTEDATA:;\r\n"
    "#CHARTNAME:Gentle;\r\n"
    "#STEPSTYPE:dance-single;\r\n"
    "#DESCRIPTION:by Ann;\r\n"
    "#CHARTSTYLE:;\r\n"
    "#DIFFICULTY:Easy;\r\n"
    "#METER:3;\r\n"
    "#RADARVALUES:0.1,0.2;\r\n"
    "#CREDIT:Ann;\r\n"
    "#NOTES:\r\n2000\r\n0000\r\n3000\r\n0M00\r\n;\r\n"
    "\r\n"
    "//---------------dance-single - Hard----------------\r\n"
    "#NOTEDATA:;\r\n"
    "#CHARTNAME:Wild;\r\n"
    "#STEPSTYPE:dance-single;\r\n"
    "#DESCRIPTION:by Bob;\r\n"
    "#CHARTSTYLE:Pad;\r\n"
    "#DIFFICULTY:Hard;\r\n"
    "#METER:9;\r\n"
    "#RADARVALUES:0.5,0.6;\r\n"
    "#CREDIT:Bob;\r\n"
    "#OFFSET:-0.500000;\r\n"
    "#BPMS:0=120,4=60;\r\n"
    "#STOPS:2=1;\r\n"
    "#DELAYS:;\r\n"
    "#WARPS:;\r\n"
    "#NOTES:\r\n"
    "4000\r\n0000\r\n3000\r\n0000\r\n,\r\n"
    "1000\r\n0100\r\n0000\r\n0001\r\n0000\r\n0000\r\n0000\r\n0000\r\n0000\r\n0000\r\n0000\r\n0000\r"
    "\n;\r\n";

// A .ssc with split timing as it is common: the song at 120 BPM from offset 0, the Hard chart
// (taps only, so that it goes back exactly) at its own 60 BPM from its own offset; the other
// chart an Edit chart, which its description names.
inline const std::string kSscSplitTiming =
    "#VERSION:0.83;\n"
    "#TITLE:Split;\n"
    "#OFFSET:0.000000;\n"
    "#BPMS:0.000000=120.000000;\n"
    "\n"
    "#NOTEDATA:;\n"
    "#STEPSTYPE:dance-single;\n"
    "#DESCRIPTION:Mine;\n"
    "#DIFFICULTY:Edit;\n"
    "#METER:2;\n"
    "#NOTES:\n0001\n0000\n1000\n0000\n;\n"
    "\n"
    "#NOTEDATA:;\n"
    "#STEPSTYPE:dance-single;\n"
    "#DIFFICULTY:Hard;\n"
    "#METER:8;\n"
    "#BPMS:0.000=60.000;\n"
    "#OFFSET:-0.500000;\n"
    "#NOTES:\n1000\n0100\n0010\n0001\n;\n";

// A .sm with an author in each chart and two charts the games count as Hard.
inline const std::string kSmTwoHards =
    "#TITLE:Sakura;\n"
    "#BPMS:0.000=140.000;\n"
    "\n"
    "//---------------dance-single - Carol----------------\n"
    "#NOTES:\n     dance-single:\n     Carol:\n     Hard:\n     9:\n     0.5,0.5:\n"
    "2000\n0M00\n3000\n0000\n;\n"
    "\n"
    "//---------------dance-single - Dave----------------\n"
    "#NOTES:\n     dance-single:\n     Dave:\n     Heavy:\n     8:\n     :\n"
    "0100\n0000\n0000\n0000\n;\n";

// A .dwi with freeze arrows in two single charts, and a double chart.
inline const std::string kDwiFreezes =
    "#TITLE:Sakura;\r\n#BPM:140;\r\n#GAP:10;\r\n"
    "#SINGLE:BASIC:3:2!20800000;\r\n"
    "#SINGLE:MANIAC:9:\r\n(4!4000000000000000)\r\n40000000;\r\n"
    "#DOUBLE:MANIAC:9:00000000:00000000;\r\n";

// A .sm typed by hand: comments, a song tag over two lines, a double chart, "easy" in lowercase.
inline const std::string kSmByHand =
    "// A song typed by hand\r\n"
    "#TITLE:Old Title;\r\n"
    "#ARTIST:Someone; // who\r\n"
    "#MUSIC:old.ogg;\r\n"
    "#OFFSET:0.100;\r\n"
    "#BPMS:0.000=140.000,\r\n  64.000=70.000;\r\n"
    "#GENRE:Pop;\r\n"
    "\r\n"
    "//--- double\r\n"
    "#NOTES:\r\n     dance-double:\r\n     :\r\n     Medium:\r\n     5:\r\n     :\r\n"
    "00000000\r\n;\r\n"
    "\r\n"
    "#NOTES:\r\n     dance-single:\r\n     Mine:\r\n     easy:\r\n     3:\r\n     :\r\n"
    "1000\r\n0000\r\n0000\r\n0000\r\n;\r\n"
    "\r\n"
    "#NOTES:\r\n     dance-single:\r\n     :\r\n     Medium:\r\n     6:\r\n     :\r\n"
    "0001\r\n0000\r\n0000\r\n0000\r\n;\r\n"
    "// the end\r\n";

// A .ssc typed by hand with LF line ends and a song tag inside a chart's block.
inline const std::string kSscByHand =
    "#VERSION:0.83;\n"
    "#TITLE:Old;\n"
    "#ARTIST:A;\n"
    "#MUSIC:old.ogg;\n"
    "#OFFSET:0.000000;\n"
    "#BPMS:0.000000=120.000000;\n"
    "// charts below\n"
    "#NOTEDATA:;\n"
    "#STEPSTYPE:dance-single;\n"
    "#DIFFICULTY:Medium;\n"
    "#METER:4;\n"
    "#NOTES:\n1000\n0000\n0000\n0000\n;\n"
    "\n"
    "#NOTEDATA:;\n"
    "#STEPSTYPE:dance-single;\n"
    "#DIFFICULTY:Challenge;\n"
    "#METER:10;\n"
    "#CREDIT:someone;\n"
    "#TITLE:not the song's;\n"
    "#NOTES:\n0100\n0000\n0000\n0000\n;\n";

// A .dwi typed by hand: blanks in the steps, a double chart between the single ones.
inline const std::string kDwiByHand =
    "#TITLE:Old;\r\n"
    "#ARTIST:A;\r\n"
    "#BPM:120;\r\n"
    "#GAP:-50;\r\n"
    "\r\n"
    "#SINGLE:BASIC:3:\r\n"
    "4000 6000;\r\n"
    "#DOUBLE:ANOTHER:5:00000000:00000000;\r\n"
    "#SINGLE:ANOTHER:6:\r\n"
    "8888\r\n"
    ";\r\n";

// A .sm of the kind authors keep: a double chart, authors, holds and rolls, mines, a 12-row
// measure and a 48-row one with a note off the grid and a mine, comments and CR LF.
inline const std::string kSmOffGrid = [] {
  std::string rows;
  for (int row = 0; row < 48; ++row) {
    rows += row == 1 ? "1000\r\n" : row == 12 ? "00M0\r\n" : "0000\r\n";
  }
  return "// Song by hand\r\n#TITLE:Real;\r\n#BPMS:0=150;\r\n\r\n"
         "#NOTES:\r\n     dance-double:\r\n     :\r\n     Hard:\r\n     9:\r\n     :\r\n"
         "00000000\r\n;\r\n"
         "#NOTES:\r\n     dance-single:\r\n     Alice:\r\n     Easy:\r\n     3:\r\n     :\r\n"
         "1000\r\n0100\r\n0010\r\n0001\r\n,  // measure 2\r\n1001\r\n0000\r\n0110\r\n0000\r\n;\r\n"
         "#NOTES:\r\n     dance-single:\r\n     Bob:\r\n     Hard:\r\n     9:\r\n     0.5,0.5:\r\n"
         "2000\r\n0M00\r\n3004\r\n0003\r\n,\r\n"
         "1000\r\n0100\r\n0010\r\n0001\r\n1000\r\n0100\r\n0010\r\n0001\r\n1000\r\n0100\r\n0010\r\n"
         "0001\r\n,\r\n" +
         rows + ";\r\n";
}();

struct Fixture {
  const char* name;
  SimfileFormat format;
  const std::string* text;
};
inline const std::vector<Fixture> kAll{
    {"kSscOwnTiming", SimfileFormat::kSsc, &kSscOwnTiming},
    {"kSscSplitTiming", SimfileFormat::kSsc, &kSscSplitTiming},
    {"kSmTwoHards", SimfileFormat::kSm, &kSmTwoHards},
    {"kDwiFreezes", SimfileFormat::kDwi, &kDwiFreezes},
    {"kSmByHand", SimfileFormat::kSm, &kSmByHand},
    {"kSscByHand", SimfileFormat::kSsc, &kSscByHand},
    {"kDwiByHand", SimfileFormat::kDwi, &kDwiByHand},
    {"kSmOffGrid", SimfileFormat::kSm, &kSmOffGrid},
};

}  // namespace quillforge::fixtures
