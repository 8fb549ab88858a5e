// The sheet model and its forgiving cell readers.
#include <gtest/gtest.h>

#include "designdata/Sheet.h"

using game::CellEntry;
using game::GetBlocks;
using game::Sheet;

namespace {
// A sheet with one header row and the given data rows, starting at row 1, column 1.
Sheet Grid(const std::vector<std::vector<std::string>>& rows) {
  // Empty strings become gaps rather than cells, so a test can leave a cell out by writing "".
  // Positions count from 1: rows[0][0] is stored at row 1, column 1.
  std::vector<CellEntry> cells;
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      if (!rows[r][c].empty()) cells.push_back({static_cast<int>(r) + 1, static_cast<int>(c) + 1, rows[r][c]});
  return Sheet("Test", cells);
}
}  // namespace

TEST(SheetTest, HeaderIsTheTopmostFilledRowAndLeftmostColumnIsIndexZero) {
  // Filled cells start at row 3, column C; the first "Level" header wins over "level".
  Sheet s("LevelData", {{3, 3, "Level"}, {3, 4, "Map Size"}, {3, 5, "level"}, {4, 3, "Level 1"}, {4, 4, "1.5"},
                        {4, 5, "shadow"}, {6, 3, "Level 2"}, {7, 4, ""}});
  EXPECT_EQ(s.Title(), "LevelData");
  EXPECT_EQ(s.header.at("level"), 0);
  // Header keys are lower case without spaces, and columns count from the leftmost filled one:
  // column 4 less column 3 gives 1.
  EXPECT_EQ(s.header.at("mapsize"), 1);
  // Three header cells give two keys, since "Level" and "level" fold to the same one and the later
  // cell is dropped.
  EXPECT_EQ(s.header.size(), 2u);
  // Rows 4 and 6 hold something; row 5 is empty and row 7 holds only an empty text.
  ASSERT_EQ(s.rows.size(), 2u);
  // Row numbers count from the row below the header and keep gaps: sheet row 4 is 0 and sheet row
  // 6 is 2, though it sits at index 1 of the list.
  EXPECT_EQ(s.rows[0].row, 0);
  EXPECT_EQ(s.rows[1].row, 2);
  EXPECT_EQ(s.rows[0].ParseString("Level"), "Level 1");
  EXPECT_EQ(s.rows[1].ParseString("LEVEL"), "Level 2");
  EXPECT_FLOAT_EQ(s.rows[0].ParseFloat("mapsize", -1.0f), 1.5f);
  EXPECT_FALSE(s.GetCell(0, "nosuchcolumn").has_value());
}

TEST(SheetTest, CopiedSheetsReadTheirOwnCells) {
  Sheet original = Grid({{"Key", "Value"}, {"a", "1"}});
  Sheet copy = original;
  // Each row points at its sheet. If the copy's rows still pointed at the original, the read below
  // would give 2.
  original = Grid({{"Key", "Value"}, {"a", "2"}});
  EXPECT_EQ(copy.rows.at(0).ParseInt("Value", -1), 1);
  EXPECT_EQ(copy.rows.at(0).sheet, &copy);
}

TEST(SheetTest, RowWhereMatchesTheKeyExactly) {
  Sheet s = Grid({{"Key", "Value"}, {"wolf", "1"}, {"Wolf", "2"}, {"Wolf", "3"}});
  ASSERT_TRUE(s.RowWhere("key", "Wolf").has_value());
  // The column name ignores case but the key does not, so "wolf" is passed over; of the two "Wolf"
  // rows the first wins.
  EXPECT_EQ(s.RowWhere("key", "Wolf")->ParseInt("Value", 0), 2);
  EXPECT_FALSE(s.RowWhere("Key", "WOLF").has_value());
  EXPECT_FALSE(s.RowWhere("Key", "Wolf ").has_value());
}

