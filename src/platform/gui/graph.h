// Graph controls (CTRL_GRAPH) on QCustomPlot: plots of y and x-y data, points, lines, filled
// ovals and texts addressed by plot handles; axis ranges, autoscale, labels and grid; cursors that
// the program places and reads and the user drags; clicks with graph coordinates and the Ctrl and
// Alt state. The axis, grid and colour attributes also serve strip charts (stripchart.h).
//
// Events of a graph: EVENT_LEFT_CLICK (and the other clicks) with the pixel place in eventData1
// (y) and eventData2 (x), relative to the control; while the user presses and drags the active
// cursor: EVENT_VAL_CHANGED with the cursor number in eventData1 at every move (the press too),
// then EVENT_COMMIT at the release. A graph in ATTR_CTRL_MODE 0 (indicator) or without cursors
// moves no cursor.
//
// Functions return 0 or a handle, or a negative UIE_* code: UIE_BAD_PANEL, UIE_BAD_CONTROL (not a
// graph), UIE_BAD_VALUE (a null or non-finite argument, a bad style), UIE_BAD_INDEX (an unknown
// plot or cursor).
#pragma once

#include <string_view>

#include "platform/gui/gui_constants.h"

// ---- Plot styles ----
constexpr int VAL_THIN_LINE = 0;         // a line through the points, no markers
constexpr int VAL_FAT_LINE = 1;          // a line three pixels wide, no markers
constexpr int VAL_CONNECTED_POINTS = 2;  // a line with a marker at every point
constexpr int VAL_SCATTER = 3;           // markers only

// ---- Point styles (markers) ----
constexpr int VAL_NO_POINT = 0;
constexpr int VAL_SIMPLE_DOT = 1;
constexpr int VAL_EMPTY_SQUARE = 2;
constexpr int VAL_SOLID_SQUARE = 3;
constexpr int VAL_EMPTY_CIRCLE = 4;
constexpr int VAL_SOLID_CIRCLE = 5;
constexpr int VAL_CROSS = 6;  // +
constexpr int VAL_X = 7;
constexpr int VAL_ASTERISK = 8;

// ---- Line styles ----
constexpr int VAL_SOLID = 0;
constexpr int VAL_DASH = 1;
constexpr int VAL_DOT = 2;
constexpr int VAL_DASH_DOT = 3;

// ---- Axis scaling modes ----
constexpr int VAL_MANUAL = 0;     // the range given
constexpr int VAL_AUTOSCALE = 1;  // the range of all plots, after every change
constexpr int VAL_LOCK = 2;       // keep the present range (the values passed are ignored)

// ---- Cursor modes ----
constexpr int VAL_FREE_FORM = 0;      // the cursor goes where the mouse is
constexpr int VAL_SNAP_TO_POINT = 1;  // the cursor jumps to the nearest point of a plot

// ---- Graph and strip-chart attributes (SetCtrlAttribute / GetCtrlAttribute) ----
constexpr int ATTR_XNAME = 4001;             // text: x axis label
constexpr int ATTR_YNAME = 4002;             // text: y axis label
constexpr int ATTR_REFRESH_GRAPH = 4003;     // 0/1: while 0, changes are drawn when it is set to 1
constexpr int ATTR_NUM_CURSORS = 4004;       // 0 to 10 (graph)
constexpr int ATTR_PLOT_BGCOLOR = 4005;      // colour of the plot area; VAL_TRANSPARENT shows what lies
                                             // beneath the control (strip chart over a graph)
constexpr int ATTR_GRID_COLOR = 4006;        // colour of the grid lines
constexpr int ATTR_XGRID_VISIBLE = 4007;     // 0/1
constexpr int ATTR_YGRID_VISIBLE = 4008;     // 0/1
constexpr int ATTR_XDIVISIONS = 4009;        // grid divisions across the x range; -1 automatic ticks
constexpr int ATTR_YDIVISIONS = 4010;        // grid divisions across the y range; -1 automatic ticks
constexpr int ATTR_ACTIVE_CURSOR = 4011;     // 1-based cursor that the mouse moves
constexpr int ATTR_PLOT_AREA_TOP = 4012;     // read only: plot area in pixels within the control
constexpr int ATTR_PLOT_AREA_LEFT = 4013;    // read only
constexpr int ATTR_PLOT_AREA_WIDTH = 4014;   // read only
constexpr int ATTR_PLOT_AREA_HEIGHT = 4015;  // read only
constexpr int ATTR_XAXIS_VISIBLE = 4016;     // 0/1: x axis with its tick labels
constexpr int ATTR_YAXIS_VISIBLE = 4017;     // 0/1

