// The service windows of the Konfiguration menu on the configuration-window frame, each behind a
// service password: characteristic correction, limit values and LVDT settings. Each takes no
// argument, runs its window modally and returns when it has been closed (at once when the password
// dialog is cancelled). Main thread only.
#pragma once

// Characteristic correction (the ten elements of 211), window code "M", behind its own password.
void vKonfigKennlinienKorrektur();
// Limit values (801), window code "K", behind the service password. Opened OFF-Line it counts as
// ON-Line while it is open, so that its edits and OK reach the card; it has OK only and restores
// nothing.
void vKonfigLimiten();
// LVDT settings (351 to 366), window code "O", behind the service password; each value is written
// on its own.
void vKonfigLVDT();
