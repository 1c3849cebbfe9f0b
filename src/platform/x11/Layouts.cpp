// Input languages as XKB groups.
//
// Each loaded layout is one group of the keymap; the layout names live in the root window's
// _XKB_RULES_NAMES, in group order. The logic names layouts by their Windows identifiers.
//
// Where the GNOME shell owns the layout it switches the group itself, and reading stays as
// it is: the group tells the layout. Switching and adding go through GNOME's input sources.

#include "X11PlatformImpl.h"

#include "XProperties.h"
#include "base/Log.h"
#include "platform/keymap/LayoutIds.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XKBrules.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace dwell {
namespace {

constexpr int kMaxGroups = XkbNumKbdGroups;

std::vector<std::string> splitList(const char* list)
{
    std::vector<std::string> out;
    if (!list)
        return out;
    std::string_view rest(list);
    for (;;) {
        const size_t comma = rest.find(',');
        out.emplace_back(rest.substr(0, comma));
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    return out;
}

std::string joinList(const std::vector<std::string>& items)
{
    std::string out;
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? "," : "") + items[i];
    return out;
}

// The server's rules names (_XKB_RULES_NAMES), owned as strings.
struct RulesNames {
    std::string rules = "evdev";
    std::string model, options;
    std::vector<std::string> layouts, variants;
};

RulesNames readRulesNames(Display* d)
{
    RulesNames names;
    char* rulesFile = nullptr;
    XkbRF_VarDefsRec vars{};
    if (XkbRF_GetNamesProp(d, &rulesFile, &vars)) {
        if (rulesFile && *rulesFile)
            names.rules = rulesFile;
        names.model = vars.model ? vars.model : "";
        names.options = vars.options ? vars.options : "";
        names.layouts = splitList(vars.layout);
        names.variants = splitList(vars.variant);
    }
    std::free(rulesFile);
    std::free(vars.model);
    std::free(vars.layout);
    std::free(vars.variant);
    std::free(vars.options);
    names.variants.resize(names.layouts.size());
    return names;
}

int currentGroup(Display* d)
{
    XkbStateRec state;
    return XkbGetState(d, XkbUseCoreKbd, &state) == Success ? state.group : 0;
}

int groupCount(Display* d)
{
    XkbDescPtr xkb = XkbAllocKeyboard();
    if (!xkb)
        return 1;
    int count = 1;
    if (XkbGetControls(d, XkbGroupsWrapMask, xkb) == Success && xkb->ctrls)
        count = xkb->ctrls->num_groups;
    XkbFreeKeyboard(xkb, 0, True);
    return count > 0 ? count : 1;
}

// Compiles the keymap for names with the server's rules and loads it, as setxkbmap does,
// then records the names on the root window so that later readers see the new groups.
bool loadKeymap(Display* d, RulesNames& names)
{
    const std::string layout = joinList(names.layouts);
    const std::string variant = joinList(names.variants);
    XkbRF_VarDefsRec vars{};
    vars.model = names.model.empty() ? nullptr : names.model.data();
    vars.layout = const_cast<char*>(layout.c_str());
    const bool anyVariant = variant.find_first_not_of(',') != std::string::npos;
    vars.variant = anyVariant ? const_cast<char*>(variant.c_str()) : nullptr;
    vars.options = names.options.empty() ? nullptr : names.options.data();

    std::string rulesPath = names.rules;
    if (rulesPath.find('/') == std::string::npos)
        rulesPath = "/usr/share/X11/xkb/rules/" + rulesPath;
    XkbRF_RulesPtr rules = XkbRF_Load(rulesPath.data(), const_cast<char*>(""), True, True);
    if (!rules)
        return false;
    XkbComponentNamesRec components{};
    const bool found = XkbRF_GetComponents(rules, &vars, &components);
    bool loaded = false;
    if (found) {
        XkbDescPtr xkb =
            XkbGetKeyboardByName(d, XkbUseCoreKbd, &components, XkbGBN_AllComponentsMask,
                                 XkbGBN_AllComponentsMask & ~XkbGBN_GeometryMask, True);
        if (xkb) {
            XkbFreeKeyboard(xkb, XkbAllComponentsMask, True);
            loaded = XkbRF_SetNamesProp(d, names.rules.data(), &vars);
        }
    }
    std::free(components.keycodes);
    std::free(components.types);
    std::free(components.compat);
    std::free(components.symbols);
    std::free(components.geometry);
    std::free(components.keymap);
    XkbRF_Free(rules, True);
    return loaded;
}

}  // namespace

