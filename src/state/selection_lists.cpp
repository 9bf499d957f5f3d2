/*
 * Turns a position in a parameter's selection list into the text to show and the value to store.
 * The count function gives the length of the list, Waehlen applies the rules of the parameter to
 * one position, and vGetParamAuswahl renders the result; an empty text marks a position that is
 * not offered, though its value is still delivered. Many rules read the current values of other
 * parameters and the capability flags, so a list has to be read again after those change.
 * iReglermodusText goes the opposite way for parameter 41, from the stored mode to its list
 * position, and must stay in step with Waehlen.
 */
#include "state/selection_lists.h"

#include <string>

#include "state/device_ident.h"
#include "state/list_texts.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/text_buffer.h"

namespace {

// Whether a signal type (row, 0-7) may be chosen for a command input in an operating mode
// (column, the value of parameter 121, 0-4).
constexpr bool SignalTypFreigabe[8][5] = {
    {true, true, false, true, true}, {false, false, true, false, false}, {true, true, false, true, true},
    {true, true, false, true, true}, {true, true, false, true, true},    {true, true, false, true, true},
    {true, true, false, true, true}, {false, false, false, false, false}};

// The text of a list position that names no input.
std::string NichtBenutzt() {
    constexpr const char* kText[] = {"nicht benutzt", "not used", "pas utilisé"};
    // The table has three entries, so Sprache() has to give 0 to 2.
    return kText[Sprache()];
}

int P(int nr) {
    return iGetParamInt(nr, 0);
}
int Modus() {
    return P(41);
}
// Controller mode -3 or -4 on a device with that efficiency variant.
bool Modus34() {
    return GET_MODUS_MINUS3() || GET_MODUS_MINUS4();
}
bool F50Ventil() {
    // Parameter 252 counts only on devices with capability 50; without it the parameter is not
    // even read.
    return GET_FEATURE_50() && GET_PARAMETER_252() == 1;
}
// The operating mode indexes a fixed table: a value outside it allows no signal type.
bool Freigegeben(int signaltyp) {
    const int betriebsart = GET_PARAMETER_121();
    // Both indexes are checked before the table is read. In operating mode 2 only signal type 1
    // passes, and type 7 passes in no mode.
    if (signaltyp < 0 || signaltyp > 7 || betriebsart < 0 || betriebsart > 4) return false;
    return SignalTypFreigabe[signaltyp][betriebsart];
}
bool Zugeordnet(int signaltyp, int eingang) {
    return GET_ZUORDNUNG_ZEICHEN(signaltyp, eingang) == '1';
}

// One list position: its text (a list text of some parameter and position, or a text of its own),
// whether it is offered, and its stored value.
struct Wahl {
    Wahl(int nr, int q, int w) : textNr(nr), textQ(q), wert(w) {}
    // May differ from the parameter whose list is shown: position 5 of parameter 122 borrows the
    // first text of 123.
    int textNr;
    int textQ;
    // The value to store, which need not equal the position: position 10 of parameter 41 stores
    // -3.
    int wert;
    bool angeboten = true;
    bool eigenerText = false;
    std::string text;
};

Wahl Standard(int nr, int q) {
    return Wahl(nr, q, q);
}
Wahl Verborgen(int nr, int q, int wert) {
    Wahl w{nr, q, wert};
    // Only the text is suppressed; the value still reaches the caller of vGetParamAuswahl.
    w.angeboten = false;
    return w;
}
Wahl Text(int q, int wert, std::string text) {
    // Parameter number 0 is a placeholder, since eigenerText keeps vGetParamAuswahl from looking
    // up a list text.
    Wahl w{0, q, wert};
    w.eigenerText = true;
    w.text = std::move(text);
    return w;
}
Wahl Angeboten(int nr, int q, bool angeboten) {
    return angeboten ? Standard(nr, q) : Verborgen(nr, q, q);
}
// Every position shows the text of the parameter's current value and stores that value.
Wahl AktuellerWert(int nr) {
    // Choosing such an entry leaves the parameter as it is: with a stored 3, position 0 shows text
    // 3 and gives back 3.
    const int wert = P(nr);
    return Wahl(nr, wert, wert);
}

// Command inputs A (131, group 0) and B (135, group 1).
Wahl Sollwertsignal(int nr, int gruppe, int q) {
    if (Modus34()) return AktuellerWert(nr);
    // Type 7 depends on mode -10 alone and is decided before the range check, which would hide it.
    if (q == 7) return Angeboten(nr, q, Modus() == -10);
    if (q < 0 || q > 3) return Verborgen(nr, q, q);
    const int eingaenge = GET_ANZAHL_EINGAENGE(0);
    for (int i = 0; i < eingaenge; ++i) {
        // The first input that passes the check decides, because each path after this line
        // returns. When no input passes, the type is hidden below the loop.
        if (!ZUORDNUNG_PRUEFEN(gruppe, q, i)) continue;
        // With controller type 0 or in mode -9 the operating mode decides through the table;
        // otherwise only type 1 has a condition, the ident's M.
        if (GET_REGLERART() == 0 || Modus() == -9) return Angeboten(nr, q, Freigegeben(q));
        if (q == 1) return Angeboten(nr, q, KENNUNG_HAT_M());
        return Standard(nr, q);
    }
    return Verborgen(nr, q, q);
}

// Feedback input (139, group 2).
Wahl Istwertsignal(int q) {
    if (Modus34()) return AktuellerWert(139);
    // Feedback inputs are numbered after the first GET_ANZAHL_EINGAENGE(2) inputs. If that count
    // is 2 and GET_ANZAHL_EINGAENGE(1) is 4, the loop tests inputs 2 to 5.
    const int erste = GET_ANZAHL_EINGAENGE(2);
    const int ende = GET_ANZAHL_EINGAENGE(1) + GET_ANZAHL_EINGAENGE(2);
    for (int i = erste; i < ende; ++i) {
        if (!ZUORDNUNG_PRUEFEN(2, q, i)) continue;
        if (GET_REGLERART() == 0) return Angeboten(139, q, Freigegeben(q));
        if (q == 1) return Angeboten(139, q, KENNUNG_HAT_M());
        return Standard(139, q);
    }
    return Verborgen(139, q, q);
}

std::string Zahl(int n) {
    return std::to_string(n);
}

// Expects q from 0 to below the count of iGetParamAuswahlAnzahl; vGetParamAuswahl checks this
// before the call, and the text table of parameter 209 relies on it.
Wahl Waehlen(int nr, int idx, int q) {
    switch (nr) {
        case 41:
            // Positions 0 to 9 store themselves, 10 to 14 store the negative modes -3, -4, -5, -9
            // and -10. The same pairs stand in iReglermodusText, so a new mode has to be added in
            // both places and in the count.
            switch (q) {
                case 10:
                    return GET_WIRKUNGSGRAD_1() ? Wahl{41, q, -3} : Verborgen(41, q, q);
                case 11:
                    return GET_WIRKUNGSGRAD_2() ? Wahl{41, q, -4} : Verborgen(41, q, q);
                case 12:
                    return GET_SOLLWERTVORGABE() || GET_PARAMETERSATZ_2() ? Wahl{41, q, -5}
                                                                          : Verborgen(41, q, q);
                case 13:
                    return GET_PARAMETERSATZ_2() ? Wahl{41, q, -9} : Verborgen(41, q, q);
                case 14:
                    return GET_PARAMETERSATZ_2() ? Wahl{41, q, -10} : Verborgen(41, q, q);
                default:
                    return Standard(41, q);
            }
        case 121: {
            // With fewer than two solenoids and no such valve only position 0 remains. The valve
            // allows 1, 2 and 4, and two solenoids allow the same three plus 3 when ident bit 2 is
            // set.
            if (GET_ANZAHL_MAGNETE() < 2 && !F50Ventil()) return Angeboten(121, q, q == 0);
            if (F50Ventil()) return Angeboten(121, q, q != 0 && q != 3);
            if (q == 0) return Verborgen(121, q, q);
            return Angeboten(121, q, q != 3 || GET_FEATURE_IDENT_BIT2());
        }
        case 122:
            if (Modus34()) return Angeboten(122, q, q == 0);
            return q == 5 ? Wahl{123, 0, q} : Standard(122, q);
        case 124:
            return q == 1 ? Wahl{125, 0, q} : Standard(124, q);
        case 126:
            return q == 2 ? Wahl{127, 0, q} : Standard(126, q);
        case 10153:
            return q == 5 ? Wahl{10154, 0, q} : Standard(10153, q);
        case 131:
            return Sollwertsignal(131, 0, q);
        case 135:
            return Sollwertsignal(135, 1, q);
        case 132:
        case 136: {
            if (Modus34()) return AktuellerWert(nr);
            // While input A has signal type 7, no input belongs to it, so each position shows the
            // "not used" text instead of an input.
            if (nr == 132 && P(131) == 7) return Text(q, q, NichtBenutzt());
            const int typ = GET_ANALOGAUSGANG_PARAM(nr == 132 ? 0 : 1);
            return Angeboten(nr, q, Zugeordnet(typ, q));
        }
        case 139:
            return Istwertsignal(q);
        case 140: {
            if (Modus34()) return AktuellerWert(140);
            // The list starts at 0 but the inputs start after GET_ANZAHL_EINGAENGE(2), as in
            // Istwertsignal. With a count of 2, position 0 shows, checks and stores input 2, and
            // position 1 input 3.
            const int verschoben = q + GET_ANZAHL_EINGAENGE(2);
            Wahl w{140, verschoben, verschoben};
            w.angeboten = Zugeordnet(P(139), verschoben);
            return w;
        }
        case 142:
        case 143:
            if (Modus34()) return AktuellerWert(nr);
            return Verborgen(nr, q, q);
        case 171:
            // Positions 3 and 4 store each other's number while keeping their own text. To find
            // the entry for a stored value, compare the delivered values, not the positions.
            if (q == 3) return Wahl{171, 3, 4};
            if (q == 4) return Wahl{171, 4, 3};
            return Standard(171, q);
        case 201: {
            // Card type 0 offers only 1 and 3. Other card types offer the modes listed below, with
            // the negative ones at other positions than in parameter 41: -5 is position 10 here
            // and 12 there.
            if (GET_KARTENTYP() == 0) return q == 1 || q == 3 ? Text(q, q, Zahl(q)) : Verborgen(201, q, q);
            switch (q) {
                case 3:
                case 4:
                case 6:
                case 7:
                case 9:
                    return Text(q, q, Zahl(q));
                case 10:
                    return Text(q, -5, "-5");
                case 11:
                    return Text(q, -9, "-9");
                case 12:
                    return Text(q, -10, "-10");
                default:
                    return Verborgen(201, q, q);
            }
        }
        case 202:
        case 204:
        case 205:
        case 208:
            return Text(q, q, Zahl(q));
        case 203:
            return q == 0 || q == 3 ? Text(q, q, Zahl(q)) : Verborgen(203, q, q);
        case 206:
        case 207:
            return q == 0 || q == 2 ? Text(q, q, Zahl(q)) : Verborgen(nr, q, q);
        case 209: {
            constexpr const char* kTexte[] = {"-1", "2", "67"};
            // Text and stored value differ: position 2 shows 67 but stores 2.
            return Text(q, q, kTexte[q]);
        }
        case 210:
            // Shown and stored one higher than the position: position 0 is 1 and position 1 is 2.
            return Text(q, q + 1, Zahl(q + 1));
        case 1211:
            // Counts downwards: positions 0 to 2 give 0, -1 and -2.
            return Text(q, -q, Zahl(-q));
        case 251:
            return Angeboten(251, q, !F50Ventil() || q == 0);
        case 252:
            return Angeboten(252, q, GET_FEATURE_50() != 0);
        case 601:
            // Hidden entries of this list and of 1198 deliver 0, not their own position.
            if (q == 18) return Verborgen(601, q, 0);
            if (GET_ANZAHL_MAGNETE() < 2 && (q == 3 || q == 4 || q == 9 || q == 10 || q == 14))
                return Verborgen(601, q, 0);
            return Standard(601, q);
        case 1198:
            if (GET_REGLERART() == 0 && (q == 2 || q == 3 || q == 5 || q == 6)) return Verborgen(1198, q, 0);
            if (Modus() == -9 && (q == 2 || q == 3)) return Verborgen(1198, q, 0);
            return Standard(1198, q);
        case 10131:
            // Follows the rule of Sollwertsignal for type 7, but types 0 to 3 are offered without
            // a check of inputs or operating mode; 4 to 6 stay hidden.
            if (q == 7) return Angeboten(10131, q, Modus() == -10);
            return Angeboten(10131, q, q >= 0 && q <= 3);
        case 10132:
            if (P(10131) == 7) return Text(q, q, NichtBenutzt());
            return Angeboten(10132, q, Zugeordnet(P(10131), q));
        case 10140:
            // The position is used as the input number directly, without the shift that parameter
            // 140 applies.
            return Angeboten(10140, q, Zugeordnet(P(10139), q));
        case 10147:
            return Angeboten(10147, q, Zugeordnet(P(10146), q));
        default:
            (void)idx;
            return Standard(nr, q);
    }
}

}  // namespace

