// The status line on a test panel: the layout arithmetic, the width warning, writes and reads with
// their colours, the fitting of a text to a narrowing field, and calls without a status line.
#include "ui/status_line.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <string>
#include <vector>

#include "platform/gui/gui.h"
#include "platform/gui/gui_internal.h"
#include "support/scripted_user.h"

namespace {

class StatusLine : public ::testing::Test {
  protected:
    void SetUp() override {
        ScriptBegin();
        vStatuszeileVergessen();
        panel_ = NewPanel(0, "Status", 10, 10, 300, 1000);
        ASSERT_GT(panel_, 0);
        SetPanelAttribute(panel_, ATTR_BACKCOLOR, 0xD0D0D0);
    }
    void TearDown() override {
        vStatuszeileVergessen();
        DiscardPanel(panel_);
        ScriptEnd();
    }

    // Left and width of every control of the panel in creation order (the fields).
    struct Platz {
        int links, breite, oben;
    };
    // The field controls: the panel's only controls, in creation order (ascending ids).
    std::vector<int> Felder() {
        std::vector<int> ids;
        int x = 0;
        for (int id = 1; id < 200; ++id)
            if (GetCtrlAttribute(panel_, id, ATTR_LEFT, &x) == 0) ids.push_back(id);
        return ids;
    }
    int Feld(int feld) {
        const auto ids = Felder();
        return feld < static_cast<int>(ids.size()) ? ids[static_cast<std::size_t>(feld)] : -1;
    }
    std::vector<Platz> Plaetze(int anzahl) {
        std::vector<Platz> p;
        for (int id : Felder()) {
            if (static_cast<int>(p.size()) == anzahl) break;
            Platz x{};
            GetCtrlAttribute(panel_, id, ATTR_LEFT, &x.links);
            GetCtrlAttribute(panel_, id, ATTR_WIDTH, &x.breite);
            GetCtrlAttribute(panel_, id, ATTR_TOP, &x.oben);
            p.push_back(x);
        }
        return p;
    }

    std::string Lesen(int feld) {
        char puffer[64];
        EXPECT_EQ(STATUSZEILE_LESEN(puffer, sizeof puffer, feld), 0);
        return puffer;
    }

