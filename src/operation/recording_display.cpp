/*
 * Dresses the recording panel and then keeps its strip chart, time slide and value readouts in
 * step with the shared sample buffer. Set-up fixes the geometry and channel rows, vZeitachseSetzen
 * derives the time scale, and from then on the slide and the display update both end in
 * vCursorWerte, which turns buffered chart units back into physical values. The buffer and the
 * readout factors are packed by active channel, while controls, colours and parameters go by
 * channel number, so loops over the channels carry a second counter. vCursorWerte has to run in
 * mode 1 before its readouts mean anything, and iSetCursorPos in mode 1 before slide times map to
 * samples.
 */
#include "operation/recording_display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "operation/recording_data.h"
#include "operation/recording_panels.h"
#include "operation/recording_step.h"
#include "platform/gui/graph.h"
#include "platform/gui/gui.h"
#include "platform/gui/stripchart.h"
#include "state/device_ident.h"
#include "state/factors.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui/texts.h"
#include "ui/utilities.h"

int SignalListe[6] = {};
int ZusatzListe[6] = {};

namespace {

using T3 = const char* const[4];

constexpr int kGrau = 0xE0E0E0;
constexpr int kLabelGrau = 0xA0A0A0;
constexpr int kOrange = 0xFFCC99;
constexpr int kRedrawIntervall = 10;

// Counts the update calls that were held back while samples waited; drawing sets it back to 0.
int g_redraw = 0;
int g_index = 0;
// Step sizes between seconds, sample index and graph x units. They are recomputed only by
// iSetCursorPos in mode 1 and stay valid until the time axis or the capacity changes.
double g_zeitProPunkt = 0.0, g_punkteProSekunde = 0.0, g_einheitenProPunkt = 4.0;
// Indexed by the position among the active channels, not by channel number: with channels 0 and 3
// active, channel 3 uses entry 1. A change of KanalAktiv therefore calls for a new mode 1 pass of
// vCursorWerte.
double g_faktor[AUFZ_KANAELE] = {};
double g_offset[AUFZ_KANAELE] = {};

T3 kTitel = {" Signalaufzeichnung", " Signal recording", " Enregistrement du signal", nullptr};
T3 kNeu = {"__Neu", "__New", "__Nouveau", nullptr};
T3 kZuordnung = {"Signal__zuordnung...", "Signal __Assignment...", "Att__rib. du signal...", nullptr};
T3 kDrucken = {"Drucken", "Print", "Imprimer", nullptr};
T3 kAufz = {"Aufzeichnung", "Recording", "Enregistrement", nullptr};
T3 kSkalierung = {"Skalierung", "Scaling", "Échelle", nullptr};
T3 kDarst = {"Signaldarstellung", "Signal graph", "Choix du signal", nullptr};
T3 kZeit = {"Zeit [s]", "Time [s]", "Temps [s]", nullptr};

// Packs the three colour bytes as 0xRRGGBB, the form of the constants above: 255, 204, 153 becomes
// 0xFFCC99.
int Farbe(int kanal) {
    return (KanalFarben[kanal][0] << 16) | (KanalFarben[kanal][1] << 8) | KanalFarben[kanal][2];
}

// The result stays 0.0 if the parameter read leaves v untouched, so callers have to cope with a
// zero sample time or scale.
double Real(int nr, int idx) {
    double v = 0.0;
    iGetParamWert(nr, idx, nullptr, nullptr, &v);
    return v;
}

// The clamp keeps the parameter usable as a bound for the per-channel tables whatever value it
// holds.
int Kanaele() {
    return std::clamp(iGetParamInt(540, 0), 0, AUFZ_KANAELE);
}

// Short names of the variable slots, per controller mode and device (German, English, French).
struct Name {
    int slot;
    T3 text;
};
const Name kModusDruck[] = {{6, {"AnaEin Druck", "AnaInp pres", "EntrAna pres", nullptr}},
                            {7, {"Ist Druck", "Feedback pres", "Réelle pres", nullptr}}};
const Name kModus3[] = {{22, {"AnaEin DrMom", "AnaInp torque", "EntrAna coupl", nullptr}},
                        {23, {"Ist Drehmom", "Feedback torque", "Réelle coupl", nullptr}},
                        {24, {"Ist Exzent", "Feedback displ", "Réelle displ", nullptr}}};
const Name kModus4[] = {{22, {"AnaEin Drehz", "AnaInp rot", "EntrAna rot", nullptr}},
                        {23, {"Ist Drehz", "Feedback rot", "Réelle rot", nullptr}},
                        {24, {"", "", "", nullptr}}};
const Name kSonst[] = {{6, {"AnaEin Ist", "AnaInp feedback", "EntrAna réelle", nullptr}},
                       {7, {"Istwert", "Feedback", "ValRéelle", nullptr}},
                       {22, {"Soll AnaAus", "Pres. AnaOut", "Cons. SortAna", nullptr}},
                       {23, {"AnaAus", "AnaOut", "SortAna", nullptr}}};
const Name kPid[] = {{24, {"P-Anteil", "P-part", "P-part", nullptr}},
                     {25, {"I-Anteil", "I-part", "I-part", nullptr}},
                     {26, {"D-Anteil", "D-part", "D-part", nullptr}}};
const Name kOhnePid[] = {
    {24, {"", "", "", nullptr}}, {25, {"", "", "", nullptr}}, {26, {"", "", "", nullptr}}};
const Name kSatz2[] = {{27, {"Ausg Pos Reg", "Out pos ctrl", "Sort pos reg", nullptr}},
                       {28, {"Ausg Druck Reg", "Out pres ctrl", "Sort pres reg", nullptr}},
                       {30, {"AnaEin Soll p", "AnaInp comd p", "EntrAna cons p", nullptr}},
                       {31, {"Sollwert p", "Command p", "Consigne p", nullptr}},
                       {32, {"AnaEin Ist p1", "AnaInp fdbk p1", "EntrAna réel p1", nullptr}},
                       {33, {"Istwert p1", "Feedback p1", "ValRéelle p1", nullptr}},
                       {34, {"AnaEin Ist p2", "AnaInp fdbk p2", "EntrAna réel p2", nullptr}},
                       {35, {"Istwert p2", "Feedback p2", "ValRéelle p2", nullptr}},
                       {36, {"Istwert p", "Feedback p", "ValRéelle p", nullptr}},
                       {37, {"Regeldiff p", "Control Dev p", "Control Dev p", nullptr}},
                       {38, {"Druck aktiv", "Pressure active", "Pression active", nullptr}}};
const Name kStellgroesse[] = {{29, {"Stellgrösse", "Control val", "Val de contrôle", nullptr}}};

// The array size is deduced, so a table can grow without touching this loop. Only the three
// language texts are copied, not the closing null, and names too long for a slot are cut off by
// snprintf.
template <std::size_t N>
void Setzen(const Name (&namen)[N]) {
    for (const Name& n : namen)
        for (int s = 0; s < 3; ++s)
            std::snprintf(SignalNamen[s][n.slot], SIGNAL_NAME_GROESSE, "%s", n.text[s]);
}

// Rewrites the shared name table from the current mode and device flags, so it has to run before a
// name is looked up. The two pressure modes share slots 6 and 7 and differ in 22 to 24; the later
// tables fill slots from 27 on and do not overlap the earlier ones.
void VariableNamenSetzen() {
    if (GET_MODUS_MINUS3() || GET_MODUS_MINUS4()) {
        Setzen(kModusDruck);
        if (GET_MODUS_MINUS3())
            Setzen(kModus3);
        else
            Setzen(kModus4);
    } else {
        Setzen(kSonst);
        if (GET_FEATURE_52())
            Setzen(kPid);
        else
            Setzen(kOhnePid);
    }
    if (GET_VL6_FAMILIE() && GET_PARAMETERSATZ_2()) Setzen(kSatz2);
    if (GET_VL6_FAMILIE() && GET_SOLLWERTVORGABE()) Setzen(kStellgroesse);
}

// Appearance of a channel row: enabled in its colour, disabled grey and display-only.
void KanalFarbe(int panel, int kanal, bool aktiv) {
    const int farbe = aktiv ? Farbe(kanal) : kGrau;
    SetCtrlAttribute(panel, SIGAUFZ_KAN[kanal], ATTR_CTRL_MODE, aktiv ? 1 : 0);
    // On and off colour are the same, so the row keeps its channel colour in either switch
    // position.
    SetCtrlAttribute(panel, SIGAUFZ_KAN[kanal], ATTR_ON_COLOR, farbe);
    SetCtrlAttribute(panel, SIGAUFZ_KAN[kanal], ATTR_OFF_COLOR, farbe);
    SetCtrlAttribute(panel, SIGAUFZ_VAL_KAN[kanal], ATTR_LABEL_COLOR, aktiv ? VAL_BLACK : kLabelGrau);
}

// Sets the trace count from all channels but refreshes only the rows below bis, so the caller
// decides how many rows are touched.
void Kanalzeilen(int panel, int zuordPanel, int bis) {
    int aktive = 0;
    for (int c = 0; c < AUFZ_KANAELE; ++c) aktive += KanalAktiv[c] ? 1 : 0;
    // The chart keeps at least one trace even when no channel is active.
    SetCtrlAttribute(panel, SIGAUFZ_STRIPCHART, ATTR_NUM_TRACES, std::max(1, aktive));
    int spur = 1;
    const int p540 = Kanaele();
    for (int c = 0; c < bis; ++c) {
        KanalFarbe(panel, c, KanalAktiv[c] != 0);
        if (!KanalAktiv[c]) {
            SetCtrlVal(panel, SIGAUFZ_KAN[c], 0);
        } else {
            // Traces are numbered from 1 over the active channels only, matching the packed order
            // of the buffer: with channels 0 and 3 active, channel 3 is trace 2 and needs its own
            // colour there.
            SetTraceAttribute(panel, SIGAUFZ_STRIPCHART, spur++, ATTR_TRACE_COLOR, Farbe(c));
        }
        const int sichtbar = c < p540 ? 1 : 0;
        SetCtrlAttribute(panel, SIGAUFZ_KAN[c], ATTR_VISIBLE, sichtbar);
        SetCtrlAttribute(panel, SIGAUFZ_VAL_KAN[c], ATTR_VISIBLE, sichtbar);
        SetCtrlAttribute(panel, SIGAUFZ_TEXT_KAN[c], ATTR_VISIBLE, 0);
        vKanalBeschriftung(zuordPanel, panel, c);
    }
}

}  // namespace

