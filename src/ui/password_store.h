// The service passwords: settings of the program, kept in one settings file
// beside "konfig.kon" as salted hashes (libsodium's password hashing) of their
// case-folded text, so that the comparison ignores letter case and nobody can
// read a password back. The program only reads the file; the set-password
// command writes it. A missing file or entry stands for the setting's default
// (kept here as its hash only); an entry that is not a valid hash accepts no
// password.
#pragma once

#include <string>
#include <string_view>

// The password settings; KEIN_PASSWORT names none.
enum PasswortEinstellung {
    KEIN_PASSWORT = 0,
    sServicePasswort,     // the service functions
    sKennlinienPasswort,  // the characteristic-correction window
    sTemperaturPasswort,  // second password of the temperature-measurement
                          // settings
    sDownloadPasswort,    // the firmware download (which also takes the service
                          // password)
};

// The settings file's name (in the settings folder, beside "konfig.kon").
constexpr const char* PASSWORT_DATEI = "kennwort.kon";

// The setting's name as the file holds it ("sServicePasswort", ...); "" for
// none.
const char* pPasswortName(PasswortEinstellung einstellung);
// The setting's short name on the command line ("service", "kennlinie",
// "temperatur", "download").
const char* pPasswortKurzname(PasswortEinstellung einstellung);
// The setting for a command-line name (short name or setting name, any letter
// case); KEIN_PASSWORT for an unknown one.
PasswortEinstellung ePasswortAusName(std::string_view name);

// The path of the settings file, or "" (reason in `fehler`) when there is no
// settings folder.
std::string sPasswortDateiPfad(std::string* fehler = nullptr);

// The text as it is hashed: its Windows-1252 bytes with every letter in lower
// case ("Ä" and "ä" alike). False when the text is not valid UTF-8 or holds a
// character Windows-1252 cannot hold.
bool bPasswortFalten(std::string_view utf8, std::string& gefaltet);

enum class PasswortErgebnis {
    Gleich,       // the text is the password
    Ungleich,     // it is not
    Beschaedigt,  // the setting's entry (or the file) cannot be used: no text is
                  // accepted
};
// Compares a typed UTF-8 text with the stored password of the setting, without
// letter case.
PasswortErgebnis ePasswortVergleichen(PasswortEinstellung einstellung, std::string_view text);

// The salted hash of the folded text in libsodium's string form, at the
// interactive cost (or the minimum cost, for tests). False when the text cannot
// be folded or hashing fails.
enum class HashKosten { Interaktiv, Minimal };
bool bPasswortHash(std::string_view text, std::string& hash, HashKosten kosten = HashKosten::Interaktiv);

// Sets the setting to the text: the file is read, the entry replaced (the
// others kept) and the file written whole through the temporary-file-and-rename
// writer. Returns true, or false with the reason in `fehler` (the file is then
// as it was).
bool bPasswortSetzen(PasswortEinstellung einstellung, std::string_view text, std::string* fehler,
                     HashKosten kosten = HashKosten::Interaktiv);
