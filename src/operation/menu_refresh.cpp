/*
 * Forwards refresh requests through a settable pointer, ignoring them while it is null.
 */
#include "operation/menu_refresh.h"

void (*pfMenueAktualisieren)(int modus) = nullptr;

void vMenueAktualisierenModus(int modus) {
    if (pfMenueAktualisieren) pfMenueAktualisieren(modus);
}
