// The service-password dialog on panel P_KENNW of "pass.uir", its callbacks and
// the hidden button.
#include "ui/password_dialog.h"

#include <sodium.h>

#include <string>

#include "platform/gui/gui.h"
#include "platform/gui/panel_desc.h"
#include "state/device_ident.h"
#include "ui/message_box.h"
#include "ui/texts.h"

namespace {

// Runs a password prompt as a popup and reports which of up to two stored settings the typed text
// matches. iPasswortDialog loads the panel and polls GetUserEvent until there is a result;
// meanwhile the panel layer calls KW_EIN, which redraws the stars, filters keys and moves the
// highlight. Vergleichen judges the text on OK and tells the user about a refusal.
// iNeuPasswortTaste puts a hidden button on another panel, and its callback iCheckPasswort opens
// the same dialog to set an unlock flag. The g_ variables are shared by all dialogs and buttons,
// so the code relies on one thread and one open dialog.
constexpr int kKeinZustand = -1;
int g_hervorhebung = 0;      // highlight of the star display: 0 off, 1 on
// There is one value for all hidden buttons, so the language passed to the latest
// iNeuPasswortTaste call applies to each of them.
int g_tastenSprache = 0;     // language of the hidden buttons' dialog
bool g_geschlossen = false;  // the dialog was closed through the desktop

const TextZeile kTitel = {"Bitte geben Sie Ihr Kennwort ein...", "Please introduce your key word...",
                          "Veuillez introduire votre mot de passe...", ""};
const TextZeile kBeschriftung = {"Kennwort", "Password", "Mot de\npasse", ""};
const TextZeile kUngueltig = {"Das eingegebene Kennwort ist ungültig !", "The password is not valid !",
                              "Le mot de passe introduit est invalable !", ""};
// Each language must keep the three "%s" in the same order, setting name, file path, short name,
// because Einsetzen fills them by position.
const TextZeile kBeschaedigt = {
    "Die Einstellung \"%s\" in\n%s\nist beschädigt: es wird kein Kennwort "
    "angenommen.\n"
    "Neu setzen mit:  terv set-password %s",
    "The setting \"%s\" in\n%s\nis damaged: no password is accepted.\nSet it "
    "again with:  terv set-password %s",
    "Le paramètre \"%s\" dans\n%s\nest endommagé : aucun mot de passe n'est "
    "accepté.\n"
    "Le redéfinir avec :  terv set-password %s",
    ""};

// The title, the caption and the label of ABBR_TASTE get their language-dependent text in
// iPasswortDialog after loading; "__OK" stays as it is here. The name "KW_EIN" must match the one
// registered in iPassDateiRegistrieren.
const PanelFileDesc kPassDatei{
    PASS_DATEI,
    {
        PanelDesc{P_KENNW,
                  "",
                  VAL_AUTO_CENTER,
                  VAL_AUTO_CENTER,
                  P_KENNW_HOEHE,
                  330,
                  nullptr,
                  {
                      // The entry lies under the star display: it takes the
                      // keys and shows nothing.
                      CtrlDesc{KENNWORT,
                               CTRL_STRING,
                               "",
                               24,
                               100,
                               -1,
                               200,
                               "KW_EIN",
                               {AttrInt(ATTR_LABEL_VISIBLE, 0), AttrInt(ATTR_TEXT_HIDDEN, 1)},
                               {},
                               {}},
                      CtrlDesc{KENNW_SP,
                               CTRL_STRING,
                               "Kennwort",
                               24,
                               100,
                               -1,
                               200,
                               nullptr,
                               {AttrInt(ATTR_CTRL_MODE, 0), AttrInt(ATTR_LABEL_LEFT, 14),
                                AttrInt(ATTR_LABEL_TOP, VAL_AUTO_CENTER)},
                               {},
                               {}},
                      // Return in the entry confirms the password.
                      CtrlDesc{OK_TASTE,
                               CTRL_COMMAND_BUTTON,
                               "__OK",
                               80,
                               60,
                               26,
                               90,
                               nullptr,
                               {AttrInt(ATTR_SHORTCUT_KEY, VAL_ENTER_VKEY)},
                               {},
                               {}},
                      // Escape cancels, as the dialog has no close box.
                      CtrlDesc{ABBR_TASTE,
                               CTRL_COMMAND_BUTTON,
                               "",
                               80,
                               180,
                               26,
                               90,
                               nullptr,
                               {AttrInt(ATTR_SHORTCUT_KEY, VAL_ESC_VKEY)},
                               {},
                               {}},
                  }},
    },
    {},
};

// The callback cannot end the dialog itself. It leaves a flag that the loop in iPasswortDialog
// reads after its next GetUserEvent.
int PanelSchliessen(int, int event, void*, int, int) {
    if (event == EVENT_CLOSE) g_geschlossen = true;
    return 0;
}

// Replaces each "%s" of the pattern by the next argument.
std::string Einsetzen(std::string muster, std::initializer_list<std::string> werte) {
    std::size_t von = 0;
    for (const std::string& w : werte) {
        const auto p = muster.find("%s", von);
        if (p == std::string::npos) break;
        muster.replace(p, 2, w);
        // The search goes on behind the inserted value, so a "%s" inside a value stays as text:
        // the pattern "%s in %s" with "a%s" and "b" gives "a%s in b", not "ab in %s".
        von = p + w.size();
    }
    return muster;
}

void BeschaedigtMelden(PasswortEinstellung einstellung, int sprache) {
    std::string pfad = sPasswortDateiPfad();
    // Without a resolved path the message still names the file by its plain name.
    if (pfad.empty()) pfad = PASSWORT_DATEI;
    const std::string text = Einsetzen(pTextWahl(&kBeschaedigt, sprache),
                                       {pPasswortName(einstellung), pfad, pPasswortKurzname(einstellung)});
    MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 1, "", text.c_str(), 0);
}