std::string X11Platform::GetKeyboardLayoutName()
{
    Display* d = m_display;
    const RulesNames names = readRulesNames(d);
    const size_t group = static_cast<size_t>(currentGroup(d));
    return group < names.layouts.size() ? windowsLayoutId(names.layouts[group]) : kUnknownLayoutId;
}

void X11Platform::ActivateKeyboardLayout(uintptr_t hkl, unsigned)
{
    // HKL_NEXT and HKL_PREV (0) walk the groups in order; a handle names no group here.
    if (hkl != HKL_NEXT && hkl != 0)
        return;
    if (GnomeInputSources* sources = gnomeInputSources()) {
        // GNOME's "next" is its switch binding, which goes to the source used before this one.
        // The shell has no "previous" to match HKL_PREV (its backward binding goes to the
        // least recently used source), and the logic never asks for one.
        if (hkl == HKL_NEXT)
            switchWithModifiersSetAside([&] { sources->switchToNext(); });
        return;
    }
    Display* d = m_display;
    const int count = groupCount(d);
    const int step = hkl == HKL_NEXT ? 1 : count - 1;
    XkbLockGroup(d, XkbUseCoreKbd, static_cast<unsigned>((currentGroup(d) + step) % count));
    sync();
}

void X11Platform::LoadKeyboardLayout(const std::string& id, unsigned flags)
{
    const std::string xkbName = xkbLayoutToLoad(id);
    if (xkbName.empty())
        return;
    if (GnomeInputSources* sources = gnomeInputSources()) {
        // A layout the user lacks joins their input sources, which the shell then loads: the
        // keymap is never changed behind the shell's back.
        if (flags & KLF_ACTIVATE)
            switchWithModifiersSetAside([&] { sources->switchTo(xkbName); });
        else
            sources->addSource(xkbName);
        return;
    }
    Display* d = m_display;
    XErrorTrap trap(d);
    RulesNames names = readRulesNames(d);
    int group = -1;
    for (size_t i = 0; i < names.layouts.size() && group < 0; ++i)
        if (names.layouts[i] == xkbName)
            group = static_cast<int>(i);
    if (group < 0) {
        if (names.layouts.empty()) {
            // A keymap without rules names cannot be extended safely.
            log::warning(log::Category::Platform, "LoadKeyboardLayout: the X server's keymap names "
                                                  "no layouts (_XKB_RULES_NAMES): cannot add "
                                                      + xkbName);
            return;
        }
        // At most four groups exist: the new layout takes the last one when all are in use.
        if (names.layouts.size() >= static_cast<size_t>(kMaxGroups)) {
            names.layouts.resize(kMaxGroups - 1);
            names.variants.resize(kMaxGroups - 1);
        }
        names.layouts.emplace_back(xkbName);
        names.variants.emplace_back();
        const int keep = currentGroup(d);
        if (!loadKeymap(d, names)) {
            log::warning(log::Category::Platform,
                         "LoadKeyboardLayout: the X server did not load the keymap "
                             + joinList(names.layouts));
            return;
        }
        forgetKeymap();
        group = static_cast<int>(names.layouts.size()) - 1;
        if (!(flags & KLF_ACTIVATE))
            group = keep;
    } else if (!(flags & KLF_ACTIVATE)) {
        return;
    }
    XkbLockGroup(d, XkbUseCoreKbd, static_cast<unsigned>(group));
    sync();
}

