// Walk of the whole data set for one device state: read and write group and position, class string
// and window codes of all 339 parameters. Goal: under 50 µs for the whole walk.
#include <benchmark/benchmark.h>

#include "state/addressing.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/window_codes.h"

namespace {

void StateWalk(benchmark::State& state) {
    ZustandZuruecksetzen();
    SET_GERAETEKENNUNG("011101014B22100H");
    SET_VL6_FAMILIE(1);
    SET_REGLER(2);
    SET_PARAMETERSATZ_2(1);
    SET_WIRKUNGSGRAD_1(1);
    SET_FEATURE_IDENT_BIT2(1);
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; ParameterNummern[i] != 0; ++i) {
            const int nr = ParameterNummern[i];
            int group = 0;
            sum += iGetParamLeseBefehl(&group, nr, 0) + group;
            sum += iGetParamSchreibBefehl(&group, nr, 0) + group;
            char klasse[6];
            char fenster[3];
            iGetParamKlasse(klasse, nr);
            iGetParamFenster(fenster, nr);
            sum += klasse[0] + fenster[0];
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(StateWalk)->Unit(benchmark::kMicrosecond);

// The live-value count walks the list itself: one E0h count per call.
void ProcessValueCount(benchmark::State& state) {
    ZustandZuruecksetzen();
    SET_GERAETEKENNUNG("011101014B22100H");
    for (auto _ : state) {
        signed char count = 0;
        iBefehlWertAnzahl(&count, 0xE0);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(ProcessValueCount)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