int iGetParamAuswahlAnzahl(int nr, int idx) {
    // Counts positions, including those that Waehlen hides, so a caller has to skip entries with
    // an empty text. Changing a count here decides which cases of Waehlen can be reached.
    switch (nr) {
        case 41:
            return 15;
        case 42:
        case 43:
        case 44:
        case 45:
        case 46:
        case 47:
        case 48:
        case 133:
        case 134:
        case 136:
        case 137:
        case 138:
        case 141:
        case 144:
        case 202:
        case 204:
        case 205:
        case 208:
        case 210:
        case 222:
        case 252:
        case 352:
        case 1086:
        case 1087:
        case 10133:
        case 10138:
        case 10141:
        case 10148:
            return 2;
        case 53:
            return 10;
        case 61:
        case 151:
        case 206:
        case 207:
        case 209:
        case 1211:
            return 3;
        case 105:
            return GET_FEATURE_49() ? 3 : 2;
        case 108:
            return 2;
        case 121:
            return GET_VL6_FAMILIE() ? 5 : 4;
        case 122:
            return Modus34() ? 5 : 6;
        case 124:
            return 1;
        case 126:
            return GET_MODUS_MINUS3() ? 2 : 1;
        case 131:
            // Eight entries make position 7 reachable, the type that Sollwertsignal offers in mode
            // -10.
            if (GET_PARAMETERSATZ_2()) return 8;
            return Modus34() ? 1 : 4;
        case 132:
            if (Modus34()) return 1;
            return GET_VL6_FAMILIE() && GET_FEATURE_45() ? 8 : 2;
        case 135:
        case 203:
        case 10132:
        case 10139:
        case 10140:
        case 10146:
        case 10147:
            return 4;
        case 139:
            return Modus34() ? 1 : 8;
        case 140:
            if (Modus34() || !GET_VL6_FAMILIE()) return 1;
            return GET_FEATURE_45() ? 8 : 2;
        case 142:
        case 143:
            return 1;
        case 171: {
            const bool familie2 = GET_VL6_FAMILIE() != 0;
            if (familie2 && idx == 1 && Modus910()) return 10;
            // The card type that gets the longer list is 0 in family two and 1 otherwise. With
            // capability 53, index 0 and card type 1, family one gives 6 entries and family two
            // gives 4.
            const int verstaerker = familie2 ? 0 : 1;
            if (idx == 0 && GET_KARTENTYP() == verstaerker) return GET_FEATURE_53() ? 6 : 4;
            return GET_FEATURE_53() ? 4 : 3;
        }
        case 201:
            return 13;
        case 221:
            return GET_ANZAHL_MAGNETE();
        case 251:
            return GET_ANZAHL_MAGNETE() < 2 ? 2 : 4;
        case 601:
            return 23;
        case 1198:
            return Modus910() ? 7 : 4;
        case 10131:
            return 8;
        case 10153:
            return 6;
        default:
            // Marks a parameter without an entry here; vGetParamAuswahl then takes any position as
            // a plain list text.
            return -1;
    }
}

