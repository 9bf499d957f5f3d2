// "main.uir": the main panel (device picture, status timer, two hidden buttons) and menu bar 1 of
// the main window with its nine menus, 49 items and 11 separators, their
// texts as loaded (the frame labels them in the current language afterwards) and their callbacks
// by name.
#include "ui/main_file.h"

#include "platform/gui/panel_desc.h"

namespace {

// Describes the main panel and its menu bar as one constant object and makes it known to the GUI
// layer under its file name. Punkt, Trenner and VerborgeneTaste build the repeated entries of
// kMainDatei while the program starts. iMainDateiRegistrieren then runs Registrieren once: it
// walks the finished description, gives a do-nothing function to callback names that have none so
// far, and only then registers the description. Callbacks are tied to entries by name alone, so a
// name here must match the string its function is registered under.
MenuItemDesc Punkt(int id, const char* text, const char* callback) {
    // The first of the three flags marks a separator, as Trenner shows by setting it; an ordinary
    // item leaves all three off.
    return MenuItemDesc{id, text, callback, false, false, false, 0};
}

// A separator carries an id of its own but no callback. The null pointer matters: Registrieren
// tests for it before any lookup, so separators never reach FindMenuCallback.
MenuItemDesc Trenner(int id) {
    // Apart from the empty text and the null callback, only the fourth value differs from what
    // Punkt builds.
    return MenuItemDesc{id, "", nullptr, true, false, false, 0};
}

// A hidden button: no label, transparent, one pixel, operated by its key combination only.
CtrlDesc VerborgeneTaste(int id, int taste, const char* callback) {
    // The four numbers are top, left, height and width, in the same order as for the background
    // picture, so the button covers one pixel in the panel's top left corner. The shortcut
    // attribute is what makes it usable, and two buttons on the same panel need different key
    // values.
    return CtrlDesc{id,
                    CTRL_FLAT_BUTTON,
                    "",
                    0,
                    0,
                    1,
                    1,
                    callback,
                    {AttrInt(ATTR_LABEL_VISIBLE, 0), AttrInt(ATTR_BACKCOLOR, VAL_TRANSPARENT),
                     AttrInt(ATTR_SHORTCUT_KEY, taste)},
                    {},
                    {}};
}

// The constants' numbers do not follow the order of the entries: MENU_MENU8 stands second in the
// bar, and MENU_MENU1_PUNKT11 stands between PUNKT7 and PUNKT8. Position therefore must not be
// derived from a name. Several entries share one callback, for example DatSpeichern for both save
// items and BefEinrichten for three items, so such a function has to tell from its arguments which
// entry was picked. The background picture has the panel's own size, 600 by 800; a change to one
// needs the same change to the other. The status timer's interval is 2.0 seconds.
const PanelFileDesc kMainDatei{
    MAIN_DATEI,
    {
        PanelDesc{MAINPANEL,
                  "TERV QMR/VL6",
                  VAL_AUTO_CENTER,
                  VAL_AUTO_CENTER,
                  600,
                  800,
                  "PanelCallback",
                  {
                      CtrlDesc{MAINPANEL_BACKGROUND, CTRL_PICTURE, "", 0, 0, 600, 800, nullptr, {}, {}, {}},
                      VerborgeneTaste(MAINPANEL_TIMER_ENABLE, TASTE_STATUSABFRAGE, "TimerEnable"),
                      VerborgeneTaste(MAINPANEL_TASTE_HIDDEN_0, TASTE_SERVICE, "HWEnable"),
                      CtrlDesc{MAINPANEL_TIMER,
                               CTRL_TIMER,
                               "",
                               0,
                               0,
                               -1,
                               -1,
                               "GetKartenStatus",
                               {AttrDouble(ATTR_INTERVAL, 2.0)},
                               {},
                               {}},
                  }},
    },
    {
        MenuBarDesc{
            MENU,
            {
                MenuDesc{MENU_MENU1,
                         "Datei",
                         {
                             Punkt(MENU_MENU1_PUNKT1, "Neu", "DatNeu"),
                             Punkt(MENU_MENU1_PUNKT2, "Laden...", "DatLaden"),
                             Punkt(MENU_MENU1_PUNKT3, "Speichern", "DatSpeichern"),
                             Punkt(MENU_MENU1_PUNKT4, "Speichern unter...", "DatSpeichern"),
                             Punkt(MENU_MENU1_PUNKT5, "Drucken...", "DatDrucken"),
                             Punkt(MENU_MENU1_PUNKT6, "Datei-Info", "DatDateiInfo"),
                             Trenner(MENU_MENU1_SEPARATOR),
                             Punkt(MENU_MENU1_PUNKT7, "Off Line", "OffLine"),
                             Punkt(MENU_MENU1_PUNKT11, "Parameter senden", "SendParam"),
                             Punkt(MENU_MENU1_PUNKT8, "Achsregler Datensatz-Info", "DatDateiInfo"),
                             Trenner(MENU_MENU1_SEPARATOR_2),
                             Punkt(MENU_MENU1_PUNKT9, "Download", "DatSoftwareDownload"),
                             Trenner(MENU_MENU1_SEPARATOR_5),
                             Punkt(MENU_MENU1_PUNKT10, "Beenden", "DatBeenden"),
                         }},
                MenuDesc{MENU_MENU8,
                         "Profile",
                         {
                             Punkt(MENU_MENU8_PUNKT1, "Profilgenerator", "ProfGenerator"),
                         }},
                MenuDesc{MENU_MENU2,
                         "Parameter",
                         {
                             Punkt(MENU_MENU2_PUNKT1, "Ventile", "ParVentil"),
                             Punkt(MENU_MENU2_PUNKT6, "Wirkungsgrad", "ParWirkungsgrad"),
                             Punkt(MENU_MENU2_PUNKT2, "Rampen", "ParRampe"),
                             Punkt(MENU_MENU2_PUNKT3, "Sollwert Generator", "ParSollGen"),
                             Punkt(MENU_MENU2_PUNKT4, "Regler", "ParRegPar"),
                             Punkt(MENU_MENU2_PUNKT5, "Allgemein", "ParAllgemein"),
                         }},
                MenuDesc{MENU_MENU3,
                         "Konfiguration",
                         {
                             Punkt(MENU_MENU3_PUNKT1, "Reglertyp", "KonfReglerModus"),
                             Punkt(MENU_MENU3_PUNKT2, "Betriebsart", "KonfBetriebsart"),
                             Punkt(MENU_MENU3_PUNKT3, "Signal Skalierung", "KonfEingang"),
                             Punkt(MENU_MENU3_PUNKT8, "Analogausgang", "KonfAnaAus"),
                             Punkt(MENU_MENU3_PUNKT9, "Handbedienungs Parameter", "KonHandbedParam"),
                             Punkt(MENU_MENU3_PUNKT4, "Digitale E/A", "KonfDigEinAus"),
                             Trenner(MENU_MENU3_SEPARATOR_3),
                             Punkt(MENU_MENU3_PUNKT5, "Werkseinstellungen laden", "KonfWerk"),
                             Punkt(MENU_MENU3_PUNKT10, "ADC Skalierung", "KonfADCSkal"),
                             Trenner(MENU_MENU3_SEPARATOR_4),
                             Punkt(MENU_MENU3_PUNKT6, "Schnittstelle", "KonfSchnitt"),
                             Trenner(MENU_MENU3_SEPARATOR_6),
                             Punkt(MENU_MENU3_PUNKT7, "Sprache", "KonfSprachWahl"),
                         }},
                MenuDesc{MENU_MENU4,
                         "Befehle",
                         {
                             Punkt(MENU_MENU4_PUNKT5, "Sollwertvorgabe", "BefSollVorgabe"),
                             Punkt(MENU_MENU4_PUNKT1, "Direkte Ventil Betätigung", "BefVentBet"),
                             Punkt(MENU_MENU4_PUNKT4, "Handbetrieb", "BefHandBetrieb"),
                             Trenner(MENU_MENU4_SEPARATOR_11),
                             Punkt(MENU_MENU4_PUNKT2, "Local Control", "BefControl"),
                             Punkt(MENU_MENU4_PUNKT3, "Freigabe", "BefFreigabe"),
                         }},
                MenuDesc{MENU_MENU5,
                         "Feldbus",
                         {
                             Punkt(MENU_MENU5_PUNKT1, "Feldbus-Info", "BusInfo"),
                             Punkt(MENU_MENU5_PUNKT2, "Feldbus Parameter", "BusParam"),
                         }},
                MenuDesc{MENU_MENU9,
                         "Einrichten",
                         {
                             Punkt(MENU_MENU9_PUNKT1, "Aktiv", "BefEinrichten"),
                             Trenner(MENU_MENU9_SEPARATOR_10),
                             Punkt(MENU_MENU9_PUNKT2, "Position", "BefEinrichten"),
                             Punkt(MENU_MENU9_PUNKT3, "Druck", "BefEinrichten"),
                         }},
                MenuDesc{MENU_MENU6,
                         "Analyse",
                         {
                             Punkt(MENU_MENU6_PUNKT1, "Daten", "AnaDaten"),
                             Punkt(MENU_MENU6_PUNKT2, "Signalaufzeichnung", "AnaSigAufz"),
                             Trenner(MENU_MENU6_SEPARATOR_7),
                             Punkt(MENU_MENU6_PUNKT3, "Diagnose", "AnaDiagnose"),
                             Punkt(MENU_MENU6_PUNKT4, "Temperatur Statistik", "AnaTempMessStat"),
                         }},
                MenuDesc{MENU_MENU7,
                         "Hilfe",
                         {
                             Punkt(MENU_MENU7_PUNKT1, "Funktionsbeschreibung", "Hilfe"),
                             Punkt(MENU_MENU7_PUNKT2, "Inhalt", "Hilfe"),
                             Punkt(MENU_MENU7_PUNKT3, "Index...", "Hilfe"),
                             Punkt(MENU_MENU7_PUNKT7, "Schritt für Schritt", "Hilfe"),
                             Trenner(MENU_MENU7_SEPARATOR_8),
                             Punkt(MENU_MENU7_PUNKT4, "QMR Identifikation", "HilfAchsID"),
                             Trenner(MENU_MENU7_SEPARATOR_9),
                             Punkt(MENU_MENU7_PUNKT6, "MORVELAN im Web", "HilfWeb"),
                             Punkt(MENU_MENU7_PUNKT5, "Info", "HilfInfo"),
                         }},
            },
        },
    },
};

// Stands in for a menu callback that is not registered yet: the pick does nothing (it must not
// become a stray user event that the next dialog loop takes).
void KeineAktion(int, int, void*, int) {}
// The same for a button of the main panel: its commit is swallowed.
int KeineTastenAktion(int, int, int event, void*, int, int) {
    // Only a commit gives 1. Other events give 0, which also covers the status timer, because
    // Registrieren hands this same function to a control of any kind whose callback name is not
    // found.
    return event == EVENT_COMMIT ? 1 : 0;
}

// Callbacks registered before this call are found by name and kept; the placeholders fill only the
// gaps. The result is true when the GUI layer accepted the description.
bool Registrieren() {
    // The lookup before each registration also deals with names that occur more than once. With
    // nothing registered under "Hilfe", the first of its four items registers KeineAktion, and the
    // other three find that entry and add nothing.
    for (const MenuBarDesc& bar : kMainDatei.menuBars)
        for (const MenuDesc& menu : bar.menus)
            for (const MenuItemDesc& item : menu.items)
                if (item.callback && !FindMenuCallback(item.callback))
                    RegisterMenuCallback(item.callback, KeineAktion);
    // Controls have their own lookup and their own placeholder, since their callbacks return an
    // int and take other arguments than menu callbacks. The background picture has no callback and
    // is skipped. The loop looks at the controls' names only, not at the panel's own
    // "PanelCallback".
    for (const PanelDesc& panel : kMainDatei.panels)
        for (const CtrlDesc& ctrl : panel.controls)
            if (ctrl.callback && !FindCtrlCallback(ctrl.callback))
                RegisterCtrlCallback(ctrl.callback, KeineTastenAktion);
    // This comes last, so that the names in the description already have a function when the
    // description becomes known. A pointer is passed rather than a copy; kMainDatei has static
    // storage and stays valid until the program ends.
    return RegisterPanelFile(&kMainDatei) == 0;
}

}  // namespace

// May be called as often as wanted, for instance before each use of the main panel; calls after
// the first change nothing.
int iMainDateiRegistrieren() {
    // The initialiser of a local static runs on the first pass only, and the language makes a
    // second thread wait until it is done. A result of false is kept as well, so the registration
    // is not tried again.
    static const bool registriert = Registrieren();
    (void)registriert;
    // The value is 0 on each call and does not depend on registriert.
    return 0;
}
