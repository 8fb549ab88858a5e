#pragma once
// One worksheet of the design spreadsheet as a grid of text cells under a header row, with the
// forgiving typed cell readers the design records are refilled through.
//
// Column names are normalised (lower-cased, every space removed), so "Map Size", "map size"
// and "MapSize" name the same column. A missing column or empty cell reads as missing: the
// readers then return the default they are given.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace game {

class Sheet;

// A filled cell of a worksheet's cell feed; row and column count from 1 as the sheet shows them.
struct CellEntry {
  int row = 0;
  int col = 0;
  std::string value;
};

// A worksheet as the web client hands it over: its title and its filled cells in feed order.
struct WorksheetEntry {
  std::string title;
  std::vector<CellEntry> cells;
};

// A view of one data row of a sheet. The sheet must outlive it.
class Row {
 public:
  Row(const Sheet* owner, int index) : sheet(owner), row(index) {}

  const Sheet* sheet;
  int row;  // index into the sheet's cells; 0 = first row below the header

  // The cell text; empty when the cell or column is missing.
  std::string ParseString(const std::string& column) const;
  // `defaultValue` when the cell or column is missing; 0 when the cell is not a whole number.
  int ParseInt(const std::string& column, int defaultValue) const;
  // `defaultValue` when the cell or column is missing; 0 when the cell is not a number.
  float ParseFloat(const std::string& column, float defaultValue) const;
  // True exactly when the trimmed, lower-cased cell is "true", "yes", "y" or "1".
  bool ParseBool(const std::string& column) const;
  // The cell with every space removed, split at each separator character (empty pieces kept),
  // each piece converted in order. Empty list when the cell or column is missing; with no
  // separators the whole text is one piece.
  template <class T>
  std::vector<T> ParseSequence(const std::string& column, const std::function<T(const std::string&)>& convert,
                               const std::string& separators = ",") const {
    std::vector<T> out;
    for (const std::string& piece : SplitCell(column, separators)) out.push_back(convert(piece));
    return out;
  }

 private:
  std::vector<std::string> SplitCell(const std::string& column, const std::string& separators) const;
};

// A run of rows that starts at a marker row; read as a Row it reads that first row.
class Block : public Row {
 public:
  explicit Block(const Row& first) : Row(first), rows{first} {}
  std::vector<Row> rows;

  auto begin() const { return rows.begin(); }
  auto end() const { return rows.end(); }
};

class Sheet {
 public:
  Sheet() = default;
  // Builds the sheet from a worksheet's filled cells: the topmost filled row is the header and
  // the leftmost filled column has index 0. Header names after the first occurrence are ignored.
  Sheet(std::string worksheetTitle, const std::vector<CellEntry>& entries);
  // Copies and moves re-point their rows at the new sheet.
  Sheet(const Sheet& other) { *this = other; }
  Sheet(Sheet&& other) noexcept { *this = std::move(other); }
  Sheet& operator=(const Sheet& other);
  Sheet& operator=(Sheet&& other) noexcept;

  std::string title;
  std::map<std::string, int> header;          // normalised column name -> column index
  std::vector<std::vector<std::optional<std::string>>> cells;  // data rows x columns
  std::vector<bool> validRows;                // row has at least one non-empty cell
  std::vector<Row> rows;                      // the valid rows, top to bottom

  const std::string& Title() const { return title; }
  int columnCount() const { return columns_; }

  // Nothing when the sheet has no such column or the cell is empty.
  std::optional<std::string> GetCell(int row, const std::string& columnName) const;
  // The first row whose `keyName` cell equals `keyValue` exactly (case-sensitive).
  std::optional<Row> RowWhere(const std::string& keyName, const std::string& keyValue) const;

  auto begin() const { return rows.begin(); }
  auto end() const { return rows.end(); }

  static std::string NormaliseColumn(const std::string& name);

 private:
  void RepointRows();
  int columns_ = 0;
};

// Sheets keyed by worksheet title.
using SheetMap = std::map<std::string, Sheet>;

// Groups `rows` into blocks, each starting at a row whose `column` cell is not empty; rows
// before the first marker are dropped.
std::vector<Block> GetBlocks(const std::vector<Row>& rows, const std::string& column);

}  // namespace game