    int panel_ = 0;
};

TEST_F(StatusLine, LayoutArithmetic) {
    struct Fall {
        std::vector<int> breiten;
        bool warnung;
        std::vector<int> links;
        std::vector<int> weiten;
    };
    const std::vector<Fall> faelle = {
        {{9, 8, 8, 8, 16, 9, 7, 7, 7, 7, 7, 7},
         false,
         {0, 88, 168, 248, 328, 488, 578, 648, 718, 788, 858, 928},
         {90, 80, 80, 80, 160, 90, 70, 70, 70, 70, 70, 72}},
        {{-1, 0, 0}, false, {0, 331, 662}, {333, 333, 338}},
        {{33, 33, 33}, true, {0, 331, 662}, {333, 333, 338}},
        {{34, 34, 33}, true, {0, 331, 662}, {333, 333, 338}},
        {{110, -10}, true, {0, 498}, {500, 502}},
        {{100}, false, {0}, {1000}},
    };
    for (const Fall& f : faelle) {
        vStatuszeileVergessen();
        DiscardPanel(panel_);
        panel_ = NewPanel(0, "Status", 10, 10, 300, 1000);
        const std::size_t vorher = ScriptPopups().size();
        std::vector<int> breiten = f.breiten;
        STATUSZEILE_ERSTELLEN(panel_, breiten.data(), static_cast<int>(breiten.size()));
        const bool gewarnt = ScriptPopups().size() > vorher;
        EXPECT_EQ(gewarnt, f.warnung) << f.breiten[0];
        if (f.warnung) {
            const PopupRecord& p = ScriptPopups().back();
            EXPECT_EQ(p.title, "Warnung");
            const int summe = [&] {
                int s = 0;
                for (int b : f.breiten) s += b;
                return s;
            }();
            EXPECT_NE(p.text.find(summe > 100 ? "mehr als 100%" : "weniger als 100%"), std::string::npos)
                << p.text;
            EXPECT_EQ(breiten[0], -1);
        }
        const auto plaetze = Plaetze(static_cast<int>(f.links.size()));
        ASSERT_EQ(plaetze.size(), f.links.size());
        for (std::size_t i = 0; i < plaetze.size(); ++i) {
            EXPECT_EQ(plaetze[i].links, f.links[i]) << "field " << i;
            EXPECT_EQ(plaetze[i].breite, f.weiten[i]) << "field " << i;
            EXPECT_EQ(plaetze[i].oben, 300 - 19) << "field " << i;
        }
        EXPECT_EQ(plaetze.back().links + plaetze.back().breite, 1000);
    }
}

TEST_F(StatusLine, FollowsThePanelSize) {
    int breiten[] = {50, 50};
    STATUSZEILE_ERSTELLEN(panel_, breiten, 2);
    SetPanelSize(panel_, 200, 600);
    STATUSZEILE_ANORDNEN();
    const auto p = Plaetze(2);
    EXPECT_EQ(p[1].links, 298);
    EXPECT_EQ(p[1].links + p[1].breite, 600);
    EXPECT_EQ(p[0].oben, 200 - 19);
}

TEST_F(StatusLine, WritesAndReadsWithColours) {
    int breiten[] = {-1};
    STATUSZEILE_ERSTELLEN(panel_, breiten, 3);
    EXPECT_EQ(StatusFarben[0], 0xD0D0D0);

    EXPECT_EQ(STATUSZEILE_SCHREIBEN("ON-Line", 2, 1, 3), 0);
    EXPECT_EQ(Lesen(2), "ON-Line");
    int laenge = -1;
    EXPECT_EQ(STATUSZEILE_TEXTLAENGE(&laenge, 2), 0);
    EXPECT_EQ(laenge, 7);
    int farbe = 0;
    GetCtrlAttribute(panel_, Feld(2), ATTR_TEXT_COLOR, &farbe);
    EXPECT_EQ(farbe, VAL_BLACK);
    GetCtrlAttribute(panel_, Feld(2), ATTR_TEXT_BGCOLOR, &farbe);
    EXPECT_EQ(farbe, VAL_GREEN);

    // Colour codes outside 0 to 7: black text on the panel's background.
    for (int code : {8, -1}) {
        EXPECT_EQ(STATUSZEILE_SCHREIBEN("x", 1, code, code), 0);
        GetCtrlAttribute(panel_, Feld(1), ATTR_TEXT_COLOR, &farbe);
        EXPECT_EQ(farbe, VAL_BLACK);
        GetCtrlAttribute(panel_, Feld(1), ATTR_TEXT_BGCOLOR, &farbe);
        EXPECT_EQ(farbe, 0xD0D0D0);
    }

    // The empty text shows two blanks and reads back as "" of length 0.
    EXPECT_EQ(STATUSZEILE_SCHREIBEN("", 0, 1, 0), 0);
    std::string gezeigt;
    GetCtrlVal(panel_, Feld(0), &gezeigt);
    EXPECT_EQ(gezeigt, "  ");
    EXPECT_EQ(Lesen(0), "");
    EXPECT_EQ(STATUSZEILE_TEXTLAENGE(&laenge, 0), 0);
    EXPECT_EQ(laenge, 0);

    // Field n and negative fields: 1, nothing changed.
    char puffer[8] = "unused";
    for (int feld : {3, -1, 20}) {
        EXPECT_EQ(STATUSZEILE_SCHREIBEN("neu", feld, 1, 0), 1);
        EXPECT_EQ(STATUSZEILE_LESEN(puffer, sizeof puffer, feld), 1);
        EXPECT_EQ(STATUSZEILE_TEXTLAENGE(&laenge, feld), 1);
    }
    EXPECT_STREQ(puffer, "unused");
    EXPECT_EQ(Lesen(2), "ON-Line");
}

TEST_F(StatusLine, ReadingIsBoundedByTheBufferAndNeverSplitsACharacter) {
    int breiten[] = {-1};
    STATUSZEILE_ERSTELLEN(panel_, breiten, 1);
    // A field never written reads "" with length 0.
    EXPECT_EQ(Lesen(0), "");
    int laenge = -1;
    EXPECT_EQ(STATUSZEILE_TEXTLAENGE(&laenge, 0), 0);
    EXPECT_EQ(laenge, 0);

    ASSERT_EQ(STATUSZEILE_SCHREIBEN("Grüße", 0, 1, 0), 0);
    EXPECT_EQ(STATUSZEILE_TEXTLAENGE(&laenge, 0), 0);
    EXPECT_EQ(laenge, 5);
    char klein[5] = {'#', '#', '#', '#', '#'};
    EXPECT_EQ(STATUSZEILE_LESEN(klein, 4, 0), 0);  // "Gr" + the first byte of "ü" would split it
    EXPECT_STREQ(klein, "Gr");
    EXPECT_EQ(klein[4], '#');
    char genau[8];
    EXPECT_EQ(STATUSZEILE_LESEN(genau, sizeof genau, 0), 0);
    EXPECT_STREQ(genau, "Grüße");
}

// The text shortened step by step as its field narrows, measured in the field's own font.
// A text too wide for its field is first shown whole in a smaller font, down to 70 % of the field's
// font size (whole points), and only then shortened, in that smallest font.
TEST_F(StatusLine, TextIsShownSmallerThenShortenedToItsField) {
    int breiten[] = {-1};
    STATUSZEILE_ERSTELLEN(panel_, breiten, 1);
    int punkte = 0;
    ASSERT_EQ(GetCtrlAttribute(panel_, Feld(0), ATTR_TEXT_POINT_SIZE, &punkte), 0);
    ASSERT_GE(punkte, 4);
    const int kleinste = punkte * 70 / 100;
    const std::string text = "Parameter inconsistency";
    // What the field shows, longest first: the whole text, then " " + k characters + ".. ".
    std::vector<std::string> stufen = {" " + text + " "};
    for (int k = 20; k >= 0; --k) stufen.push_back(" " + text.substr(0, static_cast<std::size_t>(k)) + ".. ");
    // Their widths in each font size from the field's own down to the smallest.
    std::vector<std::vector<int>> weiten;  // [size - kleinste][stufe]
    for (int p = kleinste; p <= punkte; ++p) {
        SetCtrlAttribute(panel_, Feld(0), ATTR_TEXT_POINT_SIZE, p);
        weiten.emplace_back();
        for (const std::string& s : stufen) {
            int w = 0;
            ASSERT_EQ(GetCtrlTextWidth(panel_, Feld(0), s, &w), 0);
            weiten.back().push_back(w);
        }
    }
    SetCtrlAttribute(panel_, Feld(0), ATTR_TEXT_POINT_SIZE, punkte);
    const int ganz = weiten.back()[0];
    int gekuerzt = 0, kleiner = 0;
    for (int feldBreite = ganz + 4; feldBreite > 4; feldBreite -= 3) {
        SetPanelSize(panel_, 300, feldBreite);
        STATUSZEILE_ANORDNEN();
        int tatsaechlich = 0;
        GetCtrlAttribute(panel_, Feld(0), ATTR_WIDTH, &tatsaechlich);
        ASSERT_EQ(STATUSZEILE_SCHREIBEN(text.c_str(), 0, 4, 4), 0);
        // The largest size that holds the whole text; else the smallest with the longest cut that fits.
        std::string erwartet;
        int erwarteteGroesse = kleinste;
        for (int p = punkte; p >= kleinste && erwartet.empty(); --p)
            if (weiten[static_cast<std::size_t>(p - kleinste)][0] <= tatsaechlich - 2) {
                erwartet = stufen[0];
                erwarteteGroesse = p;
            }
        for (std::size_t i = 1; i < stufen.size() && erwartet.empty(); ++i)
            if (weiten[0][i] <= tatsaechlich - 2) erwartet = stufen[i];
        std::string gezeigt;
        GetCtrlVal(panel_, Feld(0), &gezeigt);
        int groesse = 0;
        GetCtrlAttribute(panel_, Feld(0), ATTR_TEXT_POINT_SIZE, &groesse);
        EXPECT_EQ(gezeigt, erwartet) << "field width " << tatsaechlich;
        if (!erwartet.empty()) {
            EXPECT_EQ(groesse, erwarteteGroesse) << "field width " << tatsaechlich;
        }
        if (erwartet == stufen[0] && groesse < punkte) ++kleiner;
        if (!erwartet.empty() && erwartet != stufen[0]) ++gekuerzt;
    }
    EXPECT_GT(kleiner, 2);
    EXPECT_GT(gekuerzt, 5);

    // The first shortening as the text says: a blank, 20 characters, two dots and a blank.
    SetPanelSize(panel_, 300, weiten[0][1] + 2);
    STATUSZEILE_ANORDNEN();
    STATUSZEILE_SCHREIBEN(text.c_str(), 0, 1, 0);
    std::string gezeigt;
    GetCtrlVal(panel_, Feld(0), &gezeigt);
    EXPECT_EQ(gezeigt, " Parameter inconsiste.. ");
    // A short text takes the field's own font again.
    STATUSZEILE_SCHREIBEN("Init", 0, 1, 0);
    int groesse = 0;
    GetCtrlAttribute(panel_, Feld(0), ATTR_TEXT_POINT_SIZE, &groesse);
    EXPECT_EQ(groesse, punkte);
}

// The main window on a 1600-pixel-wide screen at twice the scale (or at 144 dpi, which Qt shows at
// one and a half times) is about 790 Qt pixels wide: with the program's field widths, the texts that
// it shows in demo and with a card still show whole.
TEST_F(StatusLine, TheMainWindowsTextsShowWholeInANarrowWindow) {
    int breiten[] = {9, 8, 8, 8, 16, 9, 7, 7, 7, 7, 7, 7};
    SetPanelSize(panel_, 300, gui::FromQt(790, gui::Axis::Horizontal));
    STATUSZEILE_ERSTELLEN(panel_, breiten, 12);
    const struct {
        int feld;
        const char* text;
    } texte[] = {{0, "TERV State:"}, {1, "COM 2"},  {2, "OFF-Line"}, {3, "Demo"},      {5, "Device State:"},
                 {6, "Automatic"},   {8, "Remote"}, {8, "Local"},    {10, "Disabled"}, {11, "Ready"}};
    for (const auto& t : texte) {
        ASSERT_EQ(STATUSZEILE_SCHREIBEN(t.text, t.feld, 1, 0), 0);
        EXPECT_EQ(Lesen(t.feld), t.text);
    }
}

// A field one line high shows its one line and never a scroll bar, also when its window has become
// narrower than its text (a window at twice the scale on a small screen): the text stays on its line.
TEST_F(StatusLine, AFieldShowsItsLineAndNoScrollBarWhenItsWindowNarrows) {
    int breiten[] = {9, 8, 8, 8, 16, 9, 7, 7, 7, 7, 7, 7};
    SetPanelSize(panel_, 300, gui::FromQt(1200, gui::Axis::Horizontal));
    STATUSZEILE_ERSTELLEN(panel_, breiten, 12);
    DisplayPanel(panel_);
    const struct {
        int feld;
        const char* text;
        int hintergrund;
    } texte[] = {{0, "TERV State:", 0}, {1, "COM 2", 0}, {2, "OFF-Line", 2}, {5, "Device State:", 0}};
    for (const auto& t : texte) ASSERT_EQ(STATUSZEILE_SCHREIBEN(t.text, t.feld, 1, t.hintergrund), 0);
    for (int breite : {1200, 700, 450}) {
        SetPanelSize(panel_, 300, gui::FromQt(breite, gui::Axis::Horizontal));
        STATUSZEILE_ANORDNEN();
        ProcessSystemEvents();
        for (const auto& t : texte) {
            SCOPED_TRACE(std::string(t.text) + " at " + std::to_string(breite));
            auto* box = qobject_cast<QPlainTextEdit*>(gui::FindControl(panel_, Feld(t.feld))->widget.data());
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box->verticalScrollBar()->isVisible());
            EXPECT_FALSE(box->horizontalScrollBar()->isVisible());
            EXPECT_GE(box->viewport()->height(), box->fontMetrics().height()) << "the line is cut";
            const QTextBlock line = box->document()->firstBlock();
            ASSERT_TRUE(line.layout());
            EXPECT_EQ(line.layout()->lineCount(), 1) << "the text wrapped";
        }
    }
}

