// The firmware download: a firmware file of Motorola S-records sent line by line to the card's
// boot loader at 38400 baud, each line acknowledged, then the new firmware started.
#pragma once

#include <string>
#include <vector>

// Checks the file, asks the user to switch the card off and on, and sends the file to the boot
// loader. `flag` is not used; `language` 0 German, 1 English, 2 French. Returns 0 sent and
// started; 1 the file could not be read, a record was not acknowledged within a minute, the link
// failed, or the user cancelled; 2 no file name, a missing or damaged file (the card is not
// touched); 4 cancelled at the restart request; another value: the error of opening the link at
// 38400 baud. Every result but an empty name is reported; the link is closed in every case.
int SOFTWARE_DOWNLOAD(char flag, const char* fileName, int language);

// The file check, before the link is touched. Faults of a firmware file:
enum class FirmwareFehler {
    Keiner,
    KeinSatz,       // a line before the end record is not an S-record
    Laenge,         // the byte count does not match the line
    Pruefsumme,     // the checksum does not match
    ZuLang,         // a line longer than the loader takes (510 characters)
    KeinEnde,       // no S8 end record
};
// Splits the file's text into its records (CR LF or LF line ends; everything up to and including
// the S8 record; whatever follows the S8 record is neither checked nor sent). Returns Keiner, or
// the fault with its line (from 1) in `line`.
FirmwareFehler FirmwareDateiPruefen(const std::string& text, std::vector<std::string>& records, int& line);

// The texts the procedure waits for, as the loader sends them.
bool NeustartZeile(const std::string& read);  // at least two characters ending CR LF
bool LoaderPrompt(const std::string& read);   // ends LF, CR, ">"
bool HexdwlEcho(const std::string& read);     // exactly "HEXDWL"
bool GoEcho(const std::string& read);         // its last two characters are "GO"

// Longest time a record's acknowledgement is awaited (program seconds).
constexpr double FIRMWARE_QUITTUNG_FRIST = 60.0;
