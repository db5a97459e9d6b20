// novark-cli diff: what changed between two postal-code lists, area by area
// (its form is declared below, kDiffCommand).
//
// OLD and NEW may each be KEN_ALL.CSV, ken_all.zip, the UTF-8 edition (plain
// or zipped) or a record file, in any mix (address/list_file.h); the report
// is the one novarkgen writes beside the record file (address/change_report.h),
// printed on stdout with the data's control bytes escaped (terminal_text.h),
// each side with its list's date: a list's own, a record file's kept beside
// it (format/list_date.h).
// With --json, one object on stdout instead:
//   {"old":{"file":…, "date":"2026-05-26"}, "new":{"file":…, "date":…},
//    "added":N, "removed":N, "changed":N,
//    "prefectures":[{"prefecture":…, "added":N, "removed":N, "changed":N}, …],
//    "areas":[{"change":"added"|"removed"|"changed", "postal_code":…,
//              "prefecture":…, "city":…, "town":…,
//              "old":{"note":…, "reading":…}, "new":{"note":…, "reading":…}}, …]}
// "prefectures" and "areas" in the report's order; an area has "old" unless
// added and "new" unless removed; "town" is the name without its note,
// "reading" the readings of prefecture, city and whole town apart by blanks;
// "date" is null when the list's date is not known.
// Exit status: 0 compared (with or without changes), 1 a file that cannot
// be read as a list (the file and the reason on stderr), 2 usage error.
#include <cstdio>
#include <string>

#include "address/change_report.h"
#include "address/list_file.h"
#include "address/romanized_address.h"
#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/terminal_text.h"
#include "common/sjis.h"

namespace novark::cli {

int RunDiff(const Invocation& parsed);

namespace {

// clang-format off
constexpr Form kForms[] = {
    {"[--json] OLD NEW",
     "二つの郵便番号データ (KEN_ALL.CSV, ken_all.zip, UTF-8版, NOVARK2.CSV) の違いを町域ごとに表示する"},
};
constexpr Argument kArguments[] = {
    {"OLD", "前回のデータ (リストかレコードファイル)"},
    {"NEW", "今回のデータ (リストかレコードファイル)"},
};
// clang-format on

}  // namespace

const Command kDiffCommand = {"diff", kForms, {}, kArguments, RunDiff};

namespace {

using address::ChangeKind;
using address::ListAreas;

nlohmann::ordered_json CountsJson(const address::ChangeCounts& counts) {
  return {{"added", counts.added}, {"removed", counts.removed}, {"changed", counts.changed}};
}

nlohmann::ordered_json SideJson(const ListAreas& list, std::size_t i) {
  return {{"note", sjis::ToUtf8(list.Note(i))}, {"reading", sjis::ToUtf8(list.Reading(i))}};
}

nlohmann::ordered_json FileJson(const std::string& name, const format::ListDate& date) {
  nlohmann::ordered_json file = {{"file", name}, {"date", nullptr}};
  if (date.known()) file["date"] = format::IsoDate(date);
  return file;
}

nlohmann::ordered_json ReportJson(const address::ChangeReport& report, const ListAreas& old_list,
                                  const ListAreas& new_list, const nlohmann::ordered_json& old_file,
                                  const nlohmann::ordered_json& new_file) {
  nlohmann::ordered_json object;
  object["old"] = old_file;
  object["new"] = new_file;
  object.update(CountsJson(report.totals));
  object["prefectures"] = nlohmann::ordered_json::array();
  for (const address::PrefectureChanges& p : report.prefectures) {
    nlohmann::ordered_json entry = {{"prefecture", sjis::ToUtf8(p.prefecture)}};
    entry.update(CountsJson(p.counts));
    object["prefectures"].push_back(std::move(entry));
  }
  object["areas"] = nlohmann::ordered_json::array();
  for (const address::AreaChange& change : report.changes) {
    const bool removed = change.kind == ChangeKind::kRemoved;
    const ListAreas& list = removed ? old_list : new_list;
    const std::size_t at = removed ? change.old_area : change.new_area;
    nlohmann::ordered_json entry;
    entry["change"] = change.kind == ChangeKind::kAdded ? "added" : removed ? "removed" : "changed";
    entry["postal_code"] = sjis::ToUtf8(list.PostalCode(at));
    entry["prefecture"] = sjis::ToUtf8(list.Prefecture(at));
    entry["city"] = sjis::ToUtf8(list.City(at));
    entry["town"] = sjis::ToUtf8(list.Town(at));
    if (change.kind != ChangeKind::kAdded) entry["old"] = SideJson(old_list, change.old_area);
    if (!removed) entry["new"] = SideJson(new_list, change.new_area);
    object["areas"].push_back(std::move(entry));
  }
  return object;
}

}  // namespace

int RunDiff(const Invocation& parsed) {
  if (parsed.positional().size() != 2) {
    return parsed.UsageError("比べる二つのファイルを指定してください");
  }
  const std::string& old_name = parsed.positional()[0];
  const std::string& new_name = parsed.positional()[1];
  address::ListFile old_file = address::ReadListFile(old_name);
  if (!old_file.problem.empty()) {
    std::fprintf(stderr, "novark-cli: %s: %s\n", old_name.c_str(), old_file.problem.c_str());
    return 1;
  }
  address::ListFile new_file = address::ReadListFile(new_name);
  if (!new_file.problem.empty()) {
    std::fprintf(stderr, "novark-cli: %s: %s\n", new_name.c_str(), new_file.problem.c_str());
    return 1;
  }
  address::ListText old_text = old_file.Text();
  address::ListText new_text = new_file.Text();
  const address::ListComparison comparison = address::CompareListTexts(old_text, new_text);
  if (parsed.json()) {
    std::printf("%s\n",
                JsonLine(ReportJson(comparison.report, comparison.old_areas, comparison.new_areas,
                                    FileJson(old_name, old_file.list_date),
                                    FileJson(new_name, new_file.list_date)))
                    .c_str());
    return 0;
  }
  const std::string text =
      address::ChangeReportText(comparison.report, comparison.old_areas, comparison.new_areas,
                                {old_name, format::JapaneseDate(old_file.list_date)},
                                {new_name, format::JapaneseDate(new_file.list_date)});
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    PrintDataLine(std::string_view(text).substr(at, end - at));
  }
  return 0;
}

}  // namespace novark::cli
