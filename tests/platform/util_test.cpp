// The clock's speed setting and the Windows-1252 boundary conversion.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/util/charset.h"
#include "platform/util/clock.h"

TEST(Charset, RoundTripOfEveryByte) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    std::string back;
    ASSERT_TRUE(Utf8ToCp1252(Cp1252ToUtf8(all), back));
    EXPECT_EQ(back, all);
}

TEST(Charset, ConversionTable) {
    struct Case {
        const char* utf8;
        const char* cp1252;
    } cases[] = {{"Geräte", "Ger\xE4te"},
                 {"€", "\x80"},
                 {"Größe µ",
                  "Gr\xF6\xDF"
                  "e \xB5"},
                 {"Œ“”", "\x8C\x93\x94"}};
    for (const auto& c : cases) {
        std::string out;
        EXPECT_TRUE(Utf8ToCp1252(c.utf8, out)) << c.utf8;
        EXPECT_EQ(out, c.cp1252) << c.utf8;
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
    }
}

TEST(Charset, RefusesWhatWindows1252CannotHold) {
    std::string out;
    EXPECT_FALSE(Utf8ToCp1252("Ω", out));
    EXPECT_FALSE(Utf8ToCp1252("a\xC3", out));     // cut character
    EXPECT_FALSE(Utf8ToCp1252("\xC0\xAF", out));  // overlong form
    EXPECT_FALSE(IsCp1252Text("日本"));
    EXPECT_TRUE(IsCp1252Text("Ventil Ä"));
}

TEST(Charset, LengthAndCutCountCharacters) {
    EXPECT_EQ(Utf8Length("Übergänge"), 9u);
    EXPECT_EQ(Utf8Cut("Übergänge", 6), "Übergä");
    EXPECT_EQ(Utf8Cut("ab", 5), "ab");
    EXPECT_EQ(Utf8Cut("€x", 1), "€");
    EXPECT_EQ(Utf8Cut("", 3), "");
}

TEST(Clock, SpeedScalesDelaysAndTimeOuts) {
    double before = ClockSpeed();
    SetClockSpeed(10.0);
    EXPECT_EQ(ClockToRealMs(1.0), 100);
    EXPECT_EQ(ClockToRealMs(-1.0), 0);
    SetClockSpeed(0.0);   // ignored
    SetClockSpeed(-2.0);  // ignored
    EXPECT_DOUBLE_EQ(ClockSpeed(), 10.0);
    double t0 = Timer();
    Delay(0.5);  // 50 ms real
    EXPECT_GE(Timer() - t0, 0.5);
    SetClockSpeed(before);
}

// TERV_CLOCK_SPEED set to anything but 1 is told at the program's start: a faster clock, or a value
// that is ignored; unset or 1 tells nothing.
TEST(Clock, ASpeedSettingOtherThanOneIsTold) {
    const char* saved = std::getenv("TERV_CLOCK_SPEED");
    const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
    struct Fall {
        const char* wert;  // nullptr: not set
        const char* hat;   // "" : no notice
    };
    const Fall faelle[] = {
        {nullptr, ""},
        {"", ""},
        {"1", ""},
        {"1.0", ""},
        {"8", "runs 8 times as fast"},
        {"0.5", "runs 0.5 times as fast"},
        {"abc", "is ignored"},
        {"0", "is ignored"},
        {"-2", "is ignored"},
    };
    for (const Fall& f : faelle) {
        if (f.wert)
            ::setenv("TERV_CLOCK_SPEED", f.wert, 1);
        else
            ::unsetenv("TERV_CLOCK_SPEED");
        const std::string hinweis = ClockSpeedNotice();
        SCOPED_TRACE(f.wert ? f.wert : "(not set)");
        if (*f.hat == '\0') {
            EXPECT_EQ(hinweis, "");
        } else {
            EXPECT_NE(hinweis.find(f.hat), std::string::npos) << hinweis;
            EXPECT_NE(hinweis.find("TERV_CLOCK_SPEED"), std::string::npos) << hinweis;
        }
    }
    if (before)
        ::setenv("TERV_CLOCK_SPEED", before->c_str(), 1);
    else
        ::unsetenv("TERV_CLOCK_SPEED");
}

// A change of speed takes effect from the moment it is made: program time neither jumps ahead
// (a running bound would end at once) nor goes back (an elapsed time would turn negative).
TEST(Clock, ChangingTheSpeedKeepsProgramTimeContinuous) {
    const double before = ClockSpeed();
    SetClockSpeed(1.0);
    Delay(0.2);  // program time has passed, so a jump of a speed change would show
    double alt = 1.0;
    for (double speed : {1000.0, 1.0, 0.001, 50.0}) {
        const auto realVorher = std::chrono::steady_clock::now();
        const double vorher = Timer();
        SetClockSpeed(speed);
        const double nachher = Timer();
        const double real =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - realVorher).count();
        EXPECT_GE(nachher, vorher) << "speed " << speed;
        // At most what the real time between the reads adds at the faster of the two speeds.
        EXPECT_LE(nachher - vorher, real * std::max(alt, speed) + 1e-6) << "speed " << speed;
        alt = speed;
    }
    SetClockSpeed(before);
}

// A hurry runs the clock faster until a byte moves on a line, ends at a speed set or EndHurry, and
// does not stack; the speed it goes back to is the one set before it.
TEST(Clock, AHurryLastsUntilTheNextByteOnALine) {
    const double before = ClockSpeed();
    SetClockSpeed(2.0);
    HurryClock(1.0);  // no hurry: not faster
    EXPECT_DOUBLE_EQ(ClockSpeed(), 2.0);
    HurryClock(10.0);
    EXPECT_DOUBLE_EQ(ClockSpeed(), 20.0);
    HurryClock(10.0);  // already hurrying
    EXPECT_DOUBLE_EQ(ClockSpeed(), 20.0);
    const unsigned long verkehr = LineTraffic();
    NoteLineTraffic();
    EXPECT_EQ(LineTraffic(), verkehr + 1);
    EXPECT_DOUBLE_EQ(ClockSpeed(), 2.0);
    NoteLineTraffic();  // no hurry: stays
    EXPECT_DOUBLE_EQ(ClockSpeed(), 2.0);
    HurryClock(4.0);
    EndHurry();
    EXPECT_DOUBLE_EQ(ClockSpeed(), 2.0);
    HurryClock(4.0);
    SetClockSpeed(3.0);  // a speed set ends the hurry: a byte later keeps it
    NoteLineTraffic();
    EXPECT_DOUBLE_EQ(ClockSpeed(), 3.0);
    SetClockSpeed(before);
}
