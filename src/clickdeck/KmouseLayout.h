#pragma once
// Where the mouse-click panel puts itself and its controls, as plain data: the panel is
// built from it, and the end-to-end tests click where it says.

#include "base/Colors.h"
#include "clickdeck/ClickTimers.h"

#include <iterator>

namespace dwell::kmouse {

struct Place {
    int x, y, width, height;
    constexpr int centreX() const { return x + width / 2; }
    constexpr int centreY() const { return y + height / 2; }
};

inline constexpr int kClientWidth = 175;
inline constexpr int kClientHeight = 258;
// The first place on the screen. Left of the launcher (x 371..552) with a gap: placed where
// it overlapped the launcher, the launcher's stay-on-top raise would cover the right-click
// button and half the left buttons.
inline constexpr int kFirstX = 188;
inline constexpr int kFirstY = 229;

// The oval of the background picture: every pixel of the picture outside it is pure white,
// and the window is exactly the oval.
inline constexpr Place kOval{3, 1, 171, 252};

inline constexpr Place kLeftGroup{32, 56, 57, 100};   // MouseLbtn
inline constexpr Place kRightGroup{96, 56, 49, 100};  // MouseRbtn
inline constexpr Place kStatus{24, 160, 121, 25};     // PanelStatus
inline constexpr Place kLeftLabel{48, 32, 28, 16};    // ShadowLabel1
inline constexpr Place kRightLabel{96, 32, 36, 16};   // ShadowLabel2
inline constexpr Place kMouseLabel{66, 221, 39, 14};  // FadingLabel1

struct Button {
    PanelButton id;
    const char* name;
    Place place;  // on the panel
    // As shown: a caption's "&&" is drawn as "&", so the shown text holds one.
    const char* caption;
    TColor resting;
    bool inLeftGroup;
    bool inRightGroup;
};

// Indexed by PanelButton. Within a group the buttons stand in one column, 1 pixel apart.
// clang-format off
inline constexpr Button kButtons[] = {
    {PanelButton::MouseLbtnClick,   "MouseLbtnClick",   {32,  56, 57,  33}, "Click",           color::clAqua,    true,  false},
    {PanelButton::MouseLbtnDBclick, "MouseLbtnDBclick", {32,  90, 57,  33}, "Double Click",    color::clAqua,    true,  false},
    {PanelButton::MouseLbtnDDclick, "MouseLbtnDDclick", {32, 124, 57,  32}, "Drag&Drop Click", color::clAqua,    true,  false},
    {PanelButton::MouseRbtnClick,   "MouseRbtnClick",   {96,  56, 49, 100}, "Click",           color::clAqua,    false, true},
    {PanelButton::BtnClose,         "BtnClose",         {56, 193, 57,  17}, "Close",           color::clSkyBlue, false, false},
};
// clang-format on

constexpr const Button& button(PanelButton id)
{
    return kButtons[static_cast<int>(id)];
}

static_assert(
    [] {
        for (int i = 0; i < int(std::size(kButtons)); ++i)
            if (static_cast<int>(kButtons[i].id) != i)
                return false;
        return true;
    }(),
    "kButtons is indexed by PanelButton");

// Each button lies inside its group, and the group's buttons leave 1 pixel between them.
static_assert(
    [] {
        auto inside = [](const Place& p, const Place& g) {
            return p.x >= g.x && p.y >= g.y && p.x + p.width <= g.x + g.width
                   && p.y + p.height <= g.y + g.height;
        };
        int lastBottom = kLeftGroup.y - 1;
        for (const Button& b : kButtons) {
            if (b.inLeftGroup) {
                if (!inside(b.place, kLeftGroup) || b.place.y != lastBottom + 1)
                    return false;
                lastBottom = b.place.y + b.place.height;
            }
            if (b.inRightGroup && !inside(b.place, kRightGroup))
                return false;
        }
        return true;
    }(),
    "the group buttons stand in their group's column, 1 pixel apart");

}  // namespace dwell::kmouse
