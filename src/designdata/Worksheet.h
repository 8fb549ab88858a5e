#pragma once
// Base of every design record: the spreadsheet it is refilled from and the refill entry points.
#include <stdexcept>
#include <string>
#include <vector>

#include "designdata/Sheet.h"
#include "platform/core/Object.h"

namespace game {

// A refill that cannot go on (a sheet or key row missing, a text that names no enumeration
// value) throws this; records refilled before keep their new values.
class SheetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Worksheet {
 public:
  virtual ~Worksheet() = default;

  // Identifier of the published spreadsheet document. Every record gets the value of the
  // shipped holder file when the records are loaded.
  std::string spreadsheetId;

  // Builds one Sheet per worksheet of the feed, keyed by title, then refills the record.
  // Two worksheets with the same title are an error (SheetError).
  void Parse(const std::vector<WorksheetEntry>& feed);
  // Refills this record from the sheets keyed by worksheet title; throws SheetError.
  virtual void Parse(const SheetMap& sheets) = 0;

  // Helpers for the refills: the sheet of that title, and the first row whose key column
  // equals `keyValue`; both throw SheetError naming what is missing.
  static const Sheet& RequireSheet(const SheetMap& sheets, const std::string& title);
  static Row RequireRow(const Sheet& sheet, const std::string& keyName, const std::string& keyValue);
};

// A reference to shared content that the data files give by name and the loader resolves.
// `target` stays empty until resolved, or when nothing of that name exists.
template <class T>
struct NamedRef {
  std::string name;
  platform::Ref<T> target;

  T* get() const { return target.get(); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
};

}  // namespace game
