/*
 * Turns a list of filled cells into a grid with a header index, and reads typed values back out of
 * it. The constructor fixes the grid's size, header and valid rows; after that a Row holds only a
 * sheet pointer and an index, and its readers go through GetCell, which treats missing and empty
 * alike. The number readers then tell two cases apart: no cell gives the caller's default, while
 * text that does not convert gives 0. Since rows point back at their sheet, copying or moving a
 * sheet must re-point them.
 */
#include "designdata/Sheet.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

namespace game {

namespace {

std::string Trim(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// Surrounding white space and a leading '+' are allowed, as designers type them; anything else
// that is not part of the number makes the text "not a number".
std::string NumberText(const std::string& cell) {
  // std::from_chars accepts no leading plus, so "+5" has to become "5" first.
  std::string text = Trim(cell);
  // One plus sign, and only in front of the number itself: "+-3" is not a number.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.erase(0, 1);
  return text;
}

std::optional<int> ReadWholeNumber(const std::string& cell) {
  const std::string text = NumberText(cell);
  if (text.empty()) return std::nullopt;
  int value = 0;
  // from_chars stops at the first character it cannot use, so the end check rejects "3.5" and
  // "12kg"; a value too large for int sets ec.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> ReadNumber(const std::string& cell) {
  const std::string text = NumberText(cell);
  if (text.empty()) return std::nullopt;
  // Only digits, one sign, a decimal point and an exponent make a number here ("inf" does not).
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != 'e' && c != 'E' && c != '+')
      return std::nullopt;
  float value = 0.0f;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

// ---- Row ----

std::string Row::ParseString(const std::string& column) const {
  return sheet->GetCell(row, column).value_or(std::string());
}

int Row::ParseInt(const std::string& column, int defaultValue) const {
  auto cell = sheet->GetCell(row, column);
  if (!cell) return defaultValue;
  return ReadWholeNumber(*cell).value_or(0);
}

float Row::ParseFloat(const std::string& column, float defaultValue) const {
  auto cell = sheet->GetCell(row, column);
  if (!cell) return defaultValue;
  return ReadNumber(*cell).value_or(0.0f);
}

bool Row::ParseBool(const std::string& column) const {
  auto cell = sheet->GetCell(row, column);
  if (!cell) return false;
  std::string text = Trim(*cell);
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text == "true" || text == "yes" || text == "y" || text == "1";
}

std::vector<std::string> Row::SplitCell(const std::string& column, const std::string& separators) const {
  auto cell = sheet->GetCell(row, column);
  if (!cell) return {};
  // Only the space character is removed, so a tab stays in its piece. "a, b,,c" split at commas
  // gives "a", "b", "" and "c".
  std::string text;
  for (char c : *cell)
    if (c != ' ') text += c;
  if (separators.empty()) return {text};
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    if (separators.find(c) != std::string::npos) {
      pieces.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  pieces.push_back(piece);
  return pieces;
}

// ---- Sheet ----

std::string Sheet::NormaliseColumn(const std::string& name) {
  std::string out;
  for (char c : name)
    if (c != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

Sheet::Sheet(std::string worksheetTitle, const std::vector<CellEntry>& entries) : title(std::move(worksheetTitle)) {
  if (entries.empty()) return;
  // The bounding box of the filled cells sets the grid. With cells in rows 2 to 5 and columns 3 to
  // 4 there are 3 data rows and 2 columns, and a cell at row 4, column 4 lands in cells[1][1].
  int r0 = INT_MAX, r1 = INT_MIN, c0 = INT_MAX, c1 = INT_MIN;
  for (const CellEntry& e : entries) {
    r0 = std::min(r0, e.row);
    r1 = std::max(r1, e.row);
    c0 = std::min(c0, e.col);
    c1 = std::max(c1, e.col);
  }
  const int dataRows = r1 - r0;
  columns_ = c1 - c0 + 1;
  cells.assign(dataRows, std::vector<std::optional<std::string>>(columns_));
  validRows.assign(dataRows, false);
  for (const CellEntry& e : entries) {
    if (e.row == r0) {
      std::string name = NormaliseColumn(e.value);
      if (name.empty() || header.count(name)) continue;
      header[name] = e.col - c0;
    } else {
      const int r = e.row - r0 - 1;
      cells[r][e.col - c0] = e.value;
      if (!e.value.empty()) validRows[r] = true;
    }
  }
  // Blank rows get no Row but keep their place in cells, so a row's index still counts them.
  for (int i = 0; i < dataRows; ++i)
    if (validRows[i]) rows.emplace_back(this, i);
}

Sheet& Sheet::operator=(const Sheet& other) {
  if (this == &other) return *this;
  title = other.title;
  header = other.header;
  cells = other.cells;
  validRows = other.validRows;
  rows = other.rows;
  columns_ = other.columns_;
  RepointRows();
  return *this;
}

Sheet& Sheet::operator=(Sheet&& other) noexcept {
  if (this == &other) return *this;
  title = std::move(other.title);
  header = std::move(other.header);
  cells = std::move(other.cells);
  validRows = std::move(other.validRows);
  rows = std::move(other.rows);
  columns_ = other.columns_;
  RepointRows();
  return *this;
}

// Copied or moved rows still hold the address of the sheet they came from, which may soon be gone,
// so both assignments end with this call.
void Sheet::RepointRows() {
  for (Row& r : rows) r.sheet = this;
}

std::optional<std::string> Sheet::GetCell(int row, const std::string& columnName) const {
  auto it = header.find(NormaliseColumn(columnName));
  if (it == header.end() || row < 0 || row >= static_cast<int>(cells.size())) return std::nullopt;
  const auto& cell = cells[row][it->second];
  if (!cell || cell->empty()) return std::nullopt;
  return cell;
}

// A row without the key cell reads as empty text, so an empty keyValue matches the first such row.
std::optional<Row> Sheet::RowWhere(const std::string& keyName, const std::string& keyValue) const {
  for (const Row& r : rows)
    if (r.ParseString(keyName) == keyValue) return r;
  return std::nullopt;
}

// ---- blocks ----

std::vector<Block> GetBlocks(const std::vector<Row>& rows, const std::string& column) {
  std::vector<Block> blocks;
  std::optional<Block> run;
  for (const Row& r : rows) {
    if (!r.ParseString(column).empty()) {
      // A new marker closes the running block. Marker cells "A", "", "", "B" give one block of
      // three rows and one of a single row.
      if (run) blocks.push_back(std::move(*run));
      run.emplace(r);
    } else if (run) {
      run->rows.push_back(r);
    }
  }
  if (run) blocks.push_back(std::move(*run));
  return blocks;
}

}  // namespace game