void vGetParamAuswahl(char* text, std::size_t size, int* value, int nr, int idx, int bKlammer, int q) {
    const int anzahl = iGetParamAuswahlAnzahl(nr, idx);
    // A position outside the count skips all rules: it shows the parameter's own list text and
    // delivers the position itself as value.
    const Wahl w = q >= 0 && q < anzahl ? Waehlen(nr, idx, q) : Standard(nr, q);
    // Set before the text buffer is checked, so a caller can pass a null text to get the value
    // alone.
    if (value) *value = w.wert;
    if (!text || size == 0) return;
    std::string aus;
    if (w.angeboten) {
        if (w.eigenerText) {
            // Own texts get their brackets here; list texts get them from iGetParamEinheit through
            // bKlammer.
            aus = bKlammer == 1 ? "[" + w.text + "]" : w.text;
        } else {
            // An empty list text is not offered: it stays empty in the bracketed form as well.
            char roh[PARAM_EINHEIT_GROESSE];
            iGetParamEinheit(roh, sizeof roh, w.textNr, idx, 0, w.textQ);
            if (roh[0] != '\0') {
                iGetParamEinheit(roh, sizeof roh, w.textNr, idx, bKlammer, w.textQ);
                aus = roh;
            }
        }
    }
    // Also runs for positions not offered, where aus is empty, so no earlier text stays in the
    // caller's buffer.
    TextKopierenBegrenzt(text, size, aus.c_str());
}

