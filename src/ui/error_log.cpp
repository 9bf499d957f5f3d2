/*
 * Appends one timestamped entry per call and closes the file again each time, so no handle stays
 * open between calls.
 */
#include "ui/error_log.h"

#include <cstdio>
#include <ctime>

int iFehlerLogSchreiben(int nr, int idx, int fenster) {
    // Binary mode leaves the CR LF of the format strings as written.
    std::FILE* datei = std::fopen("ZEB_Error.err", "ab");
    if (!datei) return 0;
    std::time_t jetzt = std::time(nullptr);
    std::tm zeit{};
    localtime_r(&jetzt, &zeit);
    char datum[16];
    char uhrzeit[16];
    std::strftime(datum, sizeof datum, "%m-%d-%Y", &zeit);
    std::strftime(uhrzeit, sizeof uhrzeit, "%H:%M:%S", &zeit);
    std::fprintf(datei, "Date: %s, Time: %s\r\n", datum, uhrzeit);
    std::fprintf(datei, "Param-Nr = %d, Param-Idx = %d, Param-Fenster = %d\r\n", nr, idx, fenster);
    std::fprintf(datei, "\r\n");
    std::fclose(datei);
    return 0;
}
