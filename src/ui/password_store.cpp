// The password settings file: one "name=hash" line per setting, comments after
// "#". Read at every comparison, so a changed file counts at once; written only
// through the atomic writer.
#include "ui/password_store.h"

#include <sodium.h>
#include <strings.h>

#include <sstream>
#include <vector>

#include "platform/util/charset.h"
#include "platform/util/files.h"

namespace {

// One row per setting, tying the enum value to the key used in the file, the name used on the
// command line and the hash that counts while the file has no entry.
struct Eintrag {
    PasswortEinstellung einstellung;
    const char* name;
    const char* kurzname;
    // The hash of the default password that the README names (the text itself is
    // not kept).
    const char* standardHash;
};

// EintragZu and ePasswortAusName both search this table, so a new setting needs a row here.
// KEIN_PASSWORT has none and is therefore treated like an unknown value.
const Eintrag kEintraege[] = {
    {sServicePasswort, "sServicePasswort", "service",
     "$argon2id$v=19$m=65536,t=2,p=1$sxqo0rwJESDw0oX0L0PJlA$9Lh6VuPBAgrKZ1qieZ0nCx9dRDZH0ZMAfMXXRpgA7yA"},
    {sKennlinienPasswort, "sKennlinienPasswort", "kennlinie",
     "$argon2id$v=19$m=65536,t=2,p=1$Z06EX7UnPnE3r1ruCCwlRQ$i7xvJxl9QwXAixCmDyZIpfPPVTHxCHH+Avh5EGZjxVQ"},
    {sTemperaturPasswort, "sTemperaturPasswort", "temperatur",
     "$argon2id$v=19$m=65536,t=2,p=1$4wfzWmopp7wA8jt0Vs7eLw$0bQUYtxRWQ9QP5VUOsj5PTrH1FlhbjGiegMrTypT1T8"},
    {sDownloadPasswort, "sDownloadPasswort", "download",
     "$argon2id$v=19$m=65536,t=2,p=1$1T4VghgxIRnol7fvxTmgCQ$ikv7Bt0dQNDOExpSG52OO0vSAmwBmLKSGaniD8uQLII"},
};

// Gives null for a value without a row. The callers turn that into "", Beschaedigt or an error
// text, so none of them dereferences it.
const Eintrag* EintragZu(PasswortEinstellung e) {
    for (const Eintrag& x : kEintraege)
        if (x.einstellung == e) return &x;
    return nullptr;
}

// sodium_init returns 1 when the library is already initialised, hence the test for >= 0. The
// static keeps the first result, so a failure lasts until the program ends.
bool SodiumBereit() {
    static const bool bereit = sodium_init() >= 0;
    return bereit;
}

// A hash string that libsodium can verify (its algorithm and cost fields
// readable).
bool HashGueltig(const std::string& hash) {
    // crypto_pwhash_STRBYTES counts the terminating null, so a text of that many characters is
    // already too long.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    // Used only as a parser: -1 means unreadable, while 0 and 1 tell whether the cost equals the
    // one passed. A default hash with t=2 and m=65536 gives 1 against the minimum cost and still
    // counts as valid.
    return crypto_pwhash_str_needs_rehash(hash.c_str(), crypto_pwhash_OPSLIMIT_MIN,
                                          crypto_pwhash_MEMLIMIT_MIN) >= 0;
}

// The carriage return is among the trimmed characters so that a file with CRLF line ends reads the
// same.
std::string Trimmen(std::string s) {
    const auto anfang = s.find_first_not_of(" \t\r");
    // Without this return, substr would get npos as its start and throw for a blank line.
    if (anfang == std::string::npos) return {};
    const auto ende = s.find_last_not_of(" \t\r");
    return s.substr(anfang, ende - anfang + 1);
}

// The file's lines; `vorhanden` false when it does not exist. False when it exists but cannot be
// read, or is no regular file of a settings file's size (a folder, a FIFO, a device): nothing is
// read from such a thing.
bool DateiLesen(const std::string& pfad, std::vector<std::string>& zeilen, bool& vorhanden) {
    constexpr std::size_t kMaxGroesse = 64 * 1024;
    zeilen.clear();
    std::string bytes;
    const ReadFileResult r = ReadRegularFile(pfad, kMaxGroesse, bytes);
    vorhanden = r != ReadFileResult::Missing;
    // A missing file is a success without lines, which leads to the default passwords. Other
    // failures return false, so an unreadable file does not bring the defaults back.
    if (r != ReadFileResult::Ok) return r == ReadFileResult::Missing;
    std::istringstream datei(bytes);
    std::string zeile;
    while (std::getline(datei, zeile)) zeilen.push_back(zeile);
    return true;
}

// Fehlt and Beschaedigt are kept apart because the first falls back to the default hash and the
// second accepts no text.
enum class Stand { Fehlt, Gueltig, Beschaedigt };

// The setting's entry among the lines: missing, a valid hash (in `hash`) or
// damaged (not a hash, or given more than once).
Stand EintragSuchen(const std::vector<std::string>& zeilen, const char* name, std::string& hash) {
    Stand stand = Stand::Fehlt;
    for (const std::string& roh : zeilen) {
        const std::string zeile = Trimmen(roh);
        if (zeile.empty() || zeile[0] == '#') continue;
        // The first '=' separates name and value. The hash contains more of them
        // ("$v=19$m=65536"), so a search from the end would cut it apart.
        const auto gleich = zeile.find('=');
        if (gleich == std::string::npos || Trimmen(zeile.substr(0, gleich)) != name) continue;
        // A second line with the same name makes the entry damaged even if both hold valid hashes,
        // since nothing tells which one counts.
        if (stand != Stand::Fehlt) return Stand::Beschaedigt;
        hash = Trimmen(zeile.substr(gleich + 1));
        stand = HashGueltig(hash) ? Stand::Gueltig : Stand::Beschaedigt;
    }
    return stand;
}

// Windows-1252 letters: ASCII, the accented letters C0h-DEh (not D7h), and Š,
// Œ, Ž, Ÿ.
unsigned char Klein(unsigned char c) {
    // Upper and lower case lie 20h apart here and in the accented range below: "Ä" C4h becomes "ä"
    // E4h. D7h is left out there because it is the multiplication sign.
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
    // These three lie only 10h below their small forms, for example 8Ah to 9Ah. Ÿ (9Fh) fits
    // neither distance and is mapped on its own.
    if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 0x10);
    if (c == 0x9F) return 0xFF;
    return c;
}

}  // namespace