void vGetParamAuswahl(char* text, int* value, int nr, int idx, int bKlammer, int q) {
    // The buffer must hold at least PARAM_EINHEIT_GROESSE bytes, since its real size is not known
    // here.
    vGetParamAuswahl(text, PARAM_EINHEIT_GROESSE, value, nr, idx, bKlammer, q);
}

void iReglermodusText(char* text, std::size_t size, int idx) {
    if (!text || size == 0) return;
    // -1 stands for a mode without a list text, which ends in an empty string.
    int position = -1;
    switch (const int modus = P(41)) {
        case 3:
        case 4:
        case 6:
        case 7:
        case 9:
            // Modes 3, 4, 6, 7 and 9 are their own positions; the negative modes need the mapping
            // below, such as -9 to position 13.
            position = modus;
            break;
        case -3:
            position = 10;
            break;
        case -4:
            position = 11;
            break;
        case -5:
            position = 12;
            break;
        case -9:
            position = 13;
            break;
        case -10:
            position = 14;
            break;
        default:
            break;
    }
    if (position < 0) {
        text[0] = '\0';
        return;
    }
    iGetParamEinheit(text, size, 41, idx, 0, position);
}

void iReglermodusText(char* text, int idx) {
    // Like the short form of vGetParamAuswahl, this requires a buffer of PARAM_EINHEIT_GROESSE
    // bytes.
    iReglermodusText(text, PARAM_EINHEIT_GROESSE, idx);
}
