/*
 * Defines the frame's shared level factor and panel handle, initially zero.
 */
#include "app/frame_values.h"

double dFaktorPegel = 0.0;
int iHauptPanel = 0;