void vSigAufzPanelSetup(int panel, int zuordPanel, int* schalter, int modus) {
    const int sprache = GET_SPRACHE();
    if (modus == 0) {
        SetPanelAttribute(panel, ATTR_TITLE, pTextWahl(&kTitel, sprache));
        SetCtrlAttribute(panel, SIGAUFZ_HELP_TASTE, ATTR_LABEL_TEXT, pTextAllg(4, sprache));
        SetCtrlAttribute(panel, SIGAUFZ_SCHL_TASTE, ATTR_LABEL_TEXT, pTextAllg(6, sprache));
        SetCtrlAttribute(panel, SIGAUFZ_NEU_TASTE, ATTR_LABEL_TEXT, pTextWahl(&kNeu, sprache));
        SetCtrlAttribute(panel, SIGAUFZ_SIGZUORD, ATTR_LABEL_TEXT, pTextWahl(&kZuordnung, sprache));
        SetCtrlAttribute(panel, SIGAUFZ_DRUCK_TASTE, ATTR_LABEL_TEXT, pTextWahl(&kDrucken, sprache));
        SetCtrlAttribute(panel, SIGAUFZ_DRUCK_TASTE, ATTR_VISIBLE, 0);
        SetCtrlVal(panel, SIGAUFZ_AUFZ, pTextWahl(&kAufz, sprache));
        SetCtrlVal(panel, SIGAUFZ_SKALIERUNG, pTextWahl(&kSkalierung, sprache));
        SetCtrlVal(panel, SIGAUFZ_DARST, pTextWahl(&kDarst, sprache));
        SetCtrlAttribute(panel, SIGAUFZ_NUMERIC, ATTR_LABEL_TEXT, pTextWahl(&kZeit, sprache));
        SetCtrlAttribute(panel, SIGAUFZ_START_TASTE, ATTR_OFF_TEXT, "S__tart");
        SetCtrlAttribute(panel, SIGAUFZ_START_TASTE, ATTR_ON_TEXT, "S__top");
        SetCtrlAttribute(panel, SIGAUFZ_START_TASTE, ATTR_ON_COLOR, kOrange);

        // The strip chart: transparent over the graph, one screen for the whole recording.
        SetCtrlAttribute(panel, SIGAUFZ_STRIPCHART, ATTR_PLOT_BGCOLOR, VAL_TRANSPARENT);
        // Provisional count; Kanalzeilen reduces it to the active channels at the end of this
        // set-up.
        SetCtrlAttribute(panel, SIGAUFZ_STRIPCHART, ATTR_NUM_TRACES, AUFZ_KANAELE);
        SetCtrlAttribute(panel, SIGAUFZ_STRIPCHART, ATTR_WIDTH, 573);
        SetCtrlAttribute(panel, SIGAUFZ_STRIPCHART, ATTR_HEIGHT, 300);
        // One point more than the capacity, so that a full recording fits on one screen; the lower
        // bound of 3 covers a capacity of 0.
        SetCtrlAttribute(panel, SIGAUFZ_STRIPCHART, ATTR_POINTS_PER_SCREEN,
                         std::max(3, iAufzKapazitaet() + 1));
        SetAxisRange(panel, SIGAUFZ_STRIPCHART, VAL_MANUAL, 0.0, 1.0, VAL_MANUAL, -1.0, 1.0);
        SetAxisRange(panel, SIGAUFZ_GRAPH, VAL_MANUAL, 0.0, 1000.0, VAL_MANUAL, -3.0, 3.0);

        // The cursor slide spans the graph's plot width; slide, strip chart, graph from the front.
        int links = 0, breite = 0;
        GetCtrlAttribute(panel, SIGAUFZ_GRAPH, ATTR_LEFT, &links);
        GetCtrlAttribute(panel, SIGAUFZ_GRAPH, ATTR_WIDTH, &breite);
        // Both products are truncated: a graph 600 wide gives a slide 598 wide, set 1 to the right
        // of the graph's left edge.
        SetCtrlAttribute(panel, SIGAUFZ_NUMERIC, ATTR_WIDTH, static_cast<int>(0.998 * breite));
        SetCtrlAttribute(panel, SIGAUFZ_NUMERIC, ATTR_LEFT, links + static_cast<int>(0.003 * breite));
        // Each control is put at plane 0, the front, and pushes the earlier ones back, so the
        // order of these three calls decides the stacking.
        SetCtrlAttribute(panel, SIGAUFZ_GRAPH, ATTR_ZPLANE_POSITION, 0);
        SetCtrlAttribute(panel, SIGAUFZ_STRIPCHART, ATTR_ZPLANE_POSITION, 0);
        SetCtrlAttribute(panel, SIGAUFZ_NUMERIC, ATTR_ZPLANE_POSITION, 0);

        // Five grid ticks per division on the centre line.
        int gitter = VAL_GRAY;
        GetCtrlAttribute(panel, SIGAUFZ_GRAPH, ATTR_GRID_COLOR, &gitter);
        // Clears the earlier plots first, so that a repeated set-up does not pile up tick lines.
        DeleteGraphPlot(panel, SIGAUFZ_GRAPH, -1, 0);
        const double halb = 500.0 * 0.0363636 / 2.0;
        // The ticks lie 0.2 apart, so k = 1 is at -2.8, k = 15 at 0 and k = 29 at 2.8; the borders
        // at -3 and 3 get none. Each reaches about 9.1 units to either side of x = 500.
        for (int k = 1; k <= 29; ++k) {
            const double y = -3.0 + 6.0 * k / 30.0;
            PlotLine(panel, SIGAUFZ_GRAPH, 500.0 - halb, y, 500.0 + halb, y, gitter);
        }
        // Free form lets the cursor stand at any coordinate; the samples are in the strip chart,
        // so the graph has no data points for it to snap to.
        SetCursorAttribute(panel, SIGAUFZ_GRAPH, 1, ATTR_CURSOR_MODE, VAL_FREE_FORM);

        for (int c = 0; c < AUFZ_KANAELE; ++c) {
            SetCtrlAttribute(panel, SIGAUFZ_TEXT_KAN[c], ATTR_VISIBLE, 0);
            KanalFarbe(panel, c, KanalAktiv[c] != 0);
            SetCtrlAttribute(panel, SIGAUFZ_VAL_KAN[c], ATTR_TEXT_COLOR, KanalAktiv[c] ? VAL_BLACK : kGrau);
        }

        vSigAufzTastenSperren(panel);
        // Only the row of channel 0 is completed here; the others get their visibility and labels
        // in mode 2.
        Kanalzeilen(panel, zuordPanel, 1);
    } else if (modus == 2) {
        Kanalzeilen(panel, zuordPanel, AUFZ_KANAELE);
    } else if (modus == 3) {
        for (int c = 0; c < AUFZ_KANAELE; ++c) {
            int v = 0;
            GetCtrlVal(panel, SIGAUFZ_KAN[c], &v);
            // schalter may be null, in which case only the colours are refreshed. These follow
            // KanalAktiv, not the switch value just read.
            if (schalter) schalter[c] = v;
            SetCtrlAttribute(panel, SIGAUFZ_VAL_KAN[c], ATTR_TEXT_COLOR, KanalAktiv[c] ? VAL_BLACK : kGrau);
        }
    }
}

