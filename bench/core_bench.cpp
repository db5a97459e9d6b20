// The routines that run once per line: romanizing an input line, and parsing
// and showing a record line. The input is the first line of the real list and
// the record line the converter makes of it.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "common/sjis.h"
#include "converter/core/romanize.h"
#include "tests/support/null_windows.h"
#include "viewer/core/viewer.h"

namespace {

using namespace novark;

const std::string kInputLine = sjis::FromUtf8(
    "01101,\"060  \",\"0600000\",\"ﾎｯｶｲﾄﾞｳ\",\"ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ\",\"ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ\",\"北海道\","
    "\"札幌市中央区\",\"以下に掲載がない場合\",0,0,0,0,0,0\n");
const std::string kRecordLine = sjis::FromUtf8(
    "01101,\"060  \",\"0600000\",\"ﾎｯｶｲﾄﾞｳ\",\"ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ\",\"ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ\",\"北海道\","
    "\"札幌市中央区\",\"以下に掲載がない場合\",0,0,0,0,0,0,\"HOTUKAIDOU\",\"SATUPOROSITIYUUOUKU\","
    "\"IKANIKEISAIGANAIBAAI\",0\n");

// A window that does nothing: only the viewer's own work is timed.
using NullWindow = testing::NullViewerWindow;

void BM_RomanizeAndTrim(benchmark::State& state) {
  converter::RomajiTail tail;
  for (auto _ : state) {
    tail.Clear();
    converter::RomanizeKana(kInputLine.c_str(), tail);
    tail.bytes[0] = ' ';
    benchmark::DoNotOptimize(converter::TrimLeadingBlanks(tail));
  }
  state.SetBytesProcessed(state.iterations() * kInputLine.size());
}
BENCHMARK(BM_RomanizeAndTrim);

void BM_ParseRecordFields(benchmark::State& state) {
  NullWindow window;
  viewer::Viewer viewer(window);
  for (auto _ : state) benchmark::DoNotOptimize(viewer.ParseRecordFields(kRecordLine.c_str()));
  state.SetBytesProcessed(state.iterations() * kRecordLine.size());
}
BENCHMARK(BM_ParseRecordFields);

void BM_ShowRecord(benchmark::State& state) {
  NullWindow window;
  viewer::Viewer viewer(window);
  for (auto _ : state) {
    viewer.ShowRecord(kRecordLine.c_str());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kRecordLine.size());
}
BENCHMARK(BM_ShowRecord);

}  // namespace
