#include "app/frame_values.h"

double dFaktorPegel = 0.0;
PanelCallbackFunktion PanelCallback = nullptr;
int iHauptPanel = 0;