bool bAufzKarteDa() {
    return GET_DEMO() || GET_ONLINE();
}

// With a card present, status 2 leaves all four buttons usable, status 1 only Start and New, and
// status 3 all but Start.
void vSigAufzTastenSperren(int panel) {
    const int status = iSigAufzStatus;
    SetCtrlAttribute(panel, SIGAUFZ_DRUCK_TASTE, ATTR_DIMMED, status < 2);
    SetCtrlAttribute(panel, SIGAUFZ_EXPORT_TASTE, ATTR_DIMMED, status < 2);
    const bool dunkel = status <= 0 || !bAufzKarteDa();
    SetCtrlAttribute(panel, SIGAUFZ_START_TASTE, ATTR_DIMMED, dunkel || status == 3);
    SetCtrlAttribute(panel, SIGAUFZ_NEU_TASTE, ATTR_DIMMED, dunkel);
}

void vKanalTexte(const char* name, const char* einheit, double skala, char* kanalText, int kanalGroesse,
                 char* anzeigeText, int anzeigeGroesse) {
    char zahl[64];
    std::snprintf(zahl, sizeof zahl, "%.6f", skala);
    std::string u = einheit ? einheit : "";
    std::string skalaText = "[", anzeige;
    skalaText += zahl;
    if (u.empty()) {
        anzeige = "[0/1]";
    } else {
        // The closing character of the label is dropped and put back later: "[mm]" becomes "[mm",
        // from which the readout gets "[mm]" again. A single character is kept, so u never becomes
        // empty here.
        if (u.size() > 1) u.pop_back();
        skalaText += ' ';
        // The 1 is a start position, not a length: it skips the opening bracket, so "[mm" adds
        // "mm" and a scale of 2 reads "[2.000000 mm/Div]". Position 1 is valid because u holds at
        // least one character.
        skalaText.append(u, 1);
        anzeige = u == "n.a" ? "[n.a" : u;
        anzeige += ']';
    }
    skalaText += "/Div]";
    const std::string n = name ? name : "";
    std::string kanal = n;
    // The separating space is left out once name and scale together reach 35 characters.
    if (n.size() + skalaText.size() < 35) kanal += ' ';
    kanal += skalaText;
    std::snprintf(kanalText, static_cast<std::size_t>(kanalGroesse), "%s", kanal.c_str());
    std::snprintf(anzeigeText, static_cast<std::size_t>(anzeigeGroesse), "%s %s", n.c_str(), anzeige.c_str());
}