// A field whose window narrows or widens after the text was written shows the text as a write at the
// new width would: shortened with two dots (not cut at the field's edge), and whole again once there
// is room; its colours stay.
TEST_F(StatusLine, AWrittenTextIsFittedAgainWhenItsFieldChangesWidth) {
    int breiten[] = {9, 8, 8, 8, 16, 9, 7, 7, 7, 7, 7, 7};
    const struct {
        int feld;
        const char* text;
        int hintergrund;
    } texte[] = {
        {0, "TERV State:", 0}, {2, "OFF-Line", 2}, {4, "Parameter inconsistency", 4}, {10, "Disabled", 2}};
    const auto gezeigt = [&](int feld, int* groesse, int* farbe) {
        std::string s;
        GetCtrlVal(panel_, Feld(feld), &s);
        GetCtrlAttribute(panel_, Feld(feld), ATTR_TEXT_POINT_SIZE, groesse);
        GetCtrlAttribute(panel_, Feld(feld), ATTR_TEXT_BGCOLOR, farbe);
        return s;
    };
    SetPanelSize(panel_, 300, 1200);
    STATUSZEILE_ERSTELLEN(panel_, breiten, 12);
    for (const auto& t : texte) ASSERT_EQ(STATUSZEILE_SCHREIBEN(t.text, t.feld, 1, t.hintergrund), 0);
    int gekuerzt = 0;
    for (int breite : {1200, 700, 450, 300, 1200}) {
        SetPanelSize(panel_, 300, breite);
        STATUSZEILE_ANORDNEN();
        for (const auto& t : texte) {
            SCOPED_TRACE(std::string(t.text) + " at " + std::to_string(breite));
            int groesse = 0, farbe = 0;
            const std::string nachAnordnen = gezeigt(t.feld, &groesse, &farbe);
            ASSERT_EQ(STATUSZEILE_SCHREIBEN(t.text, t.feld, 1, t.hintergrund), 0);
            int groesseNeu = 0, farbeNeu = 0;
            EXPECT_EQ(nachAnordnen, gezeigt(t.feld, &groesseNeu, &farbeNeu));
            EXPECT_EQ(groesse, groesseNeu);
            EXPECT_EQ(farbe, StatusFarben[t.hintergrund]);
            if (nachAnordnen.find("..") != std::string::npos) ++gekuerzt;
            if (breite == 1200) {
                EXPECT_EQ(nachAnordnen, " " + std::string(t.text) + " ");
            }
        }
    }
    EXPECT_GT(gekuerzt, 0) << "no width shortened a text: the case shows nothing";
}

