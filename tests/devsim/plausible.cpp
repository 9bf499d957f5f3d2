#include "devsim/plausible.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "app/defaults.h"
#include "app/ident.h"
#include "devsim/live_values.h"
#include "devsim/special.h"
#include "link/transfers.h"
#include "state/addressing.h"
#include "state/device_ident.h"
#include "state/factors.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/setters.h"
#include "state/window_codes.h"
#include "ui_link/limit_check.h"

namespace devsim {
namespace {

constexpr int kRecorder = 0x81;
constexpr int kSolenoid = 0xD9;
constexpr int kRecorderChannels = 6;
constexpr int kSupply = 1001;
constexpr double kSupplyVolts = 24.0;

std::vector<int> Elements(int nr, int type) {
    if (type != 3 && type != 4) return {0};
    const int size = iGetParamGroesse(type, nr);
    int n = size / static_cast<int>(type == 3 ? sizeof(int) : sizeof(double));
    if (nr == 223 || nr == 224) n = 11;  // the curves: every point of a row, also those not in use
    std::vector<int> e;
    for (int i = 0; i < n; ++i) e.push_back(i);
    return e;
}

double Real(int nr, int idx) {
    double v = 0;
    iGetParamWert(nr, idx, nullptr, nullptr, &v);
    return v;
}

// The wire text of an element, such that the program's read of it gives the element's value again
// (a few conversions read with another factor than they write: the text is scaled to match).
std::string Wire(int nr, int idx, int type) {
    char text[64] = {};
    WertZuText(text, nr, idx);
    if (type != 2 && type != 4) return text;
    const double want = Real(nr, idx);
    if (TextZuWert(text, nr, idx) == 0) {
        const double got = Real(nr, idx);
        if (got != want && got != 0 && want != 0) {
            iSetParamWert(nr, idx, nullptr, 0, want * want / got);
            WertZuText(text, nr, idx);
        }
    }
    // A device factor is the card's own number, never written by the program: it goes with as many
    // decimals as its read needs to give it back (the program's text keeps four, which turns the
    // characteristic factor 520 of a few millionths into 0 and others into a value 1 % off).
    char klasse[16] = "";
    iGetParamKlasse(klasse, nr);
    double f = 1.0;
    const int art = iGetParamFaktorGesamt(&f, nr);
    if (klasse[0] == 'f' && (art == 0 || art == 1) && f != 0 &&
        (TextZuWert(text, nr, idx) != 0 || Real(nr, idx) != want)) {
        for (int stellen = 0; stellen <= 24; ++stellen) {
            std::snprintf(text, sizeof text, "%.*f", stellen, want / f);
            if (TextZuWert(text, nr, idx) == 0 && Real(nr, idx) == want) break;
        }
    }
    iSetParamWert(nr, idx, nullptr, 0, want);
    return text;
}

// What a plausible memory depends on: family, card type, ident, firmware, card-type text and the
// positions kept per parameter set.
using Key = std::tuple<Family, int, std::string, std::string, std::string, std::vector<std::pair<int, int>>>;

struct Memories {
    std::map<std::pair<int, int>, std::string> plain;     // the card's memory, identification aside
    std::map<std::pair<int, int>, std::string> recorder;  // (channel, position)
    std::map<std::pair<int, int>, std::string> solenoid;  // (solenoid, position)
};

// Fills `card` (a fresh card of the key's configuration) with the plausible memory.
void Compute(Card& card, const Key& key) {
    const auto& [family, cardType, ident, firmware, typeText, sets] = key;
    ZustandZuruecksetzen();
    SET_VL6_FAMILIE(family == Family::Vl6 ? 1 : 0);
    SET_GERAETEKENNUNG(ident.c_str());
    iSetParamWert(542, 0, firmware.c_str(), 0, 0.0);  // capabilities follow the firmware
    KENNUNG_AUSWERTEN(typeText.c_str(), -1, 0);
    ParameterTypenFuellen();
    PARAMETER_INITIALISIEREN(0);
    // The check sets a value outside its limits to its default; where the default itself lies
    // outside (a limit that follows the ident), the value becomes the limit.
    for (int durchlauf = 0; durchlauf < 3; ++durchlauf) {
        bool korrigiert = false;
        for (int pruefung = 0; pruefung < 3 + GET_ANZAHL_MAGNETE(); ++pruefung) {
            static const char* const klassen[] = {"p", "f", "l"};
            if (pruefung >= 3) SET_MAGNET(pruefung - 3);
            const bool ok = pruefung < 3 ? iGrenzwertPruefung(klassen[pruefung], 0) == 0
                                         : iGrenzwertPruefung("p", kSolenoid) == 0;
            SET_MAGNET(0);
            if (ok) continue;
            korrigiert = true;
            for (const auto& z : GrenzwertListe) {
                if (durchlauf == 0) continue;
                const std::string& grenze = z.sMinWert.empty() ? z.sMaxWert : z.sMinWert;
                const double v = std::atof(grenze.c_str());
                if (pruefung >= 3) SET_MAGNET(pruefung - 3);
                iSetParamWert(z.iParamNummer, z.iElement, nullptr, static_cast<int>(v), v);
                SET_MAGNET(0);
            }
        }
        if (!korrigiert) break;
    }
    const int solenoids = GET_ANZAHL_MAGNETE();
    char kartentyp[4];
    KARTENTYP_TEXT(kartentyp);

    for (int i = 0; i < ANZAHL_PARAMETER && ParameterNummern[i] != 0; ++i) {
        const int nr = ParameterNummern[i];
        // Only what this card type has: where two numbers share a position, the one of another
        // card type must not take the slot of the one the program reads.
        char klasse[16] = "";
        iGetParamKlasse(klasse, nr);
        if (!std::strstr(klasse, kartentyp)) continue;
        for (int idx : Elements(nr, ParameterTypen[i])) {
            int group = 0;
            const int position = iGetParamLeseBefehl(&group, nr, idx);
            if (position < 0x20 || group == 0xB2 || (group >= 0x90 && group <= 0x94)) continue;
            if (group == code::kCyclic) {
                // The process values are the card's state, not its memory: a card at rest shows a
                // supply voltage of 24 V and 0 elsewhere.
                if (nr != kSupply) continue;
                iSetParamWert(nr, idx, nullptr, static_cast<int>(kSupplyVolts), kSupplyVolts);
                card.SetValueInSet(0, group, position, Wire(nr, idx, ParameterTypen[i]));
                continue;
            }
            if (group == kRecorder && position >= 0x22 && position <= 0x24) {
                for (int ch = 0; ch < kRecorderChannels; ++ch)
                    card.Special().work.recorder[{ch, position}] = Wire(nr, ch, ParameterTypen[i]);
                continue;
            }
            if (group == kSolenoid && position != 0x20) {
                for (int s = 0; s < solenoids; ++s) {
                    SET_MAGNET(s);
                    card.Special().work.solenoid[{s, position}] = Wire(nr, idx, ParameterTypen[i]);
                }
                SET_MAGNET(0);
                continue;
            }
            for (int set = 0; set < 2; ++set) {
                piSetParamSatz(set);
                card.SetValueInSet(set, group, position, Wire(nr, idx, ParameterTypen[i]));
            }
            piSetParamSatz(0);
        }
    }
    ZustandZuruecksetzen();
}

// The plausible memories computed so far, by the card's configuration: computing one takes a
// while, and every test starts a card.
std::mutex& CacheLock() {
    static std::mutex lock;
    return lock;
}
std::map<Key, Memories>& Cache() {
    static std::map<Key, Memories> cache;
    return cache;
}

}  // namespace

void FillPlausible(Card& card, Family family, int cardType, const std::string& ident) {
    CardConfig config = card.Config();
    config.family = family;
    config.cardType = cardType;
    if (!ident.empty()) config.ident = ident;
    Key key{family,
            cardType,
            config.ident.empty() ? DefaultIdent(family, cardType) : config.ident,
            config.firmware.empty() ? DefaultFirmware(family) : config.firmware,
            config.typeText.empty() ? DefaultTypeText(family, cardType) : config.typeText,
            config.setPositions};
    Memories memories;
    {
        std::lock_guard guard(CacheLock());
        auto it = Cache().find(key);
        if (it == Cache().end()) {
            Card scratch(config);
            Compute(scratch, key);
            Memories computed;
            for (const auto& [at, value] : scratch.Memory())
                if (at.first != 0xB2) computed.plain[at] = value;  // the identification is the card's
            computed.recorder = scratch.Special().work.recorder;
            computed.solenoid = scratch.Special().work.solenoid;
            it = Cache().emplace(key, std::move(computed)).first;
        }
        memories = it->second;
    }
    for (const auto& [at, value] : memories.plain) card.RawMemory()[at] = value;
    for (const auto& [at, value] : memories.recorder) card.Special().work.recorder[at] = value;
    for (const auto& [at, value] : memories.solenoid) card.Special().work.solenoid[at] = value;
    SetLiveWobble(card);
    ZustandZuruecksetzen();
}

void FillPlausible(Card& card) {
    FillPlausible(card, card.Config().family, card.Config().cardType, card.Config().ident);
}

}  // namespace devsim
