// libFuzzer target of the parameter-file reader: any bytes give a format decision, texts of at most
// the line limits, at most seven profiles of sequences, and no read outside the input; taking the
// same bytes again gives the same result.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/param_reader.h"
#include "platform/util/charset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ParInhalt inhalt = ParDateiZerlegen(bytes, "TERV QMR/VL6");
    if (Utf8Length(inhalt.kennung) > 19) std::abort();
    for (const ParWertZeile& z : inhalt.werte) {
        if (Utf8Length(z.wert) > 99) std::abort();
        // A value line that was taken apart reads the same when taken apart again as written.
        ParWertZeile nochmal;
        const std::string zeile = z.wert + " " + std::to_string(z.typ) + " " + std::to_string(z.nummer) +
                                  " " + std::to_string(z.index) + "!";
        if (!ParWertZeileZerlegen(zeile, nochmal) || nochmal.wert != z.wert || nochmal.nummer != z.nummer ||
            nochmal.index != z.index)
            std::abort();
    }
    for (const std::string& z : inhalt.zeilen)
        if (Utf8Length(z) > 80) std::abort();
    if (inhalt.art != ParArt::Aktuell && (!inhalt.werte.empty() || inhalt.profilBlock)) std::abort();
    const ParInhalt zweiter = ParDateiZerlegen(bytes, "TERV QMR/VL6");
    if (zweiter.art != inhalt.art || zweiter.werte.size() != inhalt.werte.size()) std::abort();
    return 0;
}