void vKanalBeschriftung(int zuordPanel, int panel, int kanal) {
    // The channel number indexes several tables below, so a number out of range leaves the labels
    // as they are.
    if (kanal < 0 || kanal >= AUFZ_KANAELE) return;
    VariableNamenSetzen();
    const int sprache = std::clamp(GET_SPRACHE(), 0, 2);
    std::string name;
    int position = -1;
    if (GetCtrlVal(zuordPanel, SignalListe[kanal], &position) == 0 && position >= 0 &&
        position < SIGNAL_NAMEN_SLOTS)
        name = SignalNamen[sprache][position];
    // Starts as dimmed, so a failed query leaves the supplement out of the name.
    int dunkel = 1;
    GetCtrlAttribute(zuordPanel, ZusatzListe[kanal], ATTR_DIMMED, &dunkel);
    int index = -1;
    if (!dunkel && GetCtrlIndex(zuordPanel, ZusatzListe[kanal], &index) == 0 && index >= 0) {
        // The list index counts from 0 and the label from 1, so index 2 shows as "(3)".
        name += '(';
        name += std::to_string(index + 1);
        name += ')';
    }
    std::string einheit;
    GetCtrlAttribute(zuordPanel, SIGZUORD_OFFSET[kanal], ATTR_LABEL_TEXT, &einheit);
    char text[256], anzeige[256];
    vKanalTexte(name.c_str(), einheit.c_str(), Real(304, kanal), text, sizeof text, anzeige, sizeof anzeige);
    SetCtrlVal(panel, SIGAUFZ_TEXT_KAN[kanal], text);
    SetCtrlAttribute(panel, SIGAUFZ_VAL_KAN[kanal], ATTR_LABEL_TEXT, anzeige);
}