const char* pPasswortName(PasswortEinstellung einstellung) {
    const Eintrag* e = EintragZu(einstellung);
    return e ? e->name : "";
}

const char* pPasswortKurzname(PasswortEinstellung einstellung) {
    const Eintrag* e = EintragZu(einstellung);
    return e ? e->kurzname : "";
}

PasswortEinstellung ePasswortAusName(std::string_view name) {
    // strcasecmp needs a terminated string, which a string_view does not promise.
    const std::string n(name);
    for (const Eintrag& e : kEintraege)
        if (strcasecmp(n.c_str(), e.kurzname) == 0 || strcasecmp(n.c_str(), e.name) == 0)
            return e.einstellung;
    return KEIN_PASSWORT;
}

std::string sPasswortDateiPfad(std::string* fehler) {
    return SettingsFilePath(PASSWORT_DATEI, fehler);
}

// Converting first makes each letter a single byte, so Klein can work byte by byte; in UTF-8 "Ä"
// takes two. `gefaltet` is assigned only on success.
bool bPasswortFalten(std::string_view utf8, std::string& gefaltet) {
    std::string bytes;
    if (!Utf8ToCp1252(utf8, bytes)) return false;
    for (char& c : bytes) c = static_cast<char>(Klein(static_cast<unsigned char>(c)));
    gefaltet = bytes;
    return true;
}

