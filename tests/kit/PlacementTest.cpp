// The placement rule on plain rectangles: named cases that state each part of the rule, and
// many random screens full of controls on which the rule must agree with a brute-force count
// of every position (PlacementOracle.h).

#include "kit/PlacementOracle.h"

#include "kit/Placement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

namespace dwell::test {
namespace {

using placement::Other;
using placement::Request;

const QRect kScreen{0, 0, 1000, 800};

Other controls(std::vector<QRect> rects, bool keep = false)
{
    QRect frame;
    for (const QRect& r : rects)
        frame |= r;
    return {frame, std::move(rects), keep};
}

struct Case {
    const char* name;
    Request request;
    QPoint expected;
    int covered;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// clang-format off
const Case kCases[] = {
    {"HomeThatCoversNothingStays",
     {{100, 100, 200, 100}, kScreen, {controls({{400, 100, 50, 50}})}}, {100, 100}, 0},
    {"HomePartlyOffTheScreenStaysWhileItCoversNothing",
     {{-2, 700, 300, 150}, kScreen, {controls({{400, 100, 50, 50}})}}, {-2, 700}, 0},
    {"ControlsTouchingTheEdgeAreNotCovered",
     {{100, 100, 200, 100}, kScreen, {controls({{300, 100, 50, 50}, {100, 200, 50, 50}})}},
     {100, 100}, 0},
    // Above the control (50 up) is nearer than below it (80 down) or right of it (120).
    {"GoesToTheNearestFreePlace",
     {{100, 100, 200, 100}, kScreen, {controls({{180, 150, 40, 30}})}}, {100, 50}, 0},
    // Home hangs over the left and the bottom edge; right of the control would be partly
    // off the screen too, so it goes up, and in from the left edge.
    {"AMovedPlaceLiesWhollyOnTheScreen",
     {{-2, 700, 300, 150}, kScreen, {controls({{100, 760, 40, 30}})}}, {0, 610}, 0},
    {"BesideSeveralControlsAtOnce",
     {{100, 100, 100, 100},
      kScreen,
      {controls({{150, 150, 10, 10}}), controls({{90, 190, 10, 200}, {210, 0, 10, 400}})}},
     {100, 50}, 0},
    // A screen filled with a grid of controls: every place covers some; the fewest is one.
    {"CoversTheFewestWhenNoPlaceIsFree",
     {{0, 0, 150, 150},
      {0, 0, 300, 300},
      {controls({{0, 0, 20, 20}, {100, 0, 20, 20}, {200, 0, 20, 20},
                 {0, 100, 20, 20}, {100, 100, 20, 20}, {200, 100, 20, 20},
                 {0, 200, 20, 20}, {100, 200, 20, 20}, {200, 200, 20, 20}})}},
     {20, 20}, 1},
    // Every place covers something; the launcher's buttons are spared though it costs more.
    {"SparesTheLaunchersButtonsAtTheCostOfMore",
     {{0, 0, 100, 100},
      {0, 0, 200, 100},
      {controls({{10, 40, 10, 10}}, true),
       controls({{110, 40, 10, 10}, {115, 40, 10, 10}, {150, 40, 10, 10}})}},
     {20, 0}, 2},
    {"CoversTheLaunchersButtonsOnlyWhenEveryPlaceDoes",
     {{0, 0, 100, 100}, {0, 0, 120, 100}, {controls({{50, 40, 10, 10}}, true)}}, {0, 0}, 1},
    {"AWindowWiderThanTheScreenStartsAtItsEdge",
     {{-50, 0, 1200, 100}, kScreen, {controls({{500, 50, 10, 10}})}}, {0, 60}, 0},
    // Beneath: the other window's frame may not lie over the window's own controls, even
    // where it covers none of the other's.
    {"BeneathKeepsItsOwnControlsOutFromUnderOthers",
     {{100, 100, 200, 100},
      kScreen,
      {{{250, 0, 300, 150}, {{400, 50, 20, 20}}, false}},
      QRect(5, 10, 190, 80)},
     {100, 140}, 0},
};
// clang-format on

class PlacementRule : public ::testing::TestWithParam<Case> {};

TEST_P(PlacementRule, PlacesAsTheRuleSays)
{
    const Case& c = GetParam();
    const placement::Outcome outcome = placement::place(c.request);
    EXPECT_EQ(outcome.topLeft, c.expected);
    EXPECT_EQ(outcome.covered, c.covered);
    EXPECT_EQ(placement::conflicts(c.request, QRect(outcome.topLeft, c.request.home.size())),
              c.covered);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacementRule, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Random screens: windows of random sizes among random controls, some to stay uncovered,
// some placed beneath. The rule's place must be as good as the best place counted for every
// position, and as near.
TEST(PlacementRule, AgreesWithACountOfEveryPositionOnRandomScreens)
{
    std::mt19937 random(20240601);
    const auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Request request;
        request.screen = QRect(0, 0, between(200, 400), between(150, 300));
        request.home =
            QRect(between(-20, 300), between(-20, 250), between(20, 180), between(20, 140));
        const int windows = between(1, 4);
        for (int i = 0; i < windows; ++i) {
            std::vector<QRect> rects;
            const int count = between(1, 8);
            for (int j = 0; j < count; ++j)
                rects.emplace_back(between(-10, 380), between(-10, 280), between(1, 60),
                                   between(1, 40));
            request.others.push_back(controls(rects, between(0, 4) == 0));
        }
        if (between(0, 3) == 0)
            request.controlsBeneath =
                QRect(between(0, 10), between(0, 10), between(1, request.home.width() - 10),
                      between(1, request.home.height() - 10));

        const placement::Outcome outcome = placement::place(request);
        const QRect placed(outcome.topLeft, request.home.size());
        if (placement::conflicts(request, request.home) == 0) {
            EXPECT_EQ(outcome.topLeft, request.home.topLeft());
            continue;
        }
        const OracleAnswer best = bestOnScreen(request);
        EXPECT_EQ(outcome.keptCovered, best.kept);
        EXPECT_EQ(outcome.covered, best.covered);
        EXPECT_EQ(placement::conflicts(request, placed), best.covered);
        EXPECT_EQ(distance2(outcome.topLeft, request.home.topLeft()), best.distance2)
            << "a place as good and nearer than " << outcome.topLeft.x() << ","
            << outcome.topLeft.y();
        if (request.home.width() <= request.screen.width()
            && request.home.height() <= request.screen.height()) {
            EXPECT_TRUE(request.screen.contains(placed));
        }
    }
}

}  // namespace
}  // namespace dwell::test
