/*
 * Builds the title-keyed sheet map for a refill and looks up the sheets and rows it cannot do
 * without, throwing SheetError when one is missing.
 */
#include "designdata/Worksheet.h"

namespace game {

void Worksheet::Parse(const std::vector<WorksheetEntry>& feed) {
  SheetMap sheets;
  for (const WorksheetEntry& entry : feed) {
    if (sheets.count(entry.title)) throw SheetError("two worksheets are titled \"" + entry.title + "\"");
    sheets.emplace(entry.title, Sheet(entry.title, entry.cells));
  }
  // The map lives only for this call, so a refill must not keep a Sheet or Row from it.
  Parse(sheets);
}

const Sheet& Worksheet::RequireSheet(const SheetMap& sheets, const std::string& title) {
  auto it = sheets.find(title);
  if (it == sheets.end()) throw SheetError("worksheet \"" + title + "\" is missing");
  return it->second;
}

Row Worksheet::RequireRow(const Sheet& sheet, const std::string& keyName, const std::string& keyValue) {
  auto row = sheet.RowWhere(keyName, keyValue);
  if (!row)
    throw SheetError("worksheet \"" + sheet.Title() + "\" has no row whose \"" + keyName + "\" is \"" + keyValue +
                     "\"");
  return *row;
}

}  // namespace game