void vZeitachseSetzen(int panel, double* gesamt) {
    const double takt = Real(306, 0);
    // A sample time of 0.01 s and 1000 samples give 10 s.
    const double total = takt * iAufzKapazitaet();
    if (gesamt) *gesamt = total;
    SetCtrlAttribute(panel, SIGAUFZ_STRIPCHART, ATTR_XAXIS_GAIN, takt);
    SetCtrlAttribute(panel, SIGAUFZ_NUMERIC, ATTR_MIN_VALUE, 0.0);
    SetCtrlAttribute(panel, SIGAUFZ_NUMERIC, ATTR_MAX_VALUE, total);
    SetCtrlAttribute(panel, SIGAUFZ_NUMERIC, ATTR_INCR_VALUE, takt);
    int dezimalen = 0;
    iGetParamNachkomma(&dezimalen, 306);
    SetCtrlAttribute(panel, SIGAUFZ_NUMERIC, ATTR_PRECISION, dezimalen);
    SetCtrlVal(panel, SIGAUFZ_NUMERIC, 0.0);
    // Has to come last: mode 1 reads the slide's maximum and value back from the control, so both
    // must already be set.
    iSetCursorPos(panel, 1);
}

int iSetCursorPos(int panel, int modus) {
    if (modus == 2) return g_index;
    const int kapazitaet = iAufzKapazitaet();
    if (modus == 1) {
        double total = 0.0;
        GetCtrlAttribute(panel, SIGAUFZ_NUMERIC, ATTR_MAX_VALUE, &total);
        // Guards both divisions; without a capacity or a time span the steps become 0 and the
        // cursor stays at sample 0.
        const bool gueltig = kapazitaet > 0 && total > 0.0;
        g_zeitProPunkt = gueltig ? total / kapazitaet : 0.0;
        g_punkteProSekunde = gueltig ? kapazitaet / total : 0.0;
        g_einheitenProPunkt = 1000.0 / std::max(1, kapazitaet);
    }
    double t = 0.0;
    GetCtrlVal(panel, SIGAUFZ_NUMERIC, &t);
    double total = 0.0;
    GetCtrlAttribute(panel, SIGAUFZ_NUMERIC, ATTR_MAX_VALUE, &total);
    // The last sample lies one sample time before the end: with 1000 samples over 10 s the limit
    // is 9.99 s, which is index 999.
    const double grenze = total - Real(306, 0);
    if (t > grenze) t = grenze;
    // Checked after the upper limit, because that limit is negative when the total is 0.
    if (t < 0.0) t = 0.0;
    const double position = t * g_punkteProSekunde;
    g_index = std::clamp(static_cast<int>(std::lround(position)), 0, std::max(0, kapazitaet - 1));
    SetGraphCursor(panel, SIGAUFZ_GRAPH, 1, g_einheitenProPunkt * position, 3.0);
    // Writes the time of the chosen sample back, so the slide snaps to the sample grid: at 0.01 s
    // per sample, 1.234 s selects index 123 and shows 1.23 s.
    SetCtrlVal(panel, SIGAUFZ_NUMERIC, g_zeitProPunkt * g_index);
    vCursorWerte(panel, g_index, nullptr, 0);
    return g_index;
}

