/*
 * Finds the unit or list text shown for a parameter and writes it, bracketed on request, into the
 * caller's buffer. A table sorted by parameter number maps ranges to rules; Suchen evaluates the
 * rule against the current parameter values and device state and returns a text with its form, and
 * iGetParamEinheit applies brackets according to that form. Nothing is cached here, so a change of
 * mode, kind or parameter set shows in the next call. The unit of a recording channel goes through
 * the signal lookup and comes back into iGetParamEinheit for the process-value parameter, one
 * level deeper.
 */
#include "state/units.h"

#include <string>

#include "state/device_ident.h"
#include "state/list_texts.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/range_table.h"
#include "state/text_buffer.h"
#include "state/unit_links.h"

namespace {

// How a text is written in the bracketed form.
enum class Form {
    // The one form that reacts to the bracket flag. An empty text is bracketed too and becomes
    // "[]".
    kText,   // unit, list text or composed text: "[" text "]" when bracketed
    kBlank,  // " " in both forms
    kNa,     // "n.a." in both forms
    // On/off signals of the two digital words have no unit; with this form the bracketed lookup
    // yields nothing where kText would yield "[]".
    kLeer,   // the empty text in both forms (1010, 1011)
    // Needed for a channel's unit, which the nested lookup has already bracketed: kText would turn
    // "[V]" into "[[V]]".
    kFertig  // written as it is in both forms (values, texts already in brackets)
};

// The default form lets a rule return the bare text alone; a rule with a special form has to name
// it.
struct Einheit {
    std::string text;
    Form form = Form::kText;
};

// A rule names how a text is found, not the text itself: kU, for one, gives different units as the
// mode changes. A new rule needs a case in Suchen, otherwise its parameters answer "n.a.".
enum class Regel {
    kV,
    kProzent,
    kMa,
    kS,
    kMs,
    kHz,
    kInc,
    kGrad,
    kMaProGrad,
    kEigeneEinheit,
    kBlank,
    kLeer,
    kNa,
    kU,
    kUProS,
    kUProS2,
    kVolumenOderK,
    kK,
    kKProS,
    kKProInc,
    kSatz2,
    kSatz2ProS,
    kVolumen,
    kDrehzahl,
    kDrehzahlModus0,
    kHardware0,
    kHardware2,
    kHardware3,
    kSollwertA,       // 1, 1002
    kSollwertB,       // 3, 1004
    kStromeingang0,   // 10134, 10135
    kStromeingang1,   // 10142, 10143
    kStromeingang2,   // 10149, 10150
    kSignaltyp3,      // 11031
    kSignaltyp4,      // 11033
    kSignaltyp5,      // 11035
    kEigenerText,     // 641-648
    kWert,            // 583, 584, 586
    kSkalierungA,     // 191
    kSkalierungB,     // 192
    kKanalName,       // 303
    kKanalEinheit,    // 304, 305
    kMs306,           // 306
    kTriggerKanal,    // 307
    kTriggerEinheit,  // 308
    kFlanke,          // 309
    kVorgabe,         // 505, 506
    kIstwert1003,     // 1003
    kAnalogausgang,   // 1026, 1199, 1200
    kListe            // list texts
};

// Both ends belong to the range, so a single number has equal ends.
struct Bereich {
    int von;
    int bis;
    Regel regel;
};

// Rows are kept in ascending order without overlap. Number 12 falls into 11-14 and gives "mA"; 5
// lies in a gap and gives "n.a.", the same answer as an explicit kNa row.
constexpr Bereich kEinheiten[] = {{1, 1, Regel::kSollwertA},
                                  {2, 2, Regel::kProzent},
                                  {3, 3, Regel::kSollwertB},
                                  {4, 4, Regel::kProzent},
                                  {6, 6, Regel::kProzent},
                                  {11, 14, Regel::kMa},
                                  {19, 19, Regel::kMa},
                                  {21, 21, Regel::kU},
                                  {22, 22, Regel::kMs},
                                  {23, 23, Regel::kU},
                                  {24, 24, Regel::kMs},
                                  {25, 25, Regel::kVolumenOderK},
                                  {26, 26, Regel::kMs},
                                  {31, 34, Regel::kS},
                                  {35, 36, Regel::kUProS},
                                  {38, 39, Regel::kUProS},
                                  {41, 48, Regel::kListe},
                                  {51, 52, Regel::kNa},
                                  {53, 53, Regel::kListe},
                                  {54, 56, Regel::kNa},
                                  {61, 61, Regel::kListe},
                                  {81, 86, Regel::kNa},
                                  {91, 94, Regel::kBlank},
                                  {95, 96, Regel::kS},
                                  {97, 98, Regel::kU},
                                  {99, 100, Regel::kS},
                                  {101, 102, Regel::kBlank},
                                  {103, 104, Regel::kU},
                                  {105, 105, Regel::kListe},
                                  {106, 107, Regel::kS},
                                  {108, 108, Regel::kListe},
                                  {111, 111, Regel::kHz},
                                  {112, 112, Regel::kMa},
                                  {121, 122, Regel::kListe},
                                  {123, 123, Regel::kEigeneEinheit},
                                  {124, 124, Regel::kListe},
                                  {125, 125, Regel::kEigeneEinheit},
                                  {126, 126, Regel::kListe},
                                  {127, 127, Regel::kEigeneEinheit},
                                  {131, 144, Regel::kListe},
                                  {151, 151, Regel::kListe},
                                  {171, 171, Regel::kListe},
                                  {181, 184, Regel::kNa},
                                  {185, 185, Regel::kK},
                                  {186, 186, Regel::kUProS},
                                  {187, 188, Regel::kUProS2},
                                  {189, 189, Regel::kS},
                                  {190, 190, Regel::kNa},
                                  {191, 191, Regel::kSkalierungA},
                                  {192, 192, Regel::kSkalierungB},
                                  {193, 194, Regel::kHardware2},
                                  {195, 196, Regel::kK},
                                  {197, 198, Regel::kHardware0},
                                  {199, 200, Regel::kVolumenOderK},
                                  {201, 210, Regel::kNa},
                                  {211, 211, Regel::kInc},
                                  {221, 222, Regel::kListe},
                                  {223, 224, Regel::kProzent},
                                  {251, 252, Regel::kListe},
                                  {301, 302, Regel::kBlank},
                                  {303, 303, Regel::kKanalName},
                                  {304, 305, Regel::kKanalEinheit},
                                  {306, 306, Regel::kMs306},
                                  {307, 307, Regel::kTriggerKanal},
                                  {308, 308, Regel::kTriggerEinheit},
                                  {309, 309, Regel::kFlanke},
                                  {321, 321, Regel::kNa},
                                  {322, 322, Regel::kMaProGrad},
                                  {323, 326, Regel::kGrad},
                                  {327, 332, Regel::kBlank},
                                  {351, 351, Regel::kBlank},
                                  {352, 352, Regel::kListe},
                                  {353, 353, Regel::kBlank},
                                  {354, 354, Regel::kS},
                                  {355, 356, Regel::kInc},
                                  {357, 357, Regel::kS},
                                  {358, 358, Regel::kBlank},
                                  {359, 366, Regel::kInc},
                                  {501, 504, Regel::kNa},
                                  {505, 506, Regel::kVorgabe},
                                  {507, 507, Regel::kUProS},
                                  {508, 508, Regel::kS},
                                  {509, 510, Regel::kNa},
                                  {511, 512, Regel::kSatz2},
                                  {513, 513, Regel::kSatz2ProS},
                                  {514, 515, Regel::kNa},
                                  {520, 536, Regel::kNa},
                                  {538, 547, Regel::kNa},
                                  {561, 563, Regel::kNa},
                                  {581, 582, Regel::kNa},
                                  {583, 584, Regel::kWert},
                                  {585, 585, Regel::kNa},
                                  {586, 586, Regel::kWert},
                                  {601, 601, Regel::kListe},
                                  {641, 648, Regel::kEigenerText},
                                  {701, 701, Regel::kNa},
                                  {801, 801, Regel::kMa},
                                  {901, 902, Regel::kNa},
                                  {911, 914, Regel::kNa},
                                  {1001, 1001, Regel::kV},
                                  {1002, 1002, Regel::kSollwertA},
                                  {1003, 1003, Regel::kIstwert1003},
                                  {1004, 1004, Regel::kSollwertB},
                                  {1005, 1005, Regel::kProzent},
                                  {1006, 1009, Regel::kMa},
                                  {1010, 1011, Regel::kLeer},
                                  {1012, 1014, Regel::kNa},
                                  {1015, 1016, Regel::kInc},
                                  {1017, 1017, Regel::kVolumenOderK},
                                  {1018, 1019, Regel::kNa},
                                  {1020, 1020, Regel::kHardware2},
                                  {1021, 1021, Regel::kK},
                                  {1022, 1022, Regel::kNa},
                                  {1023, 1023, Regel::kGrad},
                                  {1024, 1025, Regel::kInc},
                                  {1026, 1026, Regel::kAnalogausgang},
                                  {1027, 1027, Regel::kV},
                                  {1028, 1028, Regel::kHardware3},
                                  {1029, 1029, Regel::kDrehzahl},
                                  {1030, 1030, Regel::kVolumen},
                                  {1031, 1034, Regel::kDrehzahlModus0},
                                  {1035, 1036, Regel::kK},
                                  {1085, 1085, Regel::kSatz2},
                                  {1086, 1087, Regel::kListe},
                                  {1181, 1187, Regel::kProzent},
                                  {1191, 1191, Regel::kK},
                                  {1192, 1192, Regel::kKProInc},
                                  {1193, 1193, Regel::kK},
                                  {1194, 1194, Regel::kBlank},
                                  {1195, 1195, Regel::kKProS},
                                  {1196, 1197, Regel::kV},
                                  {1198, 1198, Regel::kListe},
                                  {1199, 1200, Regel::kAnalogausgang},
                                  {1201, 1202, Regel::kHardware3},
                                  {1203, 1204, Regel::kDrehzahl},
                                  {1211, 1211, Regel::kNa},
                                  {1521, 1529, Regel::kNa},
                                  {10001, 10006, Regel::kProzent},
                                  {10131, 10133, Regel::kListe},
                                  {10134, 10135, Regel::kStromeingang0},
                                  {10136, 10137, Regel::kSatz2},
                                  {10138, 10141, Regel::kListe},
                                  {10142, 10143, Regel::kStromeingang1},
                                  {10144, 10145, Regel::kSatz2},
                                  {10146, 10148, Regel::kListe},
                                  {10149, 10150, Regel::kStromeingang2},
                                  {10151, 10152, Regel::kSatz2},
                                  {10153, 10153, Regel::kListe},
                                  {10154, 10154, Regel::kEigeneEinheit},
                                  {11031, 11031, Regel::kSignaltyp3},
                                  {11032, 11032, Regel::kSatz2},
                                  {11033, 11033, Regel::kSignaltyp4},
                                  {11034, 11034, Regel::kSatz2},
                                  {11035, 11035, Regel::kSignaltyp5},
                                  {11036, 11038, Regel::kSatz2},
                                  {11039, 11039, Regel::kProzent},
                                  {11040, 11042, Regel::kNa},
                                  {11043, 11044, Regel::kProzent},
                                  {20001, 20001, Regel::kNa}};
// The check runs at compile time, so a row inserted in the wrong place stops the build instead of
// misdirecting the lookup.
static_assert(BereicheSortiert(kEinheiten));

int P(int nr) {
    return iGetParamInt(nr, 0);
}

// Controller mode -9. It matters only where a percentage may replace the controlled unit.
bool ModusPq() {
    return P(41) == -9;
}

// The kind unit K: the unit of the controlled quantity by setpoint kind and parameter 122.
std::string K() {
    // Does not itself test mode -3 or the active parameter set; U() puts those two cases in front
    // of it.
    return RegelgroessenEinheit(GET_SOLLWERTART(), P(122));
}

// The controlled unit U: volume in mode -3, the second set's unit while it is active, else K.
std::string U() {
    // Mode -3 wins over the second set: with both in force, the volume unit chosen by parameter
    // 126 is returned and 10153 is not read.
    if (GET_MODUS_MINUS3()) return VolumenEinheit(P(126));
    if (iGetParamSatz() == 1) return Satz2Einheit(P(10153));
    return K();
}

std::string Satz2() {
    // Reads the choice in 10153 whichever set is active, since these parameters keep the second
    // set's unit even while the first is in use.
    return Satz2Einheit(P(10153));
}

// "%" for an open-loop command or the pQ mode, else K.
std::string ProzentOderK() {
    return ModusPq() || GET_REGLERART() == 0 ? "%" : K();
}

std::string Skalierung(int signaltypParameter, int variante) {
    const int typ = P(signaltypParameter);
    // Spaces surround the slash only when feature 46 equals the variant and the signal type is 0,
    // the same test that gives "%PW" in kSollwertA and kSollwertB. Parameter 191 passes 131 and
    // variant 1, parameter 192 passes 135 and variant 2.
    const char* trenner = GET_FEATURE_46() == variante && typ == 0 ? " / " : "/";
    return std::string("%") + trenner + SignaltypEinheit(typ);
}

// The bracketed unit of the signal recorded on `kanal`; "n.a." for a channel outside 0-5 and for a
// signal the device does not offer.
Einheit KanalEinheit(int kanal) {
    // The channel number comes from parameter 302 or 307 and is checked before it is used as an
    // element index of 303.
    if (kanal < 0 || kanal > 5) return {"n.a.", Form::kNa};
    // With signal 0 on the channel this gives parameter 1002 and, through SignalEinheit, its
    // bracketed unit. The signal parameters lie outside the rows that call this function, so the
    // nested lookup ends after one step.
    const int nr = SignalParameter(iGetParamInt(303, kanal));
    if (nr == -1) return {"n.a.", Form::kNa};
    return {SignalEinheit(nr), Form::kFertig};
}

// Only list texts depend on idx and q; other rules ignore them and read what they need from
// parameters and device state.
Einheit Suchen(int nr, int idx, int q) {
    const Bereich* b = BereichSuchen(kEinheiten, nr);
    if (!b) return {"n.a.", Form::kNa};
    switch (b->regel) {
        case Regel::kV:
            return {"V"};
        case Regel::kProzent:
            return {"%"};
        case Regel::kMa:
            return {"mA"};
        case Regel::kS:
            return {"s"};
        case Regel::kMs:
            return {"ms"};
        case Regel::kHz:
            return {"Hz"};
        case Regel::kInc:
            return {"Inc"};
        case Regel::kGrad:
            return {"°C"};
        case Regel::kMaProGrad:
            return {"mA/°C"};
        case Regel::kEigeneEinheit:
            return {EigeneEinheitText()};
        case Regel::kBlank:
            return {" ", Form::kBlank};
        case Regel::kLeer:
            return {"", Form::kLeer};
        case Regel::kNa:
            return {"n.a.", Form::kNa};
        case Regel::kU:
            return {U()};
        case Regel::kUProS:
            return {U() + "/s"};
        case Regel::kUProS2:
            return {U() + "/s2"};
        case Regel::kVolumenOderK:
            // Differs from kU in that the second parameter set has no influence: while that set is
            // active outside mode -3, parameter 21 takes its unit and parameter 25 keeps K().
            return {GET_MODUS_MINUS3() ? VolumenEinheit(P(126)) : K()};
        case Regel::kK:
            return {K()};
        case Regel::kKProS:
            return {K() + "/s"};
        case Regel::kKProInc:
            return {K() + "/Inc"};
        case Regel::kSatz2:
            return {Satz2()};
        case Regel::kSatz2ProS:
            return {Satz2() + "/s"};
        case Regel::kVolumen:
            return {VolumenEinheit(P(126))};
        case Regel::kDrehzahl:
            // The mode is passed on here, whereas kDrehzahlModus0 passes 0 and so gives 1031-1034
            // a unit that does not change with mode -3.
            return {DrehzahlEinheit(GET_MODUS_MINUS3(), P(124))};
        case Regel::kDrehzahlModus0:
            return {DrehzahlEinheit(0, P(124))};
        case Regel::kHardware0:
            return {HardwareEinheit(GET_ZUORDNUNG_WERT(0))};
        case Regel::kHardware2:
            return {HardwareEinheit(GET_ZUORDNUNG_WERT(2))};
        case Regel::kHardware3:
            return {HardwareEinheit(GET_ZUORDNUNG_WERT(3))};
        case Regel::kSollwertA:
            // The feature value selects which of the two setpoint rules reads "%PW": 1 with signal
            // type 0 in parameter 131 for this rule, 2 with 0 in 135 for the next. Since one value
            // cannot be both, at most one of them takes it.
            if (GET_FEATURE_46() == 1 && P(131) == 0) return {"%PW"};
            return {HardwareEinheit(GET_ZUORDNUNG_WERT(0))};
        case Regel::kSollwertB:
            if (GET_FEATURE_46() == 2 && P(135) == 0) return {"%PW"};
            return {HardwareEinheit(GET_ZUORDNUNG_WERT(1))};
        case Regel::kStromeingang0:
            return {GET_EINGANG_AKTIV(0) ? "mA" : "V"};
        case Regel::kStromeingang1:
            return {GET_EINGANG_AKTIV(1) ? "mA" : "V"};
        case Regel::kStromeingang2:
            return {GET_EINGANG_AKTIV(2) ? "mA" : "V"};
        case Regel::kSignaltyp3:
        case Regel::kSignaltyp4:
        case Regel::kSignaltyp5: {
            // Three rules share the body, so the input number is recovered from the rule:
            // kSignaltyp4 asks for input 4. Types other than 1 and 2 fall to "V".
            const int eingang = b->regel == Regel::kSignaltyp3 ? 3 : b->regel == Regel::kSignaltyp4 ? 4 : 5;
            const int art = GET_SIGNALTYP(eingang);
            return {art == 1 ? "mA" : art == 2 ? "Inc" : "V"};
        }
        case Regel::kEigenerText: {
            char text[PARAM_TEXT_MAX_BYTES] = "";
            iGetParamText(nr, 0, text, sizeof text);
            return {text};
        }
        case Regel::kWert:
            // The text is the parameter's own value in decimal, without brackets in either form:
            // 12 gives "12".
            return {std::to_string(P(nr)), Form::kFertig};
        case Regel::kSkalierungA:
            return {Skalierung(131, 1)};
        case Regel::kSkalierungB:
            return {Skalierung(135, 2)};
        case Regel::kKanalName:
            return {KanalBeschriftung(P(302))};
        case Regel::kKanalEinheit:
            // Parameter 302 selects the channel whose unit applies to 304 and 305; 308 goes by the
            // channel in 307 instead.
            return KanalEinheit(P(302));
        case Regel::kMs306:
            return {"[ms]", Form::kFertig};
        case Regel::kTriggerKanal:
            // Channels are stored from 0 and shown from 1, so 0 gives "1". Widening first keeps
            // the addition from overflowing for the largest int.
            return {std::to_string(static_cast<long long>(P(307)) + 1)};
        case Regel::kTriggerEinheit:
            return KanalEinheit(P(307));
        case Regel::kFlanke: {
            constexpr const char* kNegativ[] = {"negativ", "negativ", "négative"};
            constexpr const char* kPositiv[] = {"positiv", "positiv", "positif"};
            const int flanke = P(309);
            // Sprache() indexes three entries, so it must yield 0 to 2. A stored value other than
            // 0 or 1 gives the empty text.
            if (flanke == 0) return {kNegativ[Sprache()]};
            if (flanke == 1) return {kPositiv[Sprache()]};
            return {""};
        }
        case Regel::kVorgabe:
            // Without the setpoint preset the generator values are percentages as well.
            if (GET_SOLLWERTVORGABE() && GET_REGLERART() != 0 && !ModusPq()) return {K()};
            return {"%"};
        case Regel::kIstwert1003:
            // Mode -3 is tested first, so there the volume unit applies even with controller kind
            // 0.
            if (GET_MODUS_MINUS3()) return {VolumenEinheit(P(126))};
            return {ProzentOderK()};
        case Regel::kAnalogausgang:
            if (!GET_SOLLWERTVORGABE()) return {"%"};
            switch (P(1198)) {
                case 0:
                    return {"%"};
                case 1:
                    // Unlike choices 2 and 3, this one falls back to "%" in mode -9 or with
                    // controller kind 0.
                    return {ProzentOderK()};
                case 2:
                case 3:
                    return {K()};
                case 4:
                case 5:
                case 6:
                    return {Satz2()};
                default:
                    return {""};
            }
        case Regel::kListe: {
            Einheit e;
            // ListenText fills e.text directly, and the default form lets the caller's bracket
            // flag apply. A position for which it writes nothing leaves the text empty.
            ListenText(nr, idx, q, e.text);
            return e;
        }
    }
    // Each rule returns from its case, so this is reached only by a value outside the enumeration
    // and gives the function a result on that path. Leaving out a default lets the compiler warn
    // about a rule without a case.
    return {"n.a.", Form::kNa};
}

}  // namespace

