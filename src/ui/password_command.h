// The set-password command of terv: "terv set-password <setting>" reads the new
// password twice from the terminal without echo (never from the command line,
// which shell histories and process lists show) and writes its salted hash into
// the password settings file. It is recognised only as the first argument,
// before any other option is looked at.
#pragma once

#include "ui/password_store.h"

constexpr const char* PASSWORT_BEFEHL = "set-password";

// 1 when the first argument is the set-password command, else 0.
int iIstPasswortBefehl(int argc, char** argv);

// Runs the command on the process's terminal (standard input; prompts and
// messages on standard error) and returns the exit code: 0 the password was
// set; 1 refused (not a terminal, the two entries differ, empty, more than 20
// characters, a character that Windows-1252 cannot hold) or the file could not
// be written (it is then as it was); 2 a missing or unknown setting name.
int iPasswortSetzenBefehl(int argc, char** argv);

// The same on a given terminal (a pseudo-terminal in tests) with a given
// hashing cost.
int iPasswortSetzenBefehl(int argc, char** argv, int terminal, int ausgabe, HashKosten kosten);