GnomeInputSources* X11Platform::gnomeInputSources()
{
    if (m_layoutSwitching == LayoutSwitching::Detect) {
        std::string manager;
        {
            XErrorTrap trap(m_display);
            manager = xprop::windowManagerName(m_display);
        }
        // The name the GNOME shell gives its window manager (Mutter without the shell has no
        // input-source switcher to go through).
        m_layoutSwitching =
            manager == "GNOME Shell" ? LayoutSwitching::Gnome : LayoutSwitching::Xkb;
        log::debugWith(log::Category::Platform, [&] {
            return "window manager \"" + manager + "\": input languages switch through "
                   + (m_layoutSwitching == LayoutSwitching::Gnome ? "GNOME's input sources"
                                                                  : "the XKB group");
        });
    }
    if (m_layoutSwitching != LayoutSwitching::Gnome)
        return nullptr;
    // Opened at the first switch, not at start: the settings connect to the session bus, which
    // a program that never switches (clickdeck) has no need of.
    if (!m_inputSourcesTried) {
        m_inputSourcesTried = true;
        std::string error;
        m_inputSources = GnomeInputSources::open(*this, error);
        if (!m_inputSources)
            std::fprintf(stderr,
                         "GNOME input sources: %s; EN/TH locks the XKB group instead, which the "
                         "GNOME shell may put back\n",
                         error.c_str());
    }
    return m_inputSources.get();
}

void X11Platform::switchWithModifiersSetAside(const std::function<void()>& doSwitch)
{
    std::vector<unsigned> setAside;
    for (const unsigned keycode : m_keysHeld)
        if (IsModifierKey(XkbKeycodeToKeysym(m_display, static_cast<KeyCode>(keycode), 0, 0)))
            setAside.push_back(keycode);
    for (const unsigned keycode : setAside)
        fakeKey(keycode, false);
    doSwitch();
    for (const unsigned keycode : setAside)
        fakeKey(keycode, true);
    sync();
}

bool X11Platform::sendKeysym(uint32_t keysym, bool down)
{
    const unsigned keycode = XKeysymToKeycode(m_display, keysym);
    if (keycode == 0)
        return false;
    fakeKey(keycode, down);
    if (!down)
        sync();  // the shell hears of the binding before the caller looks for its effect
    return true;
}

std::vector<std::string> X11Platform::keymapLayouts()
{
    const RulesNames names = readRulesNames(m_display);
    std::vector<std::string> layouts;
    for (size_t i = 0; i < names.layouts.size(); ++i)
        layouts.push_back(names.layouts[i]
                          + (names.variants[i].empty() ? "" : "+" + names.variants[i]));
    return layouts;
}

std::string X11Platform::activeLayout()
{
    const std::vector<std::string> layouts = keymapLayouts();
    const size_t group = static_cast<size_t>(currentGroup(m_display));
    return group < layouts.size() ? layouts[group] : std::string();
}

bool X11Platform::inputHeldElsewhere()
{
    // X has no question for another client's grab. A grab of the pointer fails with
    // AlreadyGrabbed while another client holds one, and one that succeeds is let go at once.
    // It is taken on the deepest window under the pointer, where a grab makes no crossing
    // event: no panel sees the pointer leave and come back.
    Display* d = m_display;
    XErrorTrap trap(d);
    Window window = DefaultRootWindow(d);
    for (;;) {
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned mask = 0;
        if (!XQueryPointer(d, window, &root, &child, &rootX, &rootY, &x, &y, &mask) || !child)
            break;
        window = child;
    }
    const int result =
        XGrabPointer(d, window, False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    if (result == GrabSuccess)
        XUngrabPointer(d, CurrentTime);
    sync();
    return result == AlreadyGrabbed || result == GrabFrozen;
}

}  // namespace dwell
