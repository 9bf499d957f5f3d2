// Graphs: plots drawn where their data says, the cursor dragged by the scripted user with its
// events and value, clicks with graph coordinates and modifier keys, stacking, autoscale and the
// refresh switch.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/gui/graph.h"
#include "platform/gui/gui.h"
#include "support/scripted_user.h"

namespace {

// One recorded callback call. The first three fields are the callback's own arguments; modifiers
// is read separately while the callback runs.
struct Event {
    int event;
    int data1;
    int data2;
    int modifiers;
};
// Global because Record is a plain function with no access to the fixture. SetUp empties it, and
// tests that loop over cases empty it again for each case.
std::vector<Event> g_events;

// The modifier keys are sampled here, during the event, so each entry holds the keys that went
// with it. With 0 returned, a commit still reaches GetUserEvent, as the drag test checks.
int Record(int, int, int event, void*, int data1, int data2) {
    g_events.push_back({event, data1, data2, GetKeyModifiers()});
    return 0;
}

// A fresh directory of its own for each call.
std::string TempDir() {
    std::string pattern = "/tmp/terv-graph-XXXXXX";
    // The override applies when the variable is set and mkpath can create the directory or finds
    // it there; otherwise the /tmp pattern stays.
    if (const char* base = std::getenv("TERV_TEST_OUTPUT"); base && QDir().mkpath(base))
        pattern = std::string(base) + "/graph-XXXXXX";
    // mkdtemp writes the generated name over the X characters, so it needs the string's own
    // writable buffer.
    char* dir = mkdtemp(pattern.data());
    return dir ? std::string(dir) : std::string();
}

class GuiGraph : public ::testing::Test {
  protected:
    // Position of the graph within the panel. ColourNear adds it to the points it gets from the
    // graph to find them in a picture of the whole panel.
    static constexpr int kTop = 20;
    static constexpr int kLeft = 30;
    void SetUp() override {
        ScriptBegin();
        g_events.clear();
        panel = NewPanel(0, "Graph", 0, 0, 320, 420);
        graph = NewCtrl(panel, CTRL_GRAPH, "", kTop, kLeft);
        ASSERT_GT(graph, 0);
        SetCtrlAttribute(panel, graph, ATTR_WIDTH, 360);
        SetCtrlAttribute(panel, graph, ATTR_HEIGHT, 280);
        // A fixed range of 0 to 100 on both axes lets tests give positions as plain graph units.
        // Tests about scaling replace it.
        ASSERT_EQ(SetAxisRange(panel, graph, VAL_MANUAL, 0.0, 100.0, VAL_MANUAL, 0.0, 100.0), 0);
        DisplayPanel(panel);
        // Installed last, so the set-up calls above cannot leave entries in g_events.
        InstallCtrlCallback(panel, graph, Record, nullptr);
    }
    void TearDown() override {
        DiscardPanel(panel);
        ScriptEnd();
    }
    // The panel as PNG, read back.
    QImage Grab() {
        const std::string dir = TempDir();
        const std::string path = dir + "/panel.png";
        EXPECT_EQ(ScriptGrabPanel(panel, path), 0);
        // The picture is loaded into memory here, so its directory can be removed afterwards. A
        // file that cannot be read gives a null image.
        QImage image = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
        QDir(QString::fromStdString(dir)).removeRecursively();
        return image;
    }
    // Whether a pixel within `radius` of the graph point (x, y) has exactly this colour.
    bool ColourNear(const QImage& image, double x, double y, int rgb, int radius = 2) {
        int px = 0, py = 0;
        EXPECT_EQ(GetPointFromGraphCoords(panel, graph, x, y, &px, &py), 0);
        // Every device pixel within `radius` layout pixels (a layout pixel covers several).
        const int x0 = ScriptDevicePixel(kLeft + px - radius, gui::Axis::Horizontal);
        const int x1 = ScriptDevicePixel(kLeft + px + radius, gui::Axis::Horizontal);
        const int y0 = ScriptDevicePixel(kTop + py - radius, gui::Axis::Vertical);
        const int y1 = ScriptDevicePixel(kTop + py + radius, gui::Axis::Vertical);
        // Both bounds are included, so radius 0 still tests one device pixel. Positions outside
        // the image are skipped, and the mask drops the alpha byte: 0xFF123456 compares as
        // 0x123456.
        for (int iy = y0; iy <= y1; ++iy)
            for (int ix = x0; ix <= x1; ++ix)
                if (image.valid(ix, iy) && (image.pixel(ix, iy) & 0xFFFFFF) == static_cast<QRgb>(rgb))
                    return true;
        return false;
    }
    int CountEvents(int event) const {
        int n = 0;
        for (const Event& e : g_events) n += e.event == event;
        return n;
    }
    int panel = 0;
    int graph = 0;
};

TEST_F(GuiGraph, TwoPlotsAndACursorDraggedByTheUser) {
    // Two points give the diagonal y = x from 10 to 90, so (30, 30) lies on the line well away
    // from both markers.
    const double x[] = {10, 90};
    const double y[] = {10, 90};
    const int red = PlotXY(panel, graph, x, y, 2, VAL_CONNECTED_POINTS, VAL_SOLID_SQUARE, VAL_SOLID, VAL_RED);
    ASSERT_GT(red, 0);
    ASSERT_EQ(SetPlotAttribute(panel, graph, red, ATTR_PLOT_THICKNESS, 3), 0);
    std::vector<double> flat(101, 20.0);  // y = 20 over x = 0 .. 100
    // PlotY takes the index as x, so 101 values are needed to reach x = 100.
    const int green = PlotY(panel, graph, flat.data(), 101, VAL_FAT_LINE, VAL_NO_POINT, VAL_SOLID, VAL_GREEN);
    ASSERT_GT(green, red);
    ASSERT_EQ(SetCtrlAttribute(panel, graph, ATTR_NUM_CURSORS, 1), 0);
    // Red, green and blue each belong to a single item here, so a colour found in the picture
    // identifies what was drawn.
    ASSERT_EQ(SetCursorAttribute(panel, graph, 1, ATTR_CURSOR_COLOR, VAL_BLUE), 0);
    // The start is a corner far from the drag's path, so the final position must come from the
    // drag, and a cursor left behind would show up at (5, 95).
    ASSERT_EQ(SetGraphCursor(panel, graph, 1, 5.0, 95.0), 0);

    ASSERT_EQ(ScriptGraphDrag(panel, graph, 50.0, 50.0, 70.0, 35.0, 4, 0), 0);

    // Click, a value change per move (the press included), and the commit at the release.
    ASSERT_FALSE(g_events.empty());
    EXPECT_EQ(g_events.front().event, EVENT_LEFT_CLICK);
    // Four moves plus the press make five.
    EXPECT_EQ(CountEvents(EVENT_VAL_CHANGED), 5);
    EXPECT_EQ(g_events.back().event, EVENT_COMMIT);
    double cx = 0, cy = 0;
    ASSERT_EQ(GetGraphCursor(panel, graph, 1, &cx, &cy), 0);
    // The mouse position passes through pixels. 100 units spread over at most 360 by 280 pixels
    // make one pixel at least 0.28 units wide and 0.36 high, hence a tolerance instead of
    // equality.
    EXPECT_NEAR(cx, 70.0, 0.5);
    EXPECT_NEAR(cy, 35.0, 0.5);
    int p = 0, c = 0;
    // The commit is also queued for polling callers. The click came earlier but is not what the
    // poll returns.
    EXPECT_EQ(GetUserEvent(0, &p, &c), EVENT_COMMIT);
    EXPECT_EQ(c, graph);

    const QImage image = Grab();
    // A null image has no valid pixels, so without this stop the EXPECT_FALSE checks below would
    // pass on it.
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(ColourNear(image, 30.0, 30.0, VAL_RED));    // on the red line
    EXPECT_TRUE(ColourNear(image, 40.0, 20.0, VAL_GREEN));  // on the green line
    // The cursor ended at (70, 35), so its vertical line passes any y at x = 70; y = 80 keeps
    // clear of the red line, which is at y = 70 there.
    EXPECT_TRUE(ColourNear(image, 70.0, 80.0, VAL_BLUE));   // the cursor's vertical line
    EXPECT_TRUE(ColourNear(image, 15.0, 35.0, VAL_BLUE));   // and its horizontal line
    EXPECT_FALSE(ColourNear(image, 15.0, 85.0, VAL_RED, 4));
    EXPECT_FALSE(ColourNear(image, 5.0, 95.0, VAL_BLUE, 1));  // no longer where it was set
}

TEST_F(GuiGraph, ClicksCarryTheirPlaceAndTheModifierKeys) {
    SetCtrlAttribute(panel, graph, ATTR_NUM_CURSORS, 1);
    struct Case {
        const char* name;
        int modifiers;
    };
    // The keys are tried singly and combined, so a lost or mixed-up bit shows in at least one
    // case.
    const Case cases[] = {{"plain", 0},
                          {"ctrl", VAL_MENUKEY_MODIFIER},
                          {"alt", VAL_UNDERLINE_MODIFIER},
                          {"ctrl and alt", VAL_MENUKEY_MODIFIER | VAL_UNDERLINE_MODIFIER}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        g_events.clear();
        // Start and end are the same point, which makes the drag a click in place.
        ASSERT_EQ(ScriptGraphDrag(panel, graph, 25.0, 60.0, 25.0, 60.0, 1, tc.modifiers), 0);
        ASSERT_FALSE(g_events.empty());
        const Event click = g_events.front();
        ASSERT_EQ(click.event, EVENT_LEFT_CLICK);
        EXPECT_EQ(click.modifiers, tc.modifiers);
        double x = 0, y = 0;
        // data2 is the horizontal position and data1 the vertical one. Since 25 and 60 differ,
        // swapping them would fail the checks below.
        ASSERT_EQ(GetGraphCoordsFromPoint(panel, graph, click.data2, click.data1, &x, &y), 0);
        EXPECT_NEAR(x, 25.0, 1.0);
        EXPECT_NEAR(y, 60.0, 1.0);
    }
}

TEST_F(GuiGraph, ACursorStaysWhereItIsUnlessTheUserMayMoveIt) {
    struct Case {
        const char* name;
        int cursors;
        int mode;
        int enabled;
    };
    // Each row takes away one condition for moving the cursor and keeps the other two: the control
    // mode, the cursor's enabled state, or the cursor itself.
    const Case cases[] = {{"indicator graph", 1, 0, 1}, {"cursor disabled", 1, 1, 0}, {"no cursor", 0, 1, 1}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        g_events.clear();
        // The rows share one graph, so each sets its full state again. The cursor count comes
        // first because SetGraphCursor refuses a cursor that does not exist.
        SetCtrlAttribute(panel, graph, ATTR_NUM_CURSORS, tc.cursors);
        SetCtrlAttribute(panel, graph, ATTR_CTRL_MODE, tc.mode);
        if (tc.cursors) {
            SetGraphCursor(panel, graph, 1, 10.0, 10.0);
            SetCursorAttribute(panel, graph, 1, ATTR_CURSOR_ENABLED, tc.enabled);
        }
        ASSERT_EQ(ScriptGraphDrag(panel, graph, 50.0, 50.0, 60.0, 60.0, 2, 0), 0);
        EXPECT_EQ(CountEvents(EVENT_VAL_CHANGED), 0);
        EXPECT_EQ(CountEvents(EVENT_COMMIT), 0);
        if (tc.cursors) {
            double x = 0, y = 0;
            GetGraphCursor(panel, graph, 1, &x, &y);
            // Exact equality is meant: the position must be the one set above, not one that has
            // been through pixels and back.
            EXPECT_EQ(x, 10.0);
            EXPECT_EQ(y, 10.0);
        }
        int p, c;
        EXPECT_EQ(GetUserEvent(0, &p, &c), 0);
    }
}

// A press beside the plot area (on an axis) is still a gesture that its release commits: a caller
// that suspends its timers at the click resumes them at the commit.
TEST_F(GuiGraph, APressBesideThePlotAreaEndsWithACommitAndTheCursorAtTheEdge) {
    SetCtrlAttribute(panel, graph, ATTR_NUM_CURSORS, 1);
    // The press is left of the range at x = -5, and the release is above it at y = 120.
    ASSERT_EQ(ScriptGraphDrag(panel, graph, -5.0, 50.0, -5.0, 120.0, 2, 0), 0);
    EXPECT_EQ(g_events.front().event, EVENT_LEFT_CLICK);
    EXPECT_EQ(g_events.back().event, EVENT_COMMIT);
    double x = 0, y = 0;
    GetGraphCursor(panel, graph, 1, &x, &y);
    // Each coordinate is clamped on its own, -5 to 0 and 120 to 100. The results are the range
    // ends themselves, so they compare exactly.
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 100.0);
}