int CURSOR(int panel, int, int event, void*, int, int) {
    if (event == EVENT_VAL_CHANGED) iSetCursorPos(panel, 0);
    return 0;
}

void vCursorWerte(int panel, int index, const double* offsets, int modus) {
    if (modus == 1) {
        for (int j = 0; j < AUFZ_KANAELE; ++j) g_offset[j] = offsets ? offsets[j] : 0.0;
        int k = 0;
        // One chart unit spans three divisions of the graph, hence the factor 3. At a scale of 2.0
        // per division the factor is 6, so a buffered 0.5 with offset 0 reads 3.0.
        for (int c = 0; c < AUFZ_KANAELE; ++c)
            if (KanalAktiv[c]) g_faktor[k++] = Real(304, c) * 3.0;
        return;
    }
    if (modus != 0) return;
    int k = 0;
    for (int c = 0; c < AUFZ_KANAELE; ++c) {
        if (!KanalAktiv[c]) continue;
        double wert = 0.0;
        // Samples count as readable only once they are drawn, and the null test comes first so
        // that a missing buffer is not touched. A row of the buffer is AUFZ_KANAELE wide, with the
        // active channels packed at its start.
        if (SigAufzPuffer && index >= 0 && index < iSigAufzGezeichnet && index < iAufzKapazitaet())
            wert = g_faktor[k] * (SigAufzPuffer[index * AUFZ_KANAELE + k] - g_offset[k]);
        SetCtrlVal(panel, SIGAUFZ_VAL_KAN[c], wert);
        ++k;
    }
}

