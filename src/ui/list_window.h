// A list shown as a table in a modal window of the message panel file (panel P_ERROR): a title, a
// text above the table, columns with titles, rows of texts, OK and, where a help topic exists, a
// help button. The limit check's correction list and the list of a damaged parameter file use it.
// Main thread only.
#pragma once

#include <string>
#include <vector>

struct ListenSpalte {
    std::string titel;
    int breite = 90;     // designed width (layout pixels); a wider title or text widens the column
    bool links = false;  // left-justified (else centred)
};

struct ListenFenster {
    std::string titel;  // panel title
    std::string kopf;   // the text above the table
    std::vector<ListenSpalte> spalten;
    std::vector<std::vector<std::string>> zeilen;  // one text per column
    int mindestZeilen = 0;                         // the table holds at least this many rows
    int hilfeKontext = -1;                         // help context of the help button; below 0 none
};

// Shows the list as a modal popup of the main window until OK, the close box or the close-all
// request. Returns false when no panel could be loaded (no display): nothing was shown.
bool bListenFensterZeigen(const ListenFenster& fenster);
