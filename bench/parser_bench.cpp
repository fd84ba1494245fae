// SPDX-License-Identifier: MIT
// The record parser alone, in ns per record: the demo records, and the
// malformed lines a log may hold, each parsed from the reused line buffer.

#include "werte_konvertierung.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

char zeile[1024];

// Each iteration parses one record and the records take turns, so the time per iteration is a mean
// over the mix. The list must not be empty, since the first record is read before any check of the
// size.
void parse_all(benchmark::State& state, const std::vector<std::string>& saetze)
{
    werte_konvertierung satz;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& text = saetze[i];
        // The copy is inside the timed loop and counts towards the result. The extra byte is the
        // NUL, which ends a short record before the leftovers of a longer one; nothing checks that
        // the text fits the 1024 bytes.
        std::memcpy(zeile, text.c_str(), text.size() + 1);
        benchmark::DoNotOptimize(satz.einzelwerte(zeile));
        // With four records the index runs 0, 1, 2, 3, 0, wrapping by a comparison instead of a
        // division in the timed loop.
        i = i + 1 == saetze.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DemoRecords(benchmark::State& state)
{
    parse_all(state, {
                         "     16/11/2005           15:25:31            0004.718",
                         "     16/11/2005           15:46:16            0004.732",
                         "     16/11/2005           15:46:17            0004.774",
                         "     16/11/2005           15:46:19            0004.858",
                     });
}
BENCHMARK(BM_DemoRecords);

void BM_MalformedRecords(benchmark::State& state)
{
    parse_all(state, {
                         "#Die Formatierung MUSS EXAKT beachtet werden!!",
                         "     16/11/2005           9:15:27            0004.718",
                         "      7/-1/  -7           +5:\t6:12            -999.-99",
                         "",
                     });
}
BENCHMARK(BM_MalformedRecords);

} // namespace

BENCHMARK_MAIN();