TEST_F(GuiGraph, ASnappingCursorJumpsToTheNearestPoint) {
    const double x[] = {20, 40, 60};
    const double y[] = {30, 70, 30};
    PlotXY(panel, graph, x, y, 3, VAL_SCATTER, VAL_SOLID_CIRCLE, VAL_SOLID, VAL_BLACK);
    SetCtrlAttribute(panel, graph, ATTR_NUM_CURSORS, 1);
    SetCursorAttribute(panel, graph, 1, ATTR_CURSOR_MODE, VAL_SNAP_TO_POINT);
    // The release at (43, 64) is 3 and 6 units from (40, 70), but at least 17 and 34 from the
    // other two points, so the nearest point is clear whatever the axes' pixel scale.
    ScriptGraphDrag(panel, graph, 10.0, 10.0, 43.0, 64.0, 3, 0);
    double cx = 0, cy = 0;
    GetGraphCursor(panel, graph, 1, &cx, &cy);
    // A snapped cursor reports the data point's own values, so no pixel tolerance is needed.
    EXPECT_EQ(cx, 40.0);
    EXPECT_EQ(cy, 70.0);
}

TEST_F(GuiGraph, APlotBroughtToTheFrontCoversTheOthers) {
    // The two lines cross at (50, 50), where the one in front decides the colour.
    const int red = PlotLine(panel, graph, 0.0, 50.0, 100.0, 50.0, VAL_RED);
    const int blue = PlotLine(panel, graph, 50.0, 0.0, 50.0, 100.0, VAL_BLUE);
    SetPlotAttribute(panel, graph, red, ATTR_PLOT_THICKNESS, 5);
    SetPlotAttribute(panel, graph, blue, ATTR_PLOT_THICKNESS, 5);
    int position = -1;
    GetPlotAttribute(panel, graph, blue, ATTR_PLOT_ZPLANE_POSITION, &position);
    // Position 0 is the front, and a newly added plot takes it.
    EXPECT_EQ(position, 0);
    EXPECT_TRUE(ColourNear(Grab(), 50.0, 50.0, VAL_BLUE, 0));
    ASSERT_EQ(SetPlotAttribute(panel, graph, red, ATTR_PLOT_ZPLANE_POSITION, 0), 0);
    GetPlotAttribute(panel, graph, blue, ATTR_PLOT_ZPLANE_POSITION, &position);
    // Moving red to 0 pushes blue back one place rather than leaving two plots at the same
    // position.
    EXPECT_EQ(position, 1);
    EXPECT_TRUE(ColourNear(Grab(), 50.0, 50.0, VAL_RED, 0));
}

