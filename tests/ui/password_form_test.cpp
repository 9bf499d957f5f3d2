// The 23-byte password form: round trips for every key row and length, the clock-chosen row, and the
// refusals (bad mode, short form, bad row, long text, length fields that would read past the form).
#include "ui/password_form.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A form built by hand: row character, the two length bytes as given, text and filler, shifted.
std::string Form(int zeile, char zehner, char einer, const std::string& rest) {
    std::string roh;
    roh += static_cast<char>('0' + PASSWORT_VERSATZ + zeile);
    roh += zehner;
    roh += einer;
    roh += rest;
    roh.resize(PASSWORT_FORM_BYTES, 'x');
    for (int p = 1; p < PASSWORT_FORM_BYTES; ++p)
        roh[static_cast<std::size_t>(p)] =
            static_cast<char>(static_cast<unsigned char>(roh[static_cast<std::size_t>(p)]) +
                              iPasswortTabelle[zeile][p - 1] + PASSWORT_VERSATZ);
    return roh;
}

TEST(PasswordForm, RoundTripForEveryRowAndLength) {
    // 21 characters, umlauts included; the texts are its first 0 to 20 characters.
    const std::vector<std::string> zeichen = {"A", "b", "3", "-", "x", "Y", "z", "!", "Ä", "ä", "9",
                                              " ", "Q", "m", "r", "V", "l", "6", "ß", "#", "w"};
    for (int zeile = 0; zeile <= 10; ++zeile) {
        std::string text;
        for (int n = 0; n <= PASSWORT_MAX_ZEICHEN; ++n) {
            std::string form;
            ASSERT_EQ(iPasswortWandeln(form, text, zeile), PASSWORT_FORM_BYTES) << zeile << "/" << n;
            ASSERT_EQ(form.size(), static_cast<std::size_t>(PASSWORT_FORM_BYTES));
            EXPECT_EQ(static_cast<unsigned char>(form[0]), '0' + PASSWORT_VERSATZ + zeile);
            std::string zurueck;
            ASSERT_EQ(iPasswortWandeln(zurueck, form, -2), n) << zeile << "/" << n;
            EXPECT_EQ(zurueck, text);
            // Only the first 23 bytes count.
            EXPECT_EQ(iPasswortWandeln(zurueck, form + std::string("\0\x7f", 2), -2), n);
            text += zeichen[static_cast<std::size_t>(n)];
        }
    }
}

TEST(PasswordForm, ClockRowUnscramblesToTheText) {
    std::set<std::string> formen;
    for (int i = 0; i < 3; ++i) {
        std::string form;
        ASSERT_EQ(iPasswortWandeln(form, "Service", -1), PASSWORT_FORM_BYTES);
        const int zeile = static_cast<unsigned char>(form[0]) - '0' - PASSWORT_VERSATZ;
        EXPECT_GE(zeile, 0);
        EXPECT_LE(zeile, 9);
        std::string text;
        EXPECT_EQ(iPasswortWandeln(text, form, -2), 7);
        EXPECT_EQ(text, "Service");
    }
}

TEST(PasswordForm, Refusals) {
    std::string gut;
    ASSERT_EQ(iPasswortWandeln(gut, "abc", 3), PASSWORT_FORM_BYTES);
    struct Fall {
        const char* name;
        std::string eingabe;
        int modus;
    };
    const Fall faelle[] = {
        {"mode 11", "abc", 11},
        {"mode -3", "abc", -3},
        {"mode 11 on a form", gut, 11},
        {"21 characters", std::string(21, 'a'), 0},
        {"21 characters, umlauts", "ääääääääääääääääääääa", 5},
        {"not Windows-1252", "ab\xe2\x82\xac\xe4\xb8\x80", 1},  // a CJK character
        {"3-byte form", gut.substr(0, 3), -2},
        {"empty form", "", -2},
        {"row 11", std::string(1, static_cast<char>('0' + PASSWORT_VERSATZ + 11)) + gut.substr(1), -2},
        {"row -1", std::string(1, static_cast<char>('0' + PASSWORT_VERSATZ - 1)) + gut.substr(1), -2},
        {"length 99", Form(2, '9', '9', "abc"), -2},
        {"length 21", Form(4, '2', '1', std::string(20, 'a')), -2},
        {"length of letters", Form(7, 'a', 'b', "abc"), -2},
        {"length past a short form", Form(1, '1', '5', "abcdefghijklmnopq").substr(0, 10), -2},
    };
    for (const Fall& f : faelle) {
        std::string aus = "unchanged";
        EXPECT_EQ(iPasswortWandeln(aus, f.eingabe, f.modus), -1) << f.name;
        EXPECT_EQ(aus, "unchanged") << f.name;
    }
    // A hand-made form of the longest length, and a short form whose length fits, are read.
    std::string aus;
    EXPECT_EQ(iPasswortWandeln(aus, Form(10, '2', '0', std::string(20, 'q')), -2), 20);
    EXPECT_EQ(aus, std::string(20, 'q'));
    EXPECT_EQ(iPasswortWandeln(aus, Form(0, '0', '2', "okxx").substr(0, 5), -2), 2);
    EXPECT_EQ(aus, "ok");
}

}  // namespace
