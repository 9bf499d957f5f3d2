// The password dialog driven by real key and mouse events on its widgets: right, second and wrong
// passwords, Cancel, closing through the desktop, the swallowed keys, the 20-character limit, the
// star display and its highlight, damaged settings, the hidden shortcut button, and the dialog as a
// user sees it in German and English.
#include "ui/password_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/gui/gui.h"
#include "platform/gui/gui_internal.h"
#include "platform/util/files.h"
#include "support/menu_pick_window.h"
#include "support/scripted_user.h"
#include "ui/message_box.h"
#include "ui/texts.h"

namespace {

int g_dialog = 0;  // the dialog's panel while it runs

// The user's steps, one taken per wait of an event loop (the dialog's or a message box's); a step
// that answers false is asked again at the next wait.
std::deque<std::function<bool()>> g_schritte;
std::vector<std::string> g_boxen;  // texts of the message boxes answered
int g_leerlauf = 0;

void Schritt() {
    if (g_schritte.empty()) {
        // A dialog left waiting with nothing more to do: end it, the test then fails on its result.
        if (++g_leerlauf >= 20000 && g_dialog) {
            if (g_leerlauf == 20000) ADD_FAILURE() << "the dialog waits with no step left";
            if (iMeldungPanel() != 0)
                ScriptCommit(iMeldungPanel(), TASTE_NEIN);
            else
                ScriptClose(g_dialog);
        }
        return;
    }
    g_leerlauf = 0;
    if (g_schritte.front()()) g_schritte.pop_front();
}

int Oben() {
    return gui::PopupStack().empty() ? 0 : gui::PopupStack().back();
}

QWidget* Widget(int control) {
    gui::Control* c = gui::FindControl(g_dialog, control);
    return c ? c->widget.data() : nullptr;
}

void Taste(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    ASSERT_NE(w, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(w, &release);
}

void Klick(QWidget* w) {
    ASSERT_NE(w, nullptr);
    const QPointF mitte(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, mitte, w->mapToGlobal(mitte), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, mitte, w->mapToGlobal(mitte), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

std::string Wert(int control) {
    std::string s;
    GetCtrlVal(g_dialog, control, &s);
    return s;
}

int Farbe() {
    int f = -1;
    GetCtrlAttribute(g_dialog, KENNW_SP, ATTR_LABEL_COLOR, &f);
    return f;
}

class PasswordDialog : public ::testing::Test {
  protected:
    // Opens the dialog as the program does: from a menu pick inside the main loop.
    static void AusMenue(const std::function<void()>& dialog) { RunFromMenuPick(dialog); }
    void SetUp() override {
        ScriptBegin();
        g_schritte.clear();
        g_boxen.clear();
        g_leerlauf = 0;
        ScriptSetLoopHook(Schritt);
        char muster[] = "/tmp/terv-dialog-XXXXXX";
        ASSERT_NE(mkdtemp(muster), nullptr);
        ordner_ = muster;
        SetProgramDirectory(ordner_);
        std::string h1, h2;
        ASSERT_TRUE(bPasswortHash("Geheim", h1, HashKosten::Minimal));
        ASSERT_TRUE(bPasswortHash("Zweit", h2, HashKosten::Minimal));
        Datei("sServicePasswort=" + h1 + "\nsKennlinienPasswort=" + h1 + "\nsTemperaturPasswort=" + h2 +
              "\n");
        g_dialog = 0;
        // The first action finds the dialog.
        Nach([] { g_dialog = Oben(); });
    }
    void TearDown() override {
        ScriptEnd();
        g_schritte.clear();
        SetProgramDirectory("");
        std::filesystem::remove_all(ordner_);
    }
    void Datei(const std::string& text) {
        std::ofstream f(ordner_ + "/" + PASSWORT_DATEI, std::ios::binary);
        f << text;
    }
    static void Nach(std::function<void()> f) {
        g_schritte.push_back([f] {
            f();
            return true;
        });
    }
    // OK in the next message box, then nothing until it is gone.
    static void BoxOk() {
        g_schritte.push_back([] {
            const int box = iMeldungPanel();
            if (box == 0) return false;
            std::string text;
            GetCtrlVal(box, TEXTMSG, &text);
            g_boxen.push_back(text);
            ScriptCommit(box, TASTE_NEIN);
            return true;
        });
        g_schritte.push_back([] { return iMeldungPanel() == 0; });
    }
    static void Tippen(const std::string& utf8) {
        Nach([utf8] {
            for (QChar c : QString::fromUtf8(utf8.c_str()))
                Taste(Widget(KENNWORT), 0, Qt::NoModifier, QString(c));
        });
    }
    static void Ok() {
        Nach([] { ScriptCommit(g_dialog, OK_TASTE); });
    }
    static void Abbrechen() {
        Nach([] { ScriptCommit(g_dialog, ABBR_TASTE); });
    }
    // Lets the dialog's loop run a few times.
    static void Warten(int n = 3) {
        for (int i = 0; i < n; ++i) Nach([] {});
    }
    std::string ordner_;
};

TEST_F(PasswordDialog, RightPasswordInAnotherCase) {
    std::string sterne, gezeigt;
    Tippen("gEHEIM");
    Nach([&] {
        sterne = Wert(KENNW_SP);
        gezeigt = qobject_cast<QLineEdit*>(Widget(KENNWORT))->displayText().toStdString();
    });
    Ok();
    AusMenue([&]() { EXPECT_EQ(iPasswortDialog(sServicePasswort, KEIN_PASSWORT, 0, 0), 1); });
    EXPECT_EQ(sterne, "******");
    EXPECT_EQ(gezeigt, "");
    EXPECT_TRUE(g_boxen.empty());
    EXPECT_TRUE(gui::PopupStack().empty());
}

// Return in the entry confirms the typed password, as OK does.
TEST_F(PasswordDialog, ReturnInTheEntryConfirms) {
    Tippen("Geheim");
    Nach([] { Taste(Widget(KENNWORT), Qt::Key_Return, Qt::NoModifier, "\r"); });
    AusMenue([&]() { EXPECT_EQ(iPasswortDialog(sServicePasswort, KEIN_PASSWORT, 0, 0), 1); });
    EXPECT_TRUE(g_boxen.empty());
    EXPECT_TRUE(gui::PopupStack().empty());
}

TEST_F(PasswordDialog, SecondPasswordAndTheSameInBoth) {
    Tippen("zweit");
    Ok();
    AusMenue([&]() { EXPECT_EQ(iPasswortDialog(sServicePasswort, sTemperaturPasswort, 0, 0), 2); });
    Nach([] { g_dialog = Oben(); });
    Tippen("Geheim");
    Ok();
    AusMenue([&]() { EXPECT_EQ(iPasswortDialog(sServicePasswort, sKennlinienPasswort, 0, 1), 1); });
    // Without a second setting only the first counts.
    Nach([] { g_dialog = Oben(); });
    Tippen("Zweit");
    Ok();
    BoxOk();
    Abbrechen();
    AusMenue([&]() { EXPECT_EQ(iPasswortDialog(sServicePasswort, KEIN_PASSWORT, 0, 0), 0); });
    ASSERT_EQ(g_boxen.size(), 1u);
}

// The refused text stays in the entry, selected, with the focus: the password typed next replaces it.
TEST_F(PasswordDialog, WrongThenRightKeepsTheTextSelectedWithTheFocus) {
    std::string nachFehler;
    int aktiv = 0, farbe = 0, markiert = 0;
    Tippen("falsch");
    Ok();
    BoxOk();
    Warten();
    Nach([&] {
        nachFehler = Wert(KENNWORT);
        aktiv = GetActiveCtrl(g_dialog);
        farbe = Farbe();
        GetCtrlAttribute(g_dialog, KENNWORT, ATTR_TEXT_SELECTION_LENGTH, &markiert);
    });
    Tippen("GEHEIM");
    Ok();
    AusMenue([&]() { EXPECT_EQ(iPasswortDialog(sServicePasswort, KEIN_PASSWORT, 0, 2), 1); });
    ASSERT_EQ(g_boxen.size(), 1u);
    EXPECT_EQ(g_boxen[0], "Le mot de passe introduit est invalable !");
    EXPECT_EQ(nachFehler, "falsch");
    EXPECT_EQ(markiert, 6);
    EXPECT_EQ(aktiv, KENNWORT);
    EXPECT_EQ(farbe, VAL_BLACK);
}

TEST_F(PasswordDialog, CancelComparesNothing) {
    Datei("sServicePasswort=kaputt\n");
    Tippen("Geheim");
    Abbrechen();
    AusMenue([&]() { EXPECT_EQ(iPasswortDialog(sServicePasswort, KEIN_PASSWORT, 0, 0), 0); });
    EXPECT_TRUE(g_boxen.empty());
    // Closing through the desktop is a Cancel too.
    Nach([] { g_dialog = Oben(); });
    Tippen("Geheim");
    Nach([] { ScriptClose(g_dialog); });
    AusMenue([&]() { EXPECT_EQ(iPasswortDialog(sServicePasswort, KEIN_PASSWORT, 0, 0), 0); });
    EXPECT_TRUE(gui::PopupStack().empty());
    // And so is Escape in the entry.
    Nach([] { g_dialog = Oben(); });
    Tippen("Geheim");
    Nach([] { Taste(Widget(KENNWORT), Qt::Key_Escape); });
    AusMenue([&]() { EXPECT_EQ(iPasswortDialog(sServicePasswort, KEIN_PASSWORT, 0, 0), 0); });
    EXPECT_TRUE(g_boxen.empty());
    EXPECT_TRUE(gui::PopupStack().empty());
}

TEST_F(PasswordDialog, DamagedSettingIsNamedWithItsCommand) {
    std::string h2;
    ASSERT_TRUE(bPasswortHash("Zweit", h2, HashKosten::Minimal));
    Datei("sServicePasswort=$argon2id$kaputt\nsTemperaturPasswort=" + h2 + "\n");
    Tippen("Geheim");
    Ok();
    BoxOk();
    Abbrechen();
    AusMenue([&]() { EXPECT_EQ(iPasswortDialog(sServicePasswort, KEIN_PASSWORT, 0, 1), 0); });
    ASSERT_EQ(g_boxen.size(), 1u);
    const std::string& text = g_boxen[0];
    EXPECT_NE(text.find("\"sServicePasswort\""), std::string::npos) << text;
    EXPECT_NE(text.find(PASSWORT_DATEI), std::string::npos) << text;
    EXPECT_NE(text.find("terv set-password service"), std::string::npos) << text;
    EXPECT_EQ(text.find("Geheim"), std::string::npos);
    // The second setting still works.
    Nach([] { g_dialog = Oben(); });
    Tippen("zweit");
    Ok();
    AusMenue([&]() { EXPECT_EQ(iPasswortDialog(sServicePasswort, sTemperaturPasswort, 0, 1), 2); });
}

TEST_F(PasswordDialog, SwallowedKeysAndTheLimit) {
    std::string nachTasten, sterne1, voll, sterne2;
    Tippen("abc");
    Nach([] {
        for (int key : {Qt::Key_Backspace, Qt::Key_Left, Qt::Key_Delete, Qt::Key_Home, Qt::Key_End,
                        Qt::Key_Up, Qt::Key_F1})
            Taste(Widget(KENNWORT), key);
    });
    Tippen("x");
    Nach([&] {
        nachTasten = Wert(KENNWORT);
        sterne1 = Wert(KENNW_SP);
    });
    Tippen("ÄÖÜ4567890123456789");  // 3 + 1 + 19 = 23 typed, 20 kept
    Nach([&] {
        voll = Wert(KENNWORT);
        sterne2 = Wert(KENNW_SP);
    });
    Abbrechen();
    AusMenue([&]() { EXPECT_EQ(iPasswortDialog(sServicePasswort, KEIN_PASSWORT, 0, 0), 0); });
    EXPECT_EQ(nachTasten, "abcx");
    EXPECT_EQ(sterne1, "****");
    EXPECT_EQ(voll, "abcxÄÖÜ4567890123456");
    EXPECT_EQ(sterne2, std::string(20, '*'));
}

TEST_F(PasswordDialog, HighlightFollowsTheFocus) {
    int nachTab = 0, aktivTab = 0, nachKlick = 0, aktivKlick = 0, amAnfang = 0;
    Nach([&] { amAnfang = Farbe(); });
    Tippen("ab");
    int tabGeschluckt = -1;
    Nach([&] {
        // The entry lets Tab pass; the focus then moves on to OK (offscreen windows are never
        // active, so the move itself is made as the window system would make it).
        tabGeschluckt = ScriptKey(g_dialog, KENNWORT, VAL_TAB_VKEY);
        ScriptFocus(g_dialog, OK_TASTE);
    });
    Warten();
    Nach([&] {
        nachTab = Farbe();
        aktivTab = GetActiveCtrl(g_dialog);
    });
    Nach([] {
        Klick(Widget(KENNW_SP));
        ScriptFocus(g_dialog, KENNW_SP);  // the click's focus, as an active window would take it
    });
    Warten();
    Nach([&] {
        nachKlick = Farbe();
        aktivKlick = GetActiveCtrl(g_dialog);
    });
    Abbrechen();
    AusMenue([&]() { EXPECT_EQ(iPasswortDialog(sServicePasswort, KEIN_PASSWORT, 0, 0), 0); });
    EXPECT_EQ(amAnfang, VAL_BLACK);
    EXPECT_EQ(tabGeschluckt, 0);
    EXPECT_EQ(aktivTab, OK_TASTE);
    EXPECT_EQ(nachTab, VAL_GRAY);
    EXPECT_EQ(aktivKlick, KENNWORT);
    EXPECT_EQ(nachKlick, VAL_BLACK);
}

TEST_F(PasswordDialog, LooksInGermanAndEnglish) {
    const char* ausgabe = std::getenv("TERV_TEST_OUTPUT");
    for (int sprache : {0, 1}) {
        std::string titel, abbrechen, beschriftung;
        int hoehe = 0;
        Nach([] { g_dialog = Oben(); });
        Tippen("Geheim-123");
        Nach([&, sprache] {
            GetPanelAttribute(g_dialog, ATTR_TITLE, &titel);
            GetPanelAttribute(g_dialog, ATTR_HEIGHT, &hoehe);
            GetCtrlAttribute(g_dialog, ABBR_TASTE, ATTR_LABEL_TEXT, &abbrechen);
            GetCtrlAttribute(g_dialog, KENNW_SP, ATTR_LABEL_TEXT, &beschriftung);
            if (ausgabe) {
                std::filesystem::create_directories(ausgabe);
                ScriptGrabPanel(g_dialog, std::string(ausgabe) + "/password_dialog_" +
                                              (sprache == 0 ? "de" : "en") + ".png");
            }
        });
        Abbrechen();
        AusMenue([&]() { EXPECT_EQ(iPasswortDialog(sServicePasswort, KEIN_PASSWORT, 0, sprache), 0); });
        EXPECT_EQ(titel,
                  sprache == 0 ? "Bitte geben Sie Ihr Kennwort ein..." : "Please introduce your key word...");
        EXPECT_EQ(beschriftung, sprache == 0 ? "Kennwort" : "Password");
        EXPECT_EQ(abbrechen, pTextAllg(3, sprache));
        EXPECT_EQ(hoehe, P_KENNW_HOEHE);
    }
}

TEST_F(PasswordDialog, StarsAndKeyFilterHelpers) {
    const int panel = NewPanel(0, "Sterne", 10, 10, 100, 300);
    const int ein = NewCtrl(panel, CTRL_STRING, "", 10, 10);
    const int aus = NewCtrl(panel, CTRL_STRING, "", 40, 10);
    SetCtrlVal(panel, ein, "ÄbcdefÖ");
    EXPECT_EQ(iSterneAnzeigen(panel, ein, aus, 5), 0);
    std::string s;
    GetCtrlVal(panel, aus, &s);
    EXPECT_EQ(s, "*****");
    EXPECT_EQ(iSterneAnzeigen(panel, ein, aus, 101), 1);
    EXPECT_LT(iSterneAnzeigen(panel, 999, aus, 20), 0);

    // The key filter: characters become '*', Delete to Page Up and Left/Right without a character
    // are swallowed, everything else passes.
    InstallCtrlCallback(panel, ein, STRING_CALLBACK, nullptr);
    SetCtrlVal(panel, ein, "");
    auto* edit = qobject_cast<QLineEdit*>(gui::FindControl(panel, ein)->widget.data());
    Taste(edit, 0, Qt::NoModifier, "k");
    Taste(edit, 0, Qt::NoModifier, "ä");
    Taste(edit, Qt::Key_Left);
    Taste(edit, Qt::Key_Home);
    Taste(edit, 0, Qt::NoModifier, "z");
    GetCtrlVal(panel, ein, &s);
    EXPECT_EQ(s, "***");
    Taste(edit, Qt::Key_Backspace);  // passes
    GetCtrlVal(panel, ein, &s);
    EXPECT_EQ(s, "**");
    DiscardPanel(panel);
}

TEST_F(PasswordDialog, HiddenButtonAnswersItsShortcutOnce) {
    const int fenster = NewPanel(0, "Ventile", 10, 10, 200, 300);
    DisplayPanel(fenster);
    int freigabe = 0;
    const int knopf = iNeuPasswortTaste(fenster, 0, 'x', &freigabe, 0);
    ASSERT_GT(knopf, 0);
    int wert = 0;
    GetCtrlAttribute(fenster, knopf, ATTR_WIDTH, &wert);
    EXPECT_EQ(wert, 1);
    GetCtrlAttribute(fenster, knopf, ATTR_TOP, &wert);
    EXPECT_EQ(wert, -15);
    GetCtrlAttribute(fenster, knopf, ATTR_SHORTCUT_KEY, &wert);
    EXPECT_EQ(wert, VAL_MENUKEY_MODIFIER | VAL_UNDERLINE_MODIFIER | VAL_DOWN_ARROW_VKEY);
    QWidget* flaeche = gui::FindPanel(fenster)->window;

    // A wrong password leaves the flag; Cancel ends that try.
    Tippen("nein");
    Ok();
    BoxOk();
    Abbrechen();
    Taste(flaeche, Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(freigabe, 0);
    Nach([] { g_dialog = Oben(); });
    Tippen("geheim");
    Ok();
    Taste(flaeche, Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(freigabe, 1);
    // Unlocked: the shortcut asks no more (the queued action stays unused).
    Nach([] {});
    Taste(flaeche, Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(g_schritte.size(), 1u);
    EXPECT_EQ(freigabe, 1);
    // Another key does nothing either.
    freigabe = 0;
    Taste(flaeche, Qt::Key_Up, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(g_schritte.size(), 1u);
    DiscardPanel(fenster);
}

}  // namespace