TEST_F(GuiGraph, FilledOvalAndDeletedPlots) {
    const int oval = PlotOval(panel, graph, 40.0, 40.0, 60.0, 60.0, VAL_BLACK, VAL_GREEN);
    const int line = PlotLine(panel, graph, 0.0, 90.0, 100.0, 90.0, VAL_RED);
    // Text counts as a plot too, which matters for the count after the deletion.
    ASSERT_GT(PlotText(panel, graph, 5.0, 5.0, "Hub [mm]", VAL_DIALOG_FONT, VAL_BLACK, VAL_TRANSPARENT), 0);
    SetPlotAttribute(panel, graph, line, ATTR_PLOT_THICKNESS, 3);
    QImage image = Grab();
    EXPECT_TRUE(ColourNear(image, 50.0, 50.0, VAL_GREEN, 0));
    EXPECT_TRUE(ColourNear(image, 30.0, 90.0, VAL_RED));

    EXPECT_EQ(DeleteGraphPlot(panel, graph, line, 1), 0);
    // A handle is dead once its plot is deleted, so the second call is refused.
    EXPECT_EQ(DeleteGraphPlot(panel, graph, line, 1), UIE_BAD_INDEX);
    int count = 0;
    GetNumGraphPlots(panel, graph, &count);
    // The oval and the text remain.
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(ColourNear(Grab(), 30.0, 90.0, VAL_RED));
    // Plot -1 stands for every plot on the graph.
    EXPECT_EQ(DeleteGraphPlot(panel, graph, -1, 1), 0);
    GetNumGraphPlots(panel, graph, &count);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(ColourNear(Grab(), 50.0, 50.0, VAL_GREEN, 0));
    // Deleting all plots invalidates their handles as well.
    EXPECT_EQ(SetPlotAttribute(panel, graph, oval, ATTR_TRACE_COLOR, VAL_RED), UIE_BAD_INDEX);
}

