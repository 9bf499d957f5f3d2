/*
 * Keeps the paths of two help files and opens topics from them, in the HTML help viewer or in the
 * system help depending on the device family. The paths have to be stored before a request can
 * succeed, because an empty path counts as a missing file. A request passes the file check before
 * a viewer is called, so a missing file ends in a message. The step-by-step topic is worked out
 * from the device state at the moment of the request.
 */
#include "ui/help.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/gui/gui.h"
#include "platform/gui/help_viewer.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/text_buffer.h"

namespace {

constexpr std::size_t kPfadPuffer = 4096 + 64;  // a directory, a separator and a file name

char gHilfePfad[kPfadPuffer];
char gSchrittPfad[kPfadPuffer];

// Both path buffers have the size kPfadPuffer; a target of another size must not be passed here.
void Kopieren(char* ziel, const char* quelle) {
    TextKopierenBegrenzt(ziel, kPfadPuffer, quelle);
}

}  // namespace

void vSetHilfeDateien(const char* hilfePfad, const char* schrittPfad) {
    Kopieren(gHilfePfad, hilfePfad);
    Kopieren(gSchrittPfad, schrittPfad);
}

const char* pcGetHilfeDatei() {
    return gHilfePfad;
}
const char* pcGetSchrittHilfeDatei() {
    return gSchrittPfad;
}

// ---------------- Help display ----------------

namespace {

struct FehlendTexte {
    const char* titel;
    const char* vorher;
    const char* nachher;
};

// No help files are shipped with the program: the message says the file is missing rather than
// sending the user to install the program again.
constexpr FehlendTexte kFehlend[3] = {
    {" TERV Mitteilung", "Die Datei\n",
     "\nkonnte nicht gefunden werden!\nDie Hilfedateien werden mit TERV nicht mitgeliefert."},
    {" TERV Message", "Unable to open file\n", "\nThe help files are not shipped with TERV."},
    {" TERV Information", "Le fichier\n",
     "\nne se laisse pas charger!\nLes fichiers d'aide ne sont pas livrés avec TERV."},
};

// Opens a topic by context id of the help file for the device family.
void KontextZeigen(int id) {
    if (GET_VL6_FAMILIE() == 1)
        ShowHtmlHelp(gHilfePfad, VAL_HTMLHELP_CONTEXT, id);
    else
        SystemHelp(gHilfePfad, VAL_HELP_CONTEXT, id, "");
}

}  // namespace

int iHilfeDateiPruefen(int welche) {
    const char* pfad = welche == 1 ? gSchrittPfad : gHilfePfad;
    std::error_code fehler;
    // The overload with an error code reports failure as false instead of throwing, so a path that
    // cannot be examined is treated like a missing file.
    if (pfad[0] != '\0' && std::filesystem::is_regular_file(std::filesystem::path(pfad), fehler)) return 1;
    int sprache = GET_SPRACHE();
    sprache = iSprachZeile(sprache);
    const FehlendTexte& t = kFehlend[sprache];
    std::string text = t.vorher;
    text += '"';
    text += pfad;
    text += '"';
    text += t.nachher;
    MessagePopup(t.titel, text);
    return 0;
}

int iSchrittHilfeThema() {
    const int mehrereMagnete = GET_ANZAHL_MAGNETE() > 1;
    const int ventilThema = mehrereMagnete ? 6000 : 3000;
    // Without the controller flag, parameter 41 is not read at all. Example: flag 0 and two
    // solenoids give 6000, one solenoid gives 3000.
    if (GET_REGLER() == 0) return ventilThema;
    switch (iGetParamInt(41, 0)) {
        case 1:
        case 3:
        case 6:
            return ventilThema;
        case 4:
            return 4000;
        case 7:
            return 7000;
        case 9:
            return 9000;
        case -5:
            return 15000;
        default:
            return 0;
    }
}

int showHelp(int /*panel*/, int /*control*/, int event, void* kontext, int anfrage, int id) {
    if (event == EVENT_COMMIT) {
        // The null test stands first, so a control without a context id stays silent instead of
        // raising the missing-file message.
        if (!kontext || iHilfeDateiPruefen(0) == 0) return 0;
        KontextZeigen(*static_cast<const int*>(kontext));
        return 0;
    }
    if (event != -1) return 0;
    const bool familieZwei = GET_VL6_FAMILIE() == 1;
    if (anfrage == HILFE_KONTEXT) {
        if (iHilfeDateiPruefen(0) == 0) return 0;
        KontextZeigen(id);
    } else if (anfrage == HILFE_SCHRITT_FUER_SCHRITT) {
        // The family is tested before the file, so a device of the other family gets no message
        // about a file it does not use.
        if (!familieZwei || iHilfeDateiPruefen(1) == 0) return 0;
        const int thema = iSchrittHilfeThema();
        // Topic 0 means that the mode has no step-by-step help; nothing is opened then, although
        // the file exists.
        if (thema != 0) ShowHtmlHelp(gSchrittPfad, VAL_HTMLHELP_CONTEXT, thema);
    } else {
        if (iHilfeDateiPruefen(0) == 0) return 0;
        if (familieZwei)
            ShowHtmlHelp(gHilfePfad, VAL_HTMLHELP_CONTENTS, 0);
        else
            SystemHelp(gHilfePfad, anfrage, id, "");
    }
    return 0;
}
