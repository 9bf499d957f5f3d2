// The items of the Konfiguration menu that act on the card as a whole: loading its factory
// settings, and the service items behind the common service password that store its settings (or
// its fieldbus settings) as factory settings and clear all its parameters. Each is a sequence of
// questions, card commands and result messages without a window of its own. Main thread only.
#pragma once

// Loads the card's factory settings (A6h, then A4h) and reads the card anew; asks first and offers
// to save the data set to a file. Ends ON-Line on the card's new data set with the success message,
// or on a new default data set with the failure message; a card of another card type than the
// configured one is left untouched.
void vLadeWerkseinstellungen();

// Stores the card's current settings as its factory settings (A9h), after the service password.
void vSpeichereWerkseinstellungen();
// Stores the card's current fieldbus settings as its fieldbus factory settings (ABh), after the
// service password.
void vSpeichereBusWerkseinstellungen();

// Clears every parameter on the card (the clear order in parameter 701), after the service password
// and a question; always ends OFF-Line. The timer callbacks are held from the start to the end.
void vLoescheEEPROM();