TEST_F(GuiGraph, AutoscaleCoversEveryPlotAndLockKeepsTheRange) {
    ASSERT_EQ(SetAxisRange(panel, graph, VAL_AUTOSCALE, 0, 0, VAL_AUTOSCALE, 0, 0), 0);
    // Points drawn with VAL_NO_POINT still count for the scale. The limits come from different
    // plots: x from the two points, -5 and 47, the lowest y from the first point, -1, and the
    // highest y from the line, 20.
    PlotPoint(panel, graph, -5.0, -1.0, VAL_NO_POINT, VAL_RED);
    PlotPoint(panel, graph, 47.0, 12.0, VAL_NO_POINT, VAL_RED);
    PlotLine(panel, graph, 0.0, 0.0, 10.0, 20.0, VAL_BLACK);
    int xm, ym;
    double x0, x1, y0, y1;
    ASSERT_EQ(GetAxisRange(panel, graph, &xm, &x0, &x1, &ym, &y0, &y1), 0);
    EXPECT_EQ(xm, VAL_AUTOSCALE);
    EXPECT_DOUBLE_EQ(x0, -5.0);
    EXPECT_DOUBLE_EQ(x1, 47.0);
    EXPECT_DOUBLE_EQ(y0, -1.0);
    EXPECT_DOUBLE_EQ(y1, 20.0);

    // Locking freezes x at its current -5 to 47; the zeros passed as limits are not used.
    ASSERT_EQ(SetAxisRange(panel, graph, VAL_LOCK, 0, 0, VAL_AUTOSCALE, 0, 0), 0);
    PlotPoint(panel, graph, 100.0, 30.0, VAL_NO_POINT, VAL_RED);
    GetAxisRange(panel, graph, &xm, &x0, &x1, &ym, &y0, &y1);
    // A locked axis reads back as manual, not as VAL_LOCK.
    EXPECT_EQ(xm, VAL_MANUAL);
    EXPECT_DOUBLE_EQ(x1, 47.0);  // locked
    EXPECT_DOUBLE_EQ(y1, 30.0);  // still autoscaled
}