// Compares the typed text with the settings: 1 or 2 for a match, else 0 after
// telling the user.
int Vergleichen(const std::string& text, PasswortEinstellung erstes, PasswortEinstellung zweites,
                int sprache) {
    // Only the first damaged setting is remembered, and it is reported only if nothing matches: a
    // damaged `erstes` does not keep `zweites` from being accepted with result 2.
    PasswortEinstellung beschaedigt = KEIN_PASSWORT;
    const PasswortEinstellung reihe[2] = {erstes, zweites};
    for (int i = 0; i < 2; ++i) {
        if (reihe[i] == KEIN_PASSWORT) continue;
        switch (ePasswortVergleichen(reihe[i], text)) {
            case PasswortErgebnis::Gleich:
                // The result is the position in the call, not the setting: index 0 gives 1, index
                // 1 gives 2. It leaves 0 free for "no match".
                return i + 1;
            case PasswortErgebnis::Beschaedigt:
                if (beschaedigt == KEIN_PASSWORT) beschaedigt = reihe[i];
                break;
            case PasswortErgebnis::Ungleich:
                break;
        }
    }
    if (beschaedigt != KEIN_PASSWORT)
        BeschaedigtMelden(beschaedigt, sprache);
    else
        MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 1, "", pTextWahl(&kUngueltig, sprache), 0);
    return 0;
}

}  // namespace

int iPassDateiRegistrieren() {
    // The static initialiser runs the registration once per process, at the first call. Its
    // outcome is not passed on: the function returns 0 either way.
    static const bool registriert = [] {
        RegisterCtrlCallback("KW_EIN", KW_EIN);
        return RegisterPanelFile(&kPassDatei) == 0;
    }();
    (void)registriert;
    return 0;
}

int iSterneAnzeigen(int panel, int eingabe, int anzeige, int anzahl) {
    if (anzahl > 100) return 1;
    std::string text;
    if (const int r = GetCtrlVal(panel, eingabe, &text); r < 0) return r;
    std::size_t zeichen = 0;
    // The text is UTF-8, so only bytes that do not continue a character (bit pattern 10xxxxxx) are
    // counted. "Tür" has four bytes, 54 C3 BC 72; BC is skipped and three stars appear.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++zeichen;
    // This local copy holds the typed password, so it is wiped as soon as the count is known.
    sodium_memzero(text.data(), text.size());
    // A negative count is handled before the cast, which would turn it into a huge unsigned limit
    // and show every star.
    const std::size_t sterne = anzahl < 0 ? 0 : std::min(zeichen, static_cast<std::size_t>(anzahl));
    return SetCtrlVal(panel, anzeige, std::string(sterne, '*'));
}

// The remembered state saves setting the colours again on each pass of the dialog loop. It belongs
// to no particular panel, so a freshly loaded one needs mode 2: kKeinZustand equals neither 0 nor
// 1, and the comparison below cannot end the call early.
void SET_ACTIVE_PASSW(int panel, int modus) {
    if (modus == 2) {
        g_hervorhebung = kKeinZustand;
        modus = 1;
    }
    if (modus != 0 && modus != 1) return;
    if (modus == g_hervorhebung) return;
    g_hervorhebung = modus;
    const int farbe = modus == 0 ? VAL_GRAY : VAL_BLACK;
    SetCtrlAttribute(panel, KENNW_SP, ATTR_LABEL_COLOR, farbe);
    SetCtrlAttribute(panel, KENNW_SP, ATTR_TEXT_COLOR, farbe);
}