// The setting, the library and the file are judged before the text, so a damaged entry is reported
// as such even for a text that cannot be folded.
PasswortErgebnis ePasswortVergleichen(PasswortEinstellung einstellung, std::string_view text) {
    const Eintrag* e = EintragZu(einstellung);
    if (e == nullptr || !SodiumBereit()) return PasswortErgebnis::Beschaedigt;
    const std::string pfad = sPasswortDateiPfad();
    std::vector<std::string> zeilen;
    bool vorhanden = false;
    if (pfad.empty() || !DateiLesen(pfad, zeilen, vorhanden)) return PasswortErgebnis::Beschaedigt;
    std::string hash;
    switch (EintragSuchen(zeilen, e->name, hash)) {
        case Stand::Fehlt:
            // Removing the line or the whole file thus puts the default password back in force.
            hash = e->standardHash;
            break;
        case Stand::Beschaedigt:
            return PasswortErgebnis::Beschaedigt;
        case Stand::Gueltig:
            break;
    }
    std::string gefaltet;
    // bPasswortHash refuses such a text as well, so it cannot be a stored password.
    if (!bPasswortFalten(text, gefaltet)) return PasswortErgebnis::Ungleich;
    // The hash string carries its own salt and cost, so hashes made at either HashKosten value
    // verify here without further parameters.
    const bool gleich = crypto_pwhash_str_verify(hash.c_str(), gefaltet.data(), gefaltet.size()) == 0;
    sodium_memzero(gefaltet.data(), gefaltet.size());
    return gleich ? PasswortErgebnis::Gleich : PasswortErgebnis::Ungleich;
}

// A fresh random salt goes into each call, so the same text gives a different string every time.
// Two results cannot be compared directly; only crypto_pwhash_str_verify can match a text.
bool bPasswortHash(std::string_view text, std::string& hash, HashKosten kosten) {
    if (!SodiumBereit()) return false;
    std::string gefaltet;
    if (!bPasswortFalten(text, gefaltet)) return false;
    char puffer[crypto_pwhash_STRBYTES];
    const bool minimal = kosten == HashKosten::Minimal;
    const int r =
        crypto_pwhash_str(puffer, gefaltet.data(), gefaltet.size(),
                          minimal ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          minimal ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE);
    // Wiped before the result is tested, so the failing path clears the folded text too. An
    // ordinary memset on a buffer about to be freed might be optimised away.
    sodium_memzero(gefaltet.data(), gefaltet.size());
    if (r != 0) return false;
    hash = puffer;
    return true;
}

// Hashing, finding the path and reading the old content all come before the single write, so a
// failure in any of them leaves the file untouched.
bool bPasswortSetzen(PasswortEinstellung einstellung, std::string_view text, std::string* fehler,
                     HashKosten kosten) {
    std::string grund;
    const Eintrag* e = EintragZu(einstellung);
    if (e == nullptr) {
        if (fehler) *fehler = "unknown password setting";
        return false;
    }
    std::string hash;
    if (!bPasswortHash(text, hash, kosten)) {
        if (fehler) *fehler = "the password cannot be hashed";
        return false;
    }
    const std::string pfad = sPasswortDateiPfad(&grund);
    if (pfad.empty()) {
        if (fehler) *fehler = grund;
        return false;
    }
    std::vector<std::string> zeilen;
    bool vorhanden = false;
    // Going on with an unreadable file would write a new one holding only this entry and lose the
    // others.
    if (!DateiLesen(pfad, zeilen, vorhanden)) {
        if (fehler) *fehler = pfad + ": the file cannot be read";
        return false;
    }
    std::ostringstream neu;
    if (!vorhanden)
        neu << "# TERV service passwords: salted hashes, written by \"terv "
               "set-password\"\n";
    bool ersetzt = false;
    for (const std::string& roh : zeilen) {
        const std::string zeile = Trimmen(roh);
        const auto gleich = zeile.find('=');
        // The same matching rule as in EintragSuchen, so the line written here is the one a
        // comparison finds.
        const bool meine = !zeile.empty() && zeile[0] != '#' && gleich != std::string::npos &&
                           Trimmen(zeile.substr(0, gleich)) == e->name;
        // Foreign lines go back untrimmed, comments and damaged entries included. The first
        // matching line is replaced in place and further ones are dropped, which also mends an
        // entry given more than once.
        if (!meine) {
            neu << roh << '\n';
        } else if (!ersetzt) {
            neu << e->name << '=' << hash << '\n';
            ersetzt = true;
        }
    }
    if (!ersetzt) neu << e->name << '=' << hash << '\n';
    if (!WriteFileAtomic(pfad, neu.str(), &grund)) {
        if (fehler) *fehler = pfad + ": " + grund;
        return false;
    }
    return true;
}