TEST_F(StatusLine, UmlautsAreCutWhole) {
    int breiten[] = {-1};
    STATUSZEILE_ERSTELLEN(panel_, breiten, 1);
    const std::string text = "ÄÖÜäöüÄÖÜäöüÄÖÜ";
    for (int feldBreite = 200; feldBreite > 4; feldBreite -= 7) {
        SetPanelSize(panel_, 300, feldBreite);
        STATUSZEILE_ANORDNEN();
        ASSERT_EQ(STATUSZEILE_SCHREIBEN(text.c_str(), 0, 1, 0), 0);
        std::string gezeigt;
        GetCtrlVal(panel_, Feld(0), &gezeigt);
        // Valid UTF-8 made of whole umlauts, dots and blanks.
        for (std::size_t i = 0; i < gezeigt.size();) {
            const unsigned char c = static_cast<unsigned char>(gezeigt[i]);
            if (c == ' ' || c == '.') {
                ++i;
                continue;
            }
            ASSERT_EQ(c, 0xC3) << gezeigt;
            ASSERT_LT(i + 1, gezeigt.size());
            i += 2;
        }
    }
}

TEST_F(StatusLine, CallsWithoutAStatusLineDoNothing) {
    // Before creation (a resize of the main panel comes first) and with a count of 0.
    STATUSZEILE_ANORDNEN();
    EXPECT_EQ(STATUSZEILE_SCHREIBEN("x", 0, 1, 0), 1);
    int breiten[] = {100};
    STATUSZEILE_ERSTELLEN(panel_, breiten, 0);
    STATUSZEILE_ANORDNEN();
    EXPECT_EQ(STATUSZEILE_SCHREIBEN("x", 0, 1, 0), 1);
    char puffer[4];
    EXPECT_EQ(STATUSZEILE_LESEN(puffer, sizeof puffer, 0), 1);
    int laenge = 0;
    EXPECT_EQ(STATUSZEILE_TEXTLAENGE(&laenge, 0), 1);
    STATUSZEILE_ERSTELLEN(panel_, breiten, -3);
    EXPECT_EQ(STATUSZEILE_SCHREIBEN("x", 0, 1, 0), 1);
    EXPECT_TRUE(ScriptPopups().empty());
    EXPECT_TRUE(Felder().empty());  // no field was made
}

