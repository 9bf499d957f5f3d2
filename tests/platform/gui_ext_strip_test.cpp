// Strip charts: values going to the traces in turn, the last screen of samples kept, batches from
// an interleaved buffer, and a transparent chart over a graph.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gui/graph.h"
#include "platform/gui/gui.h"
#include "platform/gui/stripchart.h"
#include "support/scripted_user.h"

namespace {

class GuiStripChart : public ::testing::Test {
  protected:
    void SetUp() override {
        ScriptBegin();
        panel = NewPanel(0, "Strip chart", 0, 0, 300, 420);
        chart = NewCtrl(panel, CTRL_STRIP_CHART, "", 10, 10);
        ASSERT_GT(chart, 0);
        SetCtrlAttribute(panel, chart, ATTR_WIDTH, 400);
        SetCtrlAttribute(panel, chart, ATTR_HEIGHT, 280);
    }
    void TearDown() override {
        DiscardPanel(panel);
        ScriptEnd();
    }
    std::vector<double> Values(int trace) {
        std::vector<double> v;
        EXPECT_EQ(GetStripChartValues(panel, chart, trace, &v), 0);
        return v;
    }
    int panel = 0;
    int chart = 0;
};

TEST_F(GuiStripChart, ThreeHundredSamplesLeaveTheLastScreenShown) {
    ASSERT_EQ(SetCtrlAttribute(panel, chart, ATTR_NUM_TRACES, 2), 0);
    ASSERT_EQ(SetCtrlAttribute(panel, chart, ATTR_POINTS_PER_SCREEN, 100), 0);
    ASSERT_EQ(SetCtrlAttribute(panel, chart, ATTR_XAXIS_GAIN, 0.1), 0);
    for (int s = 0; s < 300; ++s) {
        ASSERT_EQ(PlotStripChartPoint(panel, chart, s), 0);         // trace 1
        ASSERT_EQ(PlotStripChartPoint(panel, chart, 1000 + s), 0);  // trace 2
    }
    const std::vector<double> one = Values(1), two = Values(2);
    ASSERT_EQ(one.size(), 100u);
    ASSERT_EQ(two.size(), 100u);
    EXPECT_EQ(one.front(), 200.0);
    EXPECT_EQ(one.back(), 299.0);
    EXPECT_EQ(two.front(), 1200.0);
    EXPECT_EQ(two.back(), 1299.0);
    // The x axis shows the samples on screen: 200 .. 299 at 0.1 per sample.
    int xm, ym;
    double x0, x1, y0, y1;
    ASSERT_EQ(GetAxisRange(panel, chart, &xm, &x0, &x1, &ym, &y0, &y1), 0);
    EXPECT_NEAR(x0, 20.0, 1e-9);
    EXPECT_NEAR(x1, 29.9, 1e-9);
}

TEST_F(GuiStripChart, ABatchTakesOneValuePerTraceAndSkipsTheUnusedSlots) {
    // A buffer of six slots per sample of which the first three are in use.
    SetCtrlAttribute(panel, chart, ATTR_NUM_TRACES, 3);
    std::vector<double> buffer;
    for (int s = 0; s < 4; ++s)
        for (int k = 0; k < 6; ++k) buffer.push_back(s * 10 + k);
    // Samples 1 to 3: start at sample 1, three values per sample, three slots skipped after each.
    ASSERT_EQ(PlotStripChart(panel, chart, buffer.data(), 9, 6, 3), 0);
    EXPECT_EQ(Values(1), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(Values(2), (std::vector<double>{11, 21, 31}));
    EXPECT_EQ(Values(3), (std::vector<double>{12, 22, 32}));
    // A value left over goes to trace 1 of the next sample; clearing starts again at trace 1.
    PlotStripChartPoint(panel, chart, 99.0);
    EXPECT_EQ(Values(1).back(), 99.0);
    EXPECT_EQ(ClearStripChart(panel, chart), 0);
    PlotStripChartPoint(panel, chart, 5.0);
    EXPECT_EQ(Values(1), (std::vector<double>{5.0}));
    EXPECT_TRUE(Values(2).empty());
}

TEST_F(GuiStripChart, FewerPointsPerScreenKeepTheNewestAndMoreTracesStartAfresh) {
    for (int s = 0; s < 50; ++s) PlotStripChartPoint(panel, chart, s);
    ASSERT_EQ(SetCtrlAttribute(panel, chart, ATTR_POINTS_PER_SCREEN, 10), 0);
    const std::vector<double> kept = Values(1);
    ASSERT_EQ(kept.size(), 10u);
    EXPECT_EQ(kept.front(), 40.0);
    ASSERT_EQ(SetCtrlAttribute(panel, chart, ATTR_NUM_TRACES, 4), 0);
    EXPECT_TRUE(Values(1).empty());
    int traces = 0;
    GetCtrlAttribute(panel, chart, ATTR_NUM_TRACES, &traces);
    EXPECT_EQ(traces, 4);
    std::vector<double> dummy;
    EXPECT_EQ(GetStripChartValues(panel, chart, 5, &dummy), UIE_BAD_INDEX);
    EXPECT_EQ(SetCtrlAttribute(panel, chart, ATTR_NUM_TRACES, 0), UIE_BAD_VALUE);
    EXPECT_EQ(SetCtrlAttribute(panel, chart, ATTR_POINTS_PER_SCREEN, 2), UIE_BAD_VALUE);
    EXPECT_EQ(PlotStripChart(panel, chart, nullptr, 1, 0, 0), UIE_BAD_VALUE);
    EXPECT_EQ(SetTraceAttribute(panel, chart, 2, ATTR_TRACE_COLOR, VAL_BLUE), 0);
    int color = 0;
    GetTraceAttribute(panel, chart, 2, ATTR_TRACE_COLOR, &color);
    EXPECT_EQ(color, VAL_BLUE);
    const int graph = NewCtrl(panel, CTRL_GRAPH, "", 0, 0);
    EXPECT_EQ(PlotStripChartPoint(panel, graph, 1.0), UIE_BAD_CONTROL);
}

TEST_F(GuiStripChart, ControlsAreStackedAsAsked) {
    // Created last is in front: graph (0), chart (1), then the slide goes in front of both.
    const int graph = NewCtrl(panel, CTRL_GRAPH, "", 10, 10);
    const int slide = NewCtrl(panel, CTRL_NUMERIC_SLIDE, "Zeit [s]", 300, 10);
    auto position = [&](int control) {
        int z = -1;
        EXPECT_EQ(GetCtrlAttribute(panel, control, ATTR_ZPLANE_POSITION, &z), 0);
        return z;
    };
    EXPECT_EQ(position(slide), 0);
    ASSERT_EQ(SetCtrlAttribute(panel, graph, ATTR_ZPLANE_POSITION, 99), 0);  // to the back
    ASSERT_EQ(SetCtrlAttribute(panel, chart, ATTR_ZPLANE_POSITION, 1), 0);   // behind the slide
    EXPECT_EQ(position(slide), 0);
    EXPECT_EQ(position(chart), 1);
    EXPECT_EQ(position(graph), 2);
    ASSERT_EQ(SetCtrlAttribute(panel, graph, ATTR_ZPLANE_POSITION, 0), 0);
    EXPECT_EQ(position(graph), 0);
    EXPECT_EQ(position(slide), 1);
    EXPECT_EQ(SetCtrlAttribute(panel, graph, ATTR_ZPLANE_POSITION, -1), UIE_BAD_VALUE);
}

// A transparent strip chart lies over a graph whose cursor shows through it; an opaque one hides it.
TEST_F(GuiStripChart, ATransparentPlotAreaShowsTheGraphBeneath) {
    DiscardCtrl(panel, chart);
    const int graph = NewCtrl(panel, CTRL_GRAPH, "", 10, 10);
    SetCtrlAttribute(panel, graph, ATTR_WIDTH, 400);
    SetCtrlAttribute(panel, graph, ATTR_HEIGHT, 280);
    SetAxisRange(panel, graph, VAL_MANUAL, 0.0, 1000.0, VAL_MANUAL, -3.0, 3.0);
    SetCtrlAttribute(panel, graph, ATTR_NUM_CURSORS, 1);
    SetCursorAttribute(panel, graph, 1, ATTR_CURSOR_COLOR, VAL_BLUE);
    SetGraphCursor(panel, graph, 1, 250.0, 3.0);
    chart = NewCtrl(panel, CTRL_STRIP_CHART, "", 10, 10);
    SetCtrlAttribute(panel, chart, ATTR_WIDTH, 400);
    SetCtrlAttribute(panel, chart, ATTR_HEIGHT, 280);
    ASSERT_EQ(SetCtrlAttribute(panel, chart, ATTR_ZPLANE_POSITION, 0), 0);
    int cx = 0, cy = 0;
    ASSERT_EQ(GetPointFromGraphCoords(panel, graph, 250.0, 0.0, &cx, &cy), 0);
    DisplayPanel(panel);

    auto blueAt = [&]() {
        const std::string dir = [] {
            std::string pattern = "/tmp/terv-strip-XXXXXX";
            if (const char* base = std::getenv("TERV_TEST_OUTPUT"); base && QDir().mkpath(base))
                pattern = std::string(base) + "/strip-XXXXXX";
            char* d = mkdtemp(pattern.data());
            return d ? std::string(d) : std::string();
        }();
        const std::string path = dir + "/panel.png";
        EXPECT_EQ(ScriptGrabPanel(panel, path), 0);
        const QImage image(QString::fromStdString(path));
        QDir(QString::fromStdString(dir)).removeRecursively();
        // Every device pixel within a layout pixel of the cursor's line.
        const int y = ScriptDevicePixel(10 + cy, gui::Axis::Vertical);
        for (int x = ScriptDevicePixel(10 + cx - 1, gui::Axis::Horizontal);
             x <= ScriptDevicePixel(10 + cx + 1, gui::Axis::Horizontal); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == static_cast<QRgb>(VAL_BLUE)) return true;
        return false;
    };
    ASSERT_EQ(SetCtrlAttribute(panel, chart, ATTR_PLOT_BGCOLOR, VAL_WHITE), 0);
    EXPECT_FALSE(blueAt());
    ASSERT_EQ(SetCtrlAttribute(panel, chart, ATTR_PLOT_BGCOLOR, VAL_TRANSPARENT), 0);
    EXPECT_TRUE(blueAt());
}

}  // namespace
