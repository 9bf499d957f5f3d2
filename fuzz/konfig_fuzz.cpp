// libFuzzer target of the configuration file's reader: any bytes give at most six lines of values,
// an ident of at most 19 characters, and no read outside the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/konfig_reader.h"
#include "platform/util/charset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KonfigWerte werte;
    const bool gelesen = KonfigZerlegen(std::string_view(reinterpret_cast<const char*>(data), size), werte);
    if (!gelesen) return 0;
    if (Utf8Length(werte.kennung) > 19) std::abort();
    for (std::int64_t v : {werte.sprache, werte.comport, werte.regler, werte.usb, werte.familie}) {
        // Saturated well inside 64 bits: 19 digits at most, growth stops past 2^40.
        if (v > (std::int64_t{1} << 44) || v < -(std::int64_t{1} << 44)) std::abort();
    }
    // The byte-by-byte reader agrees with itself when fed the same bytes again.
    KonfigWerte nochmal;
    KonfigZerlegen(std::string_view(reinterpret_cast<const char*>(data), size), nochmal);
    if (nochmal.kennung != werte.kennung || nochmal.comport != werte.comport) std::abort();
    return 0;
}
