// The reader of the configuration file's bytes, on its own (no program state), so that it can be
// tested and fuzzed alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The values of a configuration file as read, before the setters decide what is taken. Numbers
// beyond 32 bits are held whole so that they can be refused.
struct KonfigWerte {
    std::int64_t sprache = 0;
    std::int64_t comport = 0;
    std::string kennung;  // the first word of line 3 (at most 19 characters), as UTF-8
    std::int64_t regler = 0;
    std::int64_t usb = 0;
    std::int64_t familie = 0;
};

// Takes a configuration file byte by byte: at most 19 characters of each of the first six lines
// count, the rest of a longer line is skipped; a line ends with LF or CR LF. The six lines must be
// text: a control character other than a tab or a line end makes the file damaged.
class KonfigLeser {
  public:
    // False once six lines are complete: the rest of the file is not needed.
    bool Weiter() const { return zeilen_.size() < kZeilen; }
    void Byte(unsigned char c);
    // Ends the file. Lines 1, 2, 4, 5, 6 give the decimal number at their start (0 without one), line
    // 3 its first word; lines 5 and 6 may be missing (0). Returns true when the file held at least
    // four lines of text, false when it counts as missing (`werte` is then untouched).
    bool Ende(KonfigWerte& werte);

  private:
    static constexpr std::size_t kZeichenJeZeile = 19;
    static constexpr std::size_t kZeilen = 6;
    void Abschliessen();

    std::vector<std::string> zeilen_;
    std::string aktuell_;
    std::size_t laenge_ = 0;
    bool offen_ = false;
    bool text_ = true;
};

// KonfigLeser over a whole file's bytes.
bool KonfigZerlegen(std::string_view bytes, KonfigWerte& werte);