TEST_F(GuiGraph, WithRefreshOffNothingIsDrawnUntilItIsOnAgain) {
    ASSERT_EQ(SetCtrlAttribute(panel, graph, ATTR_REFRESH_GRAPH, 0), 0);
    const int line = PlotLine(panel, graph, 0.0, 50.0, 100.0, 50.0, VAL_RED);
    // Changing an attribute while refresh is off must not cause a redraw either.
    SetPlotAttribute(panel, graph, line, ATTR_PLOT_THICKNESS, 3);
    EXPECT_FALSE(ColourNear(Grab(), 50.0, 50.0, VAL_RED));
    ASSERT_EQ(SetCtrlAttribute(panel, graph, ATTR_REFRESH_GRAPH, 1), 0);
    // Switching refresh on is enough to show what was added meanwhile; the line is not plotted
    // again.
    EXPECT_TRUE(ColourNear(Grab(), 50.0, 50.0, VAL_RED));
}

TEST_F(GuiGraph, BadArgumentsAreRefused) {
    const int numeric = NewCtrl(panel, CTRL_NUMERIC, "n", 0, 0);
    // A count of 1 passes just the valid 1.0, so those calls fail for another reason; a count of 2
    // brings in the NaN.
    const double v[] = {1.0, std::numeric_limits<double>::quiet_NaN()};
    struct Case {
        const char* name;
        int result;
        int expected;
    };
    // The calls run in order while this table is being built; the loop below merely compares
    // stored results. The cursor case relies on SetUp having created no cursors.
    const Case cases[] = {
        {"plot on a numeric", PlotY(panel, numeric, v, 1, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, 0),
         UIE_BAD_CONTROL},
        {"plot on no panel", PlotLine(-7, graph, 0, 0, 1, 1, 0), UIE_BAD_PANEL},
        {"null y", PlotY(panel, graph, nullptr, 1, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, 0), UIE_BAD_VALUE},
        {"null x", PlotXY(panel, graph, nullptr, v, 1, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, 0),
         UIE_BAD_VALUE},
        {"no points", PlotY(panel, graph, v, 0, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, 0), UIE_BAD_VALUE},
        {"not a number", PlotY(panel, graph, v, 2, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, 0), UIE_BAD_VALUE},
        {"bad style", PlotY(panel, graph, v, 1, 9, VAL_NO_POINT, VAL_SOLID, 0), UIE_BAD_VALUE},
        {"empty range", SetAxisRange(panel, graph, VAL_MANUAL, 5, 5, VAL_MANUAL, 0, 1), UIE_BAD_VALUE},
        {"cursor 1 of none", SetGraphCursor(panel, graph, 1, 0, 0), UIE_BAD_INDEX},
        {"eleven cursors", SetCtrlAttribute(panel, graph, ATTR_NUM_CURSORS, 11), UIE_BAD_VALUE},
        {"strip attribute", SetCtrlAttribute(panel, graph, 4302, 10), UIE_BAD_ATTRIBUTE},
        {"graph value", SetCtrlVal(panel, graph, 1), UIE_BAD_CONTROL},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        EXPECT_EQ(tc.result, tc.expected);
    }
    int count = -1;
    GetNumGraphPlots(panel, graph, &count);
    // A refused call must not leave a plot behind.
    EXPECT_EQ(count, 0);
    std::string name;
    ASSERT_EQ(SetCtrlAttribute(panel, graph, ATTR_XNAME, "Zeit [s]"), 0);
    ASSERT_EQ(GetCtrlAttribute(panel, graph, ATTR_XNAME, &name), 0);
    EXPECT_EQ(name, "Zeit [s]");
}

}  // namespace
