// The callbacks of the main window's menu bar and of its two hidden buttons. Each calls one dialog
// or action and then brings the menu bar up to date, since the dialog may have switched ON-Line or
// OFF-Line, changed the device, the card type or the language. They are bound by the names the
// panel file "main.uir" gives them; the service items find theirs by name when picked. Main thread
// only.
#pragma once

// Menu callbacks (menu bar, item number, callback data, panel).
void DatNeu(int bar, int item, void* data, int panel);
void DatLaden(int bar, int item, void* data, int panel);
void DatSpeichern(int bar, int item, void* data, int panel);
void DatDateiInfo(int bar, int item, void* data, int panel);
void DatDrucken(int bar, int item, void* data, int panel);
void OffLine(int bar, int item, void* data, int panel);
void SendParam(int bar, int item, void* data, int panel);
void DatSoftwareDownload(int bar, int item, void* data, int panel);
void DatBeenden(int bar, int item, void* data, int panel);
void ProfGenerator(int bar, int item, void* data, int panel);
void ParVentil(int bar, int item, void* data, int panel);
void ParWirkungsgrad(int bar, int item, void* data, int panel);
void ParRampe(int bar, int item, void* data, int panel);
void ParSollGen(int bar, int item, void* data, int panel);
void ParRegPar(int bar, int item, void* data, int panel);
void ParAllgemein(int bar, int item, void* data, int panel);
void ParTempMessEinst(int bar, int item, void* data, int panel);
void KonfReglerModus(int bar, int item, void* data, int panel);
void KonfBetriebsart(int bar, int item, void* data, int panel);
void KonfAnaAus(int bar, int item, void* data, int panel);
void KonHandbedParam(int bar, int item, void* data, int panel);
void KonfDigEinAus(int bar, int item, void* data, int panel);
void KonfWerk(int bar, int item, void* data, int panel);
void KonfADCSkal(int bar, int item, void* data, int panel);
void KonfWerkSave(int bar, int item, void* data, int panel);
void KonfBusWerkSave(int bar, int item, void* data, int panel);
void KonfClearEEPROM(int bar, int item, void* data, int panel);
void BusInfo(int bar, int item, void* data, int panel);
void BefVentBet(int bar, int item, void* data, int panel);
void BefSollVorgabe(int bar, int item, void* data, int panel);
void BefHandBetrieb(int bar, int item, void* data, int panel);
void BefControl(int bar, int item, void* data, int panel);
void BefFreigabe(int bar, int item, void* data, int panel);
void AnaDaten(int bar, int item, void* data, int panel);
void AnaSigAufz(int bar, int item, void* data, int panel);
void AnaDiagnose(int bar, int item, void* data, int panel);
void AnaTempMessStat(int bar, int item, void* data, int panel);
void Hilfe(int bar, int item, void* data, int panel);
void HilfAchsID(int bar, int item, void* data, int panel);
void HilfWeb(int bar, int item, void* data, int panel);
void HilfInfo(int bar, int item, void* data, int panel);

// Hidden buttons of the main panel; commit only, return 0.
// TimerEnable toggles the status polling: off suspends every timer callback, on resumes them.
int TimerEnable(int panel, int control, int event, void* data, int eventData1, int eventData2);
// HWEnable asks for the service items and adds them to the menu bar.
int HWEnable(int panel, int control, int event, void* data, int eventData1, int eventData2);

// Registers every callback above under its name; must run before the main window is loaded.
// Repeated calls register the same.
void vMenueCallbacksSetzen();