int iNachkommaStellen(double x) {
    char text[64];
    // Only the fraction is printed, so the integer part stays one digit: 2.5 gives "0.5000000000",
    // and one decimal remains after the zeros are cut off.
    std::snprintf(text, sizeof text, "%.10f", x - std::trunc(x));
    iNullenAbschneiden(text, static_cast<int>(sizeof text) - 1);
    const char* punkt = std::strchr(text, '.');
    // The point sits at position 1, or 2 with a minus sign; a text without one counts as no
    // decimals.
    if (!punkt || punkt - text >= 3) return 0;
    return static_cast<int>(std::strlen(punkt + 1));
}

void vAnzeigeAktualisieren(int panel) {
    const int anzahl = std::min(iSigAufzAnzahl, iAufzKapazitaet());
    const int neu = anzahl - iSigAufzGezeichnet;
    if (neu <= 0) return;
    // Only calls with samples waiting are counted. Ten of them are held back and the next one
    // draws, while a backlog of 11 or more samples is drawn at once.
    if (++g_redraw <= kRedrawIntervall && neu <= 10) return;
    const int n = std::clamp(iAufzAktiveKanaele, 0, AUFZ_KANAELE);
    // Passes the count of values, the start index and the values to skip after each sample. With 2
    // active channels and 5 new samples, 10 values are taken and the unused rest of each buffer
    // row is skipped.
    if (n > 0 && SigAufzPuffer)
        PlotStripChart(panel, SIGAUFZ_STRIPCHART, SigAufzPuffer, neu * n, iSigAufzGezeichnet * AUFZ_KANAELE,
                       AUFZ_KANAELE - n);
    // Mode 2 only returns the index and leaves the slide alone, so a running update does not move
    // the cursor.
    const int c = iSetCursorPos(panel, 2);
    const int vorher = iSigAufzGezeichnet;
    // Must be set before the readouts are refreshed, because vCursorWerte shows 0.0 for samples at
    // or beyond this count.
    iSigAufzGezeichnet = anzahl;
    if (vorher <= c && c < anzahl) vCursorWerte(panel, c, nullptr, 0);
    g_redraw = 0;
}

// Resets only the counter and the index; steps, factors and offsets keep their values until the
// mode 1 calls renew them.
void vAnzeigeZuruecksetzen() {
    g_redraw = 0;
    g_index = 0;
}