int KW_EIN(int panel, int, int event, void*, int eventData1, int) {
    const int aktiv = GetActiveCtrl(panel);
    // The grey highlight is set only when the focus has gone to one of the two buttons; while the
    // entry or the star display is active, a commit or a lost focus leaves the colours alone.
    const bool aufKnopf = aktiv == OK_TASTE || aktiv == ABBR_TASTE;
    switch (event) {
        case EVENT_COMMIT:
            if (aufKnopf) SET_ACTIVE_PASSW(panel, 0);
            return 1;
        case EVENT_VAL_CHANGED:
            // The display is rebuilt from the whole entry on each change, so it also follows
            // deletions and replaced selections.
            iSterneAnzeigen(panel, KENNWORT, KENNW_SP, 20);
            return 0;
        case EVENT_KEYPRESS: {
            // The virtual key number sits above the low eight bits. Numbers 1 and 6 upwards are
            // swallowed; 2 to 5 pass, and so does 0, which is a key event with no virtual key,
            // such as a plain letter.
            const int taste = (eventData1 & VAL_VKEY_MASK) >> 8;
            return taste == 1 || taste >= 6 ? 1 : 0;
        }
        case EVENT_GOT_FOCUS:
            SET_ACTIVE_PASSW(panel, 1);
            return 0;
        case EVENT_LOST_FOCUS:
            if (aufKnopf) SET_ACTIVE_PASSW(panel, 0);
            return 0;
        default:
            return 0;
    }
}

int iPasswortDialog(PasswortEinstellung erstes, PasswortEinstellung zweites, int grossKlein, int sprache) {
    (void)grossKlein;  // hashes of the folded text cannot compare with case
    iPassDateiRegistrieren();
    const int panel = LoadPanel(pfHauptPanel(), PASS_DATEI, P_KENNW);
    // A panel that cannot be loaded counts as cancelled, so the caller unlocks nothing.
    if (panel < 0) return 0;
    SetPanelAttribute(panel, ATTR_TITLE, pTextWahl(&kTitel, sprache));
    SetPanelAttribute(panel, ATTR_PANEL_CAN_MINIMIZE, 0);
    SetPanelAttribute(panel, ATTR_PANEL_CAN_MAXIMIZE, 0);
    SetPanelAttribute(panel, ATTR_PANEL_CLOSE_ITEM, 0);
    SetPanelAttribute(panel, ATTR_HEIGHT, P_KENNW_HOEHE);
    SetCtrlAttribute(panel, KENNWORT, ATTR_TEXT_COLOR, VAL_WHITE);
    // This is the same limit as the star count in KW_EIN, so each character the entry takes has
    // its star.
    SetCtrlAttribute(panel, KENNWORT, ATTR_MAX_ENTRY_LENGTH, 20);
    SetCtrlAttribute(panel, KENNW_SP, ATTR_LABEL_TEXT, pTextWahl(&kBeschriftung, sprache));
    SetCtrlAttribute(panel, KENNW_SP, ATTR_LABEL_JUSTIFY, VAL_CENTER_JUSTIFIED);
    SetCtrlAttribute(panel, ABBR_TASTE, ATTR_LABEL_TEXT, pTextAllg(3, sprache));
    SetCtrlVal(panel, KENNWORT, "");
    SetCtrlVal(panel, KENNW_SP, "");
    // The flag must be cleared before the loop starts: left over from a dialog closed through the
    // desktop, it would end this one at its first pass.
    g_geschlossen = false;
    InstallPanelCallback(panel, PanelSchliessen, nullptr);
    InstallPopup(panel);
    // Mode 2 is needed because the state may still be 1 from an earlier dialog; mode 1 would then
    // return without colouring the new panel.
    SET_ACTIVE_PASSW(panel, 2);
    SetActiveCtrl(panel, KENNWORT);

    // -1 means still open. 0 (cancelled) and 1 or 2 (which setting matched) end the loop and are
    // returned unchanged.
    int ergebnis = -1;
    while (ergebnis < 0) {
        int ereignisPanel = 0;
        int control = 0;
        // Without an event this waits briefly in the event loop, so timers and
        // repaints go on.
        const int ereignis = GetUserEvent(0, &ereignisPanel, &control);
        // The close flag is checked before the event, so a close wins over a commit fetched in the
        // same pass.
        if (g_geschlossen) {
            RemovePopup(0);
            ergebnis = 0;
            break;
        }
        const bool hier = ereignis == EVENT_COMMIT && ereignisPanel == panel;
        if (hier && control == KENNWORT) {
            SetActiveCtrl(panel, KENNWORT);
        } else if (hier && control == OK_TASTE) {
            std::string text;
            GetCtrlVal(panel, KENNWORT, &text);
            const int r = Vergleichen(text, erstes, zweites, sprache);
            // The copy is wiped on both outcomes, before the result is looked at. After a refusal
            // the text lives on only in the control.
            sodium_memzero(text.data(), text.size());
            if (r != 0) {
                ergebnis = r;
            } else {
                // The refused text stays, selected: what the user types next replaces it.
                SetActiveCtrl(panel, KENNWORT);
                SetCtrlAttribute(panel, KENNWORT, ATTR_TEXT_SELECTION_START, 0);
                SetCtrlAttribute(panel, KENNWORT, ATTR_TEXT_SELECTION_LENGTH, -1);
                SET_ACTIVE_PASSW(panel, 1);
            }
        } else if (hier && control == ABBR_TASTE) {
            RemovePopup(0);
            ergebnis = 0;
        } else {
            // Passes without a commit from this panel's entry or buttons end up here, idle ones
            // included. They bring the highlight in line with the focus and send it back to the
            // entry when the star display, which takes no input, has become active.
            const int aktiv = GetActiveCtrl(panel);
            if (aktiv == KENNW_SP) {
                SetActiveCtrl(panel, KENNWORT);
                SET_ACTIVE_PASSW(panel, 1);
            } else if (aktiv != KENNWORT) {
                SET_ACTIVE_PASSW(panel, 0);
            }
        }
    }
    // Every way out of the loop passes here, so the entry is emptied before its panel is
    // discarded.
    SetCtrlVal(panel, KENNWORT, "");
    DiscardPanel(panel);
    return ergebnis;
}

