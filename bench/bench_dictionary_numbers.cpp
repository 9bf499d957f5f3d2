// The limit check and the filling of a window ask minimum, maximum, default, factor and decimals of
// every parameter. Goal: the whole walk over the 339 parameters under 100 µs.
#include <benchmark/benchmark.h>

#include "state/device_ident.h"
#include "state/factors.h"
#include "state/limits.h"
#include "state/parameters.h"
#include "state/program_state.h"

namespace {

void NumbersWalk(benchmark::State& state) {
    ZustandZuruecksetzen();
    ParameterTypenFuellen();
    SET_GERAETEKENNUNG("011101014B22100H");
    SET_VL6_FAMILIE(1);
    SET_REGLER(2);
    SET_PARAMETERSATZ_2(1);
    SET_WIRKUNGSGRAD_1(1);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; ParameterNummern[i] != 0; ++i) {
            const int nr = ParameterNummern[i];
            if (ParameterTypen[i] == 0) continue;
            alignas(double) unsigned char puffer[8] = {};
            sum +=
                iGetParamMin(puffer, nr, 0) + iGetParamMax(puffer, nr, 0) + iGetParamDefault(puffer, nr, 0);
            double faktor = 1.0;
            int nachkomma = 0;
            sum += iGetParamFaktor(&faktor, nr) + faktor;
            sum += iGetParamNachkomma(&nachkomma, nr) + nachkomma;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(NumbersWalk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
