// Konfiguration > Signal Skalierung typed into as people type: the window opened as a menu pick
// opens it, keys at 40 ms one after the other through the window system into whatever field has the
// focus, Tab or Shift+Tab between the values, never Ctrl+A. Each write of a value is answered while
// the next value is being typed; the card must get exactly the values typed, each once, in order.
#include <QTimer>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "devsim/faults.h"
#include "dialogs/scaling_windows.h"
#include "konfig_fixture.h"
#include "state/factors.h"

// The window system's entry point for keys, as QTest's window functions use it (Qt GUI).
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace {

constexpr int kSkalierung = 191;
constexpr int kOffsetA = 1;

struct GetipptFall {
    const char* name;
    const char* tasten;  // '\t' Tab, '\b' Shift+Tab
    const char* fehler;  // a fault of the card, nullptr none
    // The values in the order they are written.
    std::vector<std::pair<int, double>> werte;
};

class SkalierungGetippt : public KonfigTest {
  protected:
    // A key pressed and let go while the open window has the keyboard.
    static void Tippe(char z) {
        gui::Panel* p = gui::FindPanel(Fenster());
        QWindow* w = p && p->window ? p->window->window()->windowHandle() : nullptr;
        ASSERT_NE(w, nullptr);
        int taste = z;
        Qt::KeyboardModifiers mods = Qt::NoModifier;
        QString text(QChar::fromLatin1(z));
        if (z == '\t') taste = Qt::Key_Tab;
        if (z == '\b') {
            taste = Qt::Key_Backtab;
            mods = Qt::ShiftModifier;
            text.clear();
        }
        qt_handleKeyEvent(w, QEvent::KeyPress, taste, mods, text);
        qt_handleKeyEvent(w, QEvent::KeyRelease, taste, mods, text);
    }

    void Tippen(const GetipptFall& f) {
        Konfig(0, devsim::Family::Qmr);
        if (f.fehler) {
            devsim::Fault fault;
            std::string meldung;
            ASSERT_TRUE(devsim::ParseFault(f.fehler, fault, meldung)) << meldung;
            sim->SetFaults({fault});
        }
        const std::string tasten = f.tasten;
        QTimer uhr;
        uhr.setInterval(40);
        uhr.setTimerType(Qt::PreciseTimer);
        auto naechste = std::make_shared<std::size_t>(0);
        QObject::connect(&uhr, &QTimer::timeout, [&uhr, naechste, tasten]() {
            if (*naechste >= tasten.size()) return uhr.stop();
            Tippe(tasten[(*naechste)++]);
        });
        auto ab = std::make_shared<std::size_t>(0);
        Tun([&uhr, ab, this]() {
            *ab = OhneSatzwahl().size();
            // The window opens on Skalierung, the first field of its tab order.
            const ParamEintrag* e = Eintrag(kSkalierung);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(GetActiveCtrl(e->iPanel), e->iCtrl) << "the window opened elsewhere";
            gui::FindPanel(Fenster())->window->window()->activateWindow();
            ProcessSystemEvents();
            uhr.start();
        });
        // Once the typist is done and the card has the writes, Cancel; the data set holds what was
        // typed until then (Cancel puts it back), so it is read first.
        const std::size_t anzahl = f.werte.size();
        std::vector<double> gehalten;
        std::vector<std::string> erwartet;
        boxen->Aktion(
            [&]() {
                for (const auto& [nr, wert] : f.werte) {
                    gehalten.push_back(Wert(nr));
                    erwartet.push_back(Geschrieben(nr));
                }
                ScriptCommit(Fenster(), ParFenster.pFormat->iAbbrechenButton);
            },
            [&uhr, ab, anzahl, this]() {
                return Bereit() && !uhr.isActive() && OhneSatzwahl().size() >= *ab + anzahl;
            });
        AusMenue(vKonfigSollwertSkalierung);
        EXPECT_EQ(boxen->MitKnoepfen(), 0) << boxen->Bericht();
        ASSERT_EQ(gehalten.size(), anzahl);
        for (std::size_t k = 0; k < anzahl; ++k) {
            const auto& [nr, wert] = f.werte[k];
            double raster = 0.0;
            iGetParamFaktorGesamt(&raster, nr);
            EXPECT_NEAR(gehalten[k], wert, raster / 2 + 1e-9) << nr;
        }
        const auto alle = OhneSatzwahl();
        const std::vector<std::string> danach(
            alle.begin() + static_cast<std::ptrdiff_t>(std::min(*ab, alle.size())), alle.end());
        EXPECT_EQ(danach, erwartet) << Liste(danach);
    }
};

// On a QMR amplifier, from the field the window opens on (Skalierung, then Offset A).
TEST_P(SkalierungGetippt, ValuesTypedAt40MsAKeyReachTheCard) {
    const GetipptFall faelle[] = {
        // Skalierung's write is answered while 1.3 is typed (was: 1.3 lost, Offset A's old value
        // written back).
        {"TabAfterEach", "12.5\t1.3\t", nullptr, {{kSkalierung, 12.5}, {kOffsetA, 1.3}}},
        // Offset A's write is answered while 12.5 is typed (was: Skalierung 0.500).
        {"ShiftTabBack", "\t1.3\b12.5\t", nullptr, {{kOffsetA, 1.3}, {kSkalierung, 12.5}}},
        {"CardLate", "12.5\t1.3\t", "late=600:part=text", {{kSkalierung, 12.5}, {kOffsetA, 1.3}}},
    };
    for (const GetipptFall& f : faelle) {
        SCOPED_TRACE(f.name);
        Tippen(f);
        if (HasFatalFailure()) return;
        TearDown();
        SetUp();
    }
}

INSTANTIATE_TEST_SUITE_P(Rs232, SkalierungGetippt, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