void iGetParamEinheit(char* text, std::size_t size, int nr, int idx, int bKlammer, int q) {
    if (!text || size == 0) return;
    // The text is built in local strings and copied at the end. The lookup can re-enter this
    // function for a channel's unit, and the outer call shares no buffer with the inner one.
    const Einheit e = Suchen(nr, idx, q);
    std::string aus;
    switch (e.form) {
        case Form::kText:
            // Brackets appear only for exactly 1; any other non-zero flag writes the plain text.
            aus = bKlammer == 1 ? "[" + e.text + "]" : e.text;
            break;
        case Form::kBlank:
            aus = " ";
            break;
        case Form::kNa:
            aus = "n.a.";
            break;
        case Form::kLeer:
            break;
        case Form::kFertig:
            aus = e.text;
            break;
    }
    // A long text is cut between characters and may lose its closing bracket: "[°C]" takes five
    // bytes, so a size of 5 leaves "[°C".
    TextKopierenBegrenzt(text, size, aus.c_str());
}

// Passes the full size on, so the caller's buffer must really hold PARAM_EINHEIT_GROESSE bytes.
void iGetParamEinheit(char* text, int nr, int idx, int bKlammer, int q) {
    iGetParamEinheit(text, PARAM_EINHEIT_GROESSE, nr, idx, bKlammer, q);
}