int iCheckPasswort(int, int, int event, void* callbackData, int, int) {
    auto* freigabe = static_cast<int*>(callbackData);
    // Once the flag is set, the shortcut does nothing more; a cancelled dialog leaves it at 0, and
    // the next press asks again.
    if (event != EVENT_COMMIT || freigabe == nullptr || *freigabe != 0) return 0;
    if (iPasswortDialog(sServicePasswort, KEIN_PASSWORT, 0, g_tastenSprache) != 0) *freigabe = 1;
    return 0;
}

int iNeuPasswortTaste(int panel, int modifikatoren, int taste, int* freigabe, int sprache) {
    g_tastenSprache = sprache;
    const int knopf = NewCtrl(panel, CTRL_FLAT_BUTTON, "", -15, -15);
    if (knopf < 0) return knopf;
    // With `modifikatoren` 0 the argument `taste` is ignored as well, and the fixed combination
    // applies.
    const int kurzwahl = modifikatoren != 0
                             ? (modifikatoren | taste)
                             : (VAL_MENUKEY_MODIFIER | VAL_UNDERLINE_MODIFIER | VAL_DOWN_ARROW_VKEY);
    for (const auto& [attribut, wert] :
         {std::pair{ATTR_LABEL_VISIBLE, 0}, std::pair{ATTR_SHORTCUT_KEY, kurzwahl}})
        if (const int r = SetCtrlAttribute(panel, knopf, attribut, wert); r < 0) return r;
    // The button keeps the pointer `freigabe` itself and writes through it later, so the int must
    // live as long as the button.
    if (const int r = InstallCtrlCallback(panel, knopf, iCheckPasswort, freigabe); r < 0) return r;
    for (const auto& [attribut, wert] :
         {std::pair{ATTR_BACKCOLOR, VAL_TRANSPARENT}, std::pair{ATTR_HEIGHT, 1}, std::pair{ATTR_WIDTH, 1}})
        if (const int r = SetCtrlAttribute(panel, knopf, attribut, wert); r < 0) return r;
    return knopf;
}

int STRING_CALLBACK(int, int, int event, void*, int eventData1, int eventData2) {
    if (event != EVENT_KEYPRESS) return 0;
    const int zeichen = eventData1 & VAL_ASCII_KEY_MASK;
    const bool alt = (eventData1 & VAL_UNDERLINE_MODIFIER) != 0;
    if (zeichen != 0 && !alt) {
        // The key event itself is rewritten, and the 0 returned next lets it continue as a star.
        SetKeyPressEventKey(eventData2, '*');
        return 0;
    }
    const int taste = (eventData1 & VAL_VKEY_MASK) >> 8;
    // Only events with no character, or with Alt held, get this far. Numbers 6 to 9, 11 and 12 are
    // swallowed; the others, 10 among them, pass.
    return taste == 6 || taste == 7 || taste == 8 || taste == 9 || taste == 11 || taste == 12 ? 1 : 0;
}