// ---- Plot attributes (SetPlotAttribute; for strip-chart traces SetTraceAttribute) ----
constexpr int ATTR_TRACE_COLOR = 4101;
constexpr int ATTR_LINE_STYLE = 4102;            // VAL_SOLID ...
constexpr int ATTR_PLOT_THICKNESS = 4103;        // pixels, 1 to 20
constexpr int ATTR_TRACE_POINT_STYLE = 4104;     // VAL_NO_POINT ...
constexpr int ATTR_PLOT_STYLE = 4105;            // VAL_THIN_LINE ...
constexpr int ATTR_TRACE_VISIBLE = 4106;         // 0/1
constexpr int ATTR_PLOT_ZPLANE_POSITION = 4107;  // 0 the front; setting 0 brings the plot to the front

// ---- Cursor attributes (SetCursorAttribute) ----
constexpr int ATTR_CURSOR_COLOR = 4201;
constexpr int ATTR_CURSOR_MODE = 4202;     // VAL_FREE_FORM, VAL_SNAP_TO_POINT
constexpr int ATTR_CURSOR_ENABLED = 4203;  // 0/1: a disabled cursor is hidden and not moved by the mouse

// ---- Plots ----
// Plots count points of x-y data (drawn in the given order, not sorted). Returns the plot handle.
int PlotXY(int panel, int control, const double* x, const double* y, int count, int plotStyle, int pointStyle,
           int lineStyle, int color);
// y data over the point index 0 .. count-1.
int PlotY(int panel, int control, const double* y, int count, int plotStyle, int pointStyle, int lineStyle,
          int color);
int PlotPoint(int panel, int control, double x, double y, int pointStyle, int color);
int PlotLine(int panel, int control, double x1, double y1, double x2, double y2, int color);
// Oval inside the rectangle of two corners; fillColor VAL_TRANSPARENT leaves it open.
int PlotOval(int panel, int control, double x1, double y1, double x2, double y2, int frameColor,
             int fillColor);
// Text whose left edge is centred vertically on (x, y); font VAL_DIALOG_FONT or a family name;
// backColor VAL_TRANSPARENT for none.
int PlotText(int panel, int control, double x, double y, std::string_view text, std::string_view font,
             int textColor, int backColor);
// Deletes one plot, or every plot with plot -1. refresh 1 redraws at once (unless refreshing is
// off), 0 leaves the drawing to the next change.
int DeleteGraphPlot(int panel, int control, int plot, int refresh);
int SetPlotAttribute(int panel, int control, int plot, int attribute, int value);
int GetPlotAttribute(int panel, int control, int plot, int attribute, int* value);
// Number of plots of the graph.
int GetNumGraphPlots(int panel, int control, int* count);
// Draws the graph now, also while ATTR_REFRESH_GRAPH is 0.
int RefreshGraph(int panel, int control);

// ---- Axes (graphs and strip charts; a strip chart takes only the y range) ----
int SetAxisRange(int panel, int control, int xMode, double xMin, double xMax, int yMode, double yMin,
                 double yMax);
int GetAxisRange(int panel, int control, int* xMode, double* xMin, double* xMax, int* yMode, double* yMin,
                 double* yMax);

// ---- Cursors (numbered from 1) ----
int SetGraphCursor(int panel, int control, int cursor, double x, double y);
int GetGraphCursor(int panel, int control, int cursor, double* x, double* y);
int SetCursorAttribute(int panel, int control, int cursor, int attribute, int value);
int GetCursorAttribute(int panel, int control, int cursor, int attribute, int* value);

// ---- Mouse ----
// Graph coordinates of a pixel place of the control (as clicks deliver it).
int GetGraphCoordsFromPoint(int panel, int control, int pixelX, int pixelY, double* x, double* y);
// Pixel place within the control of graph coordinates.
int GetPointFromGraphCoords(int panel, int control, double x, double y, int* pixelX, int* pixelY);
// The modifier keys (VAL_MENUKEY_MODIFIER for Ctrl, VAL_UNDERLINE_MODIFIER for Alt,
// VAL_SHIFT_MODIFIER) held with the mouse or key event being delivered, or held now outside one.
int GetKeyModifiers();