TEST_F(StatusLine, MoreThanTwentyFieldsAreCut) {
    std::vector<int> breiten(25, 4);
    STATUSZEILE_ERSTELLEN(panel_, breiten.data(), 25);  // 20 x 4 = 80: warning, equal widths
    EXPECT_EQ(STATUSZEILE_SCHREIBEN("x", 19, 1, 0), 0);
    EXPECT_EQ(STATUSZEILE_SCHREIBEN("x", 20, 1, 0), 1);
    ASSERT_EQ(ScriptPopups().size(), 1u);
    EXPECT_NE(ScriptPopups()[0].text.find("weniger"), std::string::npos);
}

TEST_F(StatusLine, ErrorPopupTexts) {
    STATUSZEILE_FEHLER(1);
    STATUSZEILE_FEHLER(0);
    STATUSZEILE_FEHLER(UIE_BAD_PANEL);
    ASSERT_EQ(ScriptPopups().size(), 3u);
    EXPECT_EQ(ScriptPopups()[0].title, " Interner Statuszeilen Fehler");
    EXPECT_EQ(ScriptPopups()[0].text, "Fehler 1\n\nUngültige Feld Position");
    EXPECT_EQ(ScriptPopups()[1].text, "Fehler 0\n\nEs ist kein Statuszeilen Fehler vorhanden!");
    EXPECT_EQ(ScriptPopups()[2].text, "Fehler -1\n\n" + UiErrorText(UIE_BAD_PANEL));
}

}  // namespace