TEST(SheetTest, TypedReadersFollowTheCellRules) {
  struct Case {
    std::string cell;
    int asInt;
    float asFloat;
    bool asBool;
  };
  // A number must fill the whole cell apart from outer spaces, so "7.5" as an int is 0, not 7. A
  // value too large for an int also gives 0.
  const std::vector<Case> cases = {
      {"7", 7, 7.0f, false},       {"7.5", 0, 7.5f, false},   {"12.5", 0, 12.5f, false}, {" 42 ", 42, 42.0f, false},
      {"-3", -3, -3.0f, false},    {"1", 1, 1.0f, true},      {"Yes", 0, 0.0f, true},    {"  y  ", 0, 0.0f, true},
      {"TRUE", 0, 0.0f, true},     {"ok", 0, 0.0f, false},    {"no", 0, 0.0f, false},    {"0", 0, 0.0f, false},
      {"abc", 0, 0.0f, false},     {"1e2", 0, 100.0f, false}, {"inf", 0, 0.0f, false},   {"3x", 0, 0.0f, false},
      {"99999999999", 0, 99999999999.0f, false}, {"+7", 7, 7.0f, false}, {"+-3", 0, 0.0f, false},
      {"+-3.5", 0, 0.0f, false}};
  for (const Case& c : cases) {
    Sheet s = Grid({{"Cell", "Other"}, {c.cell, "x"}});
    const game::Row row = s.rows.at(0);
    // The default of -1 is no case's expected value, so a 0 here shows that unreadable text gives
    // zero, not the default.
    EXPECT_EQ(row.ParseInt("Cell", -1), c.asInt) << "\"" << c.cell << "\"";
    EXPECT_FLOAT_EQ(row.ParseFloat("Cell", -1.0f), c.asFloat) << "\"" << c.cell << "\"";
    EXPECT_EQ(row.ParseBool("Cell"), c.asBool) << "\"" << c.cell << "\"";
  }
  // A missing column or an empty cell gives the default passed (false, empty text).
  Sheet s = Grid({{"Cell", "Other"}, {"", "x"}});
  // The "x" keeps this row in the sheet; with both cells empty there would be no row 0 to read.
  const game::Row row = s.rows.at(0);
  EXPECT_EQ(row.ParseInt("Cell", 9), 9);
  EXPECT_EQ(row.ParseInt("Missing", 9), 9);
  EXPECT_FLOAT_EQ(row.ParseFloat("Missing", 2.5f), 2.5f);
  EXPECT_FALSE(row.ParseBool("Missing"));
  EXPECT_EQ(row.ParseString("Missing"), "");
}

TEST(SheetTest, ParseSequenceRemovesSpacesAndKeepsEmptyPieces) {
  Sheet s = Grid({{"List", "Other"}, {"1, 2,,3", "a b;c"}});
  const game::Row row = s.rows.at(0);
  std::function<std::string(const std::string&)> same = [](const std::string& t) { return t; };
  EXPECT_EQ(row.ParseSequence<std::string>("List", same), (std::vector<std::string>{"1", "2", "", "3"}));
  // Each character of the last argument separates on its own, so ";" splits here without a comma.
  EXPECT_EQ(row.ParseSequence<std::string>("Other", same, ";,"), (std::vector<std::string>{"ab", "c"}));
  EXPECT_EQ(row.ParseSequence<std::string>("Other", same, ""), (std::vector<std::string>{"ab;c"}));
  EXPECT_TRUE(row.ParseSequence<std::string>("Missing", same).empty());
  // Empty pieces reach the converter too, and std::stoi throws on empty text, hence the -1.
  std::function<int(const std::string&)> number = [](const std::string& t) { return t.empty() ? -1 : std::stoi(t); };
  EXPECT_EQ(row.ParseSequence<int>("List", number), (std::vector<int>{1, 2, -1, 3}));
}

TEST(SheetTest, BlocksStartAtMarkerRowsAndDropLeadingRows) {
  Sheet s = Grid({{"Question", "Answer"}, {"", "orphan"}, {"A", "a1"}, {"", "a2"}, {"", "a3"}, {"B", "b1"}});
  auto blocks = GetBlocks(s.rows, "Question");
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].ParseString("Question"), "A");
  // Rows with an empty marker cell join the block above: A holds a1, a2 and a3, while "orphan"
  // precedes any marker and belongs to none.
  ASSERT_EQ(blocks[0].rows.size(), 3u);
  EXPECT_EQ(blocks[0].rows[2].ParseString("Answer"), "a3");
  // A block reads its values from its first row.
  EXPECT_EQ(blocks[1].ParseString("Answer"), "b1");
  EXPECT_EQ(blocks[1].rows.size(), 1u);
  EXPECT_TRUE(GetBlocks({}, "Question").empty());
}
