// GNOME's input sources against GSettings' memory backend (the installed schemas, no dconf,
// no session bus) and a stand-in for the GNOME shell that records every key it is sent and
// switches the way the shell does: its forward binding to the most recently used source but
// one, its backward binding to the least recently used.

#include "platform/linux/GnomeInputSources.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace dwell {

// Where GoogleTest finds it for a source in a failure message.
void PrintTo(const InputSource& s, std::ostream* out)
{
    *out << "(" << s.type << ", " << s.id << ")";
}

namespace test {
namespace {

using namespace std::chrono_literals;

// Before the first settings object of the process: every test's settings live in memory.
const bool kMemoryBackend = [] { return setenv("GSETTINGS_BACKEND", "memory", 1) == 0; }();

// The waits of a shell that answers at once; a switch not taken is known after 50 ms.
constexpr GnomeInputSources::Timing kQuick{50ms, 50ms, 0ms, 50ms};

std::string keysymName(uint32_t keysym)
{
    char name[64];
    xkb_keysym_get_name(keysym, name, sizeof name);
    return name;
}

GSettings* settingsOf(const char* schema)
{
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* found =
        source ? g_settings_schema_source_lookup(source, schema, TRUE) : nullptr;
    if (!found)
        return nullptr;
    GSettings* settings = g_settings_new_full(found, nullptr, nullptr);
    g_settings_schema_unref(found);
    return settings;
}

std::vector<InputSource> readSources(GSettings* settings)
{
    std::vector<InputSource> out;
    GVariant* value = g_settings_get_value(settings, "sources");
    GVariantIter iter;
    g_variant_iter_init(&iter, value);
    const char* type;
    const char* id;
    while (g_variant_iter_next(&iter, "(&s&s)", &type, &id))
        out.push_back({type, id});
    g_variant_unref(value);
    return out;
}

void writeSources(GSettings* settings, const std::vector<InputSource>& list)
{
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a(ss)"));
    for (const InputSource& s : list)
        g_variant_builder_add(&builder, "(ss)", s.type.c_str(), s.id.c_str());
    g_settings_set_value(settings, "sources", g_variant_builder_end(&builder));
}

void writeBinding(GSettings* settings, const char* key, const std::vector<const char*>& accels)
{
    std::vector<const char*> list = accels;
    list.push_back(nullptr);
    g_settings_set_strv(settings, key, list.data());
}

// The GNOME shell as far as the input sources meet it. It reads the user's sources from the
// same settings, keeps them in most-recently-used order (a source added later comes last),
// and acts on a binding when its key goes down with exactly its modifiers held.
class FakeShell : public InputSourceDesktop {
public:
    explicit FakeShell(GSettings* sources) : m_sources(sources) {}

    std::vector<uint32_t> forward = {XKB_KEY_Super_L, XKB_KEY_space};
    std::vector<uint32_t> backward = {XKB_KEY_Shift_L, XKB_KEY_Super_L, XKB_KEY_space};
    std::set<uint32_t> missingKeys;   // keysyms no key of the keymap carries
    bool answers = true;              // false: a shell that ignores its bindings
    bool reloads = true;              // false: a shell that never takes up changed sources
    bool blind = false;               // true: a platform that cannot read the keymap
    int holdsAfterSwitch = 0;         // how many looks find the keyboard still held after a switch
    std::vector<std::string> record;  // "+Super_L" for a press, "-Super_L" for a release
    int switches = 0;

    bool sendKeysym(uint32_t keysym, bool down) override
    {
        if (missingKeys.count(keysym))
            return false;
        record.push_back((down ? "+" : "-") + keysymName(keysym));
        if (!down) {
            std::erase(m_held, keysym);
            return true;
        }
        m_held.push_back(keysym);
        reload();
        if (answers && m_mru.size() > 1) {
            if (sameKeys(m_held, forward))
                toFront(1);
            else if (sameKeys(m_held, backward))
                toFront(m_mru.size() - 1);
        }
        return true;
    }
    std::vector<std::string> keymapLayouts() override
    {
        reload();
        if (blind)
            return {};
        std::vector<std::string> keymap = m_mru;
        std::sort(keymap.begin(), keymap.end());
        keymap.push_back("us");
        return keymap;
    }
    std::string activeLayout() override
    {
        reload();
        return blind || m_mru.empty() ? std::string() : m_mru.front();
    }

    bool inputHeldElsewhere() override
    {
        if (m_holding == 0)
            return false;
        --m_holding;
        return true;
    }

    bool nothingHeld() const { return m_held.empty(); }
    bool holdsTheKeyboard() const { return m_holding > 0; }
    // Makes a source the most recently used, as the user's own switch would.
    void use(const std::string& id)
    {
        reload();
        const auto it = std::find(m_mru.begin(), m_mru.end(), id);
        ASSERT_NE(it, m_mru.end()) << id;
        toFront(size_t(it - m_mru.begin()));
    }

private:
    static bool sameKeys(std::vector<uint32_t> a, std::vector<uint32_t> b)
    {
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        return a == b;
    }
    void toFront(size_t i)
    {
        const std::string id = m_mru[i];
        m_mru.erase(m_mru.begin() + long(i));
        m_mru.insert(m_mru.begin(), id);
        ++switches;
        m_holding = holdsAfterSwitch;
    }
    void reload()
    {
        if (!reloads && !m_mru.empty())
            return;
        std::vector<std::string> ids;
        for (const InputSource& s : readSources(m_sources))
            ids.push_back(s.id);
        if (ids.empty())
            ids.push_back("us");  // the shell's own default
        std::erase_if(m_mru, [&](const std::string& id) {
            return std::find(ids.begin(), ids.end(), id) == ids.end();
        });
        for (const std::string& id : ids)
            if (std::find(m_mru.begin(), m_mru.end(), id) == m_mru.end())
                m_mru.push_back(id);
    }

    GSettings* m_sources;
    std::vector<std::string> m_mru;
    std::vector<uint32_t> m_held;
    int m_holding = 0;  // looks left before the switcher lets the keyboard go
};

class GnomeInputSourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kMemoryBackend);
        sourcesSettings = settingsOf("org.gnome.desktop.input-sources");
        bindingsSettings = settingsOf("org.gnome.desktop.wm.keybindings");
        ASSERT_TRUE(sourcesSettings && bindingsSettings)
            << "GNOME's settings schemas are missing: install gsettings-desktop-schemas "
               "(scripts/setup.sh does)";
        for (const char* key : {"sources", "mru-sources", "current"})
            g_settings_reset(sourcesSettings, key);
        for (const char* key : {"switch-input-source", "switch-input-source-backward"})
            g_settings_reset(bindingsSettings, key);
        shell = std::make_unique<FakeShell>(sourcesSettings);
    }
    void TearDown() override
    {
        inputSources.reset();
        shell.reset();
        if (sourcesSettings)
            g_object_unref(sourcesSettings);
        if (bindingsSettings)
            g_object_unref(bindingsSettings);
    }

    GnomeInputSources& open(GnomeInputSources::Timing timing = kQuick)
    {
        std::string error;
        inputSources = GnomeInputSources::open(*shell, error, timing);
        EXPECT_EQ(error, "");
        if (!inputSources)
            throw std::runtime_error("GnomeInputSources::open: " + error);
        return *inputSources;
    }
    void setSources(const std::vector<InputSource>& list) { writeSources(sourcesSettings, list); }
    std::vector<InputSource> sources() { return readSources(sourcesSettings); }

    GSettings* sourcesSettings = nullptr;
    GSettings* bindingsSettings = nullptr;
    std::unique_ptr<FakeShell> shell;
    std::unique_ptr<GnomeInputSources> inputSources;
};

const std::vector<std::string> kSuperSpace = {"+Super_L", "+space", "-space", "-Super_L"};

TEST_F(GnomeInputSourcesTest, ListsTheSourcesInTheUsersOrder)
{
    const std::vector<InputSource> list = {{"xkb", "us"}, {"ibus", "anthy"}, {"xkb", "th+tis"}};
    setSources(list);
    EXPECT_EQ(open().sources(), list);
}

struct AddRow {
    const char* name;
    std::vector<InputSource> before;
    std::vector<InputSource> after;
    bool blind = false;  // the platform cannot tell the layout typed with now
};

void PrintTo(const AddRow& row, std::ostream* out)
{
    *out << row.name;
}

class AddingThai : public GnomeInputSourcesTest, public ::testing::WithParamInterface<AddRow> {};

// Adding changes only what is missing and leaves the keyboard typing with what it typed.
TEST_P(AddingThai, AddsWhatIsMissingAndKeepsTheCurrentSource)
{
    const AddRow& row = GetParam();
    setSources(row.before);
    shell->blind = row.blind;
    const std::string typedBefore = shell->activeLayout();
    GnomeInputSources& input = open();

    EXPECT_TRUE(input.addSource("th"));
    EXPECT_EQ(sources(), row.after);
    EXPECT_EQ(shell->activeLayout(), typedBefore);
    EXPECT_TRUE(shell->record.empty()) << "adding a source sends no key";
}

const AddRow kAddRows[] = {
    {"ThaiJoinsUsAtTheEnd", {{"xkb", "us"}}, {{"xkb", "us"}, {"xkb", "th"}}},
    {"AThaiSourceIsNotAddedTwice", {{"xkb", "th"}, {"xkb", "us"}}, {{"xkb", "th"}, {"xkb", "us"}}},
    {"AUserWithNoSourcesKeepsTheLayoutTypedWithNow", {}, {{"xkb", "us"}, {"xkb", "th"}}},
    {"AUserWithNoSourcesOnAnUnreadableKeymapKeepsTheShellsDefault",
     {},
     {{"xkb", "us"}, {"xkb", "th"}},
     true},
    {"AThaiVariantIsNotKedmanee", {{"xkb", "th+tis"}}, {{"xkb", "th+tis"}, {"xkb", "th"}}},
    {"OtherSourcesStayInTheirOrder",
     {{"ibus", "anthy"}, {"xkb", "de"}},
     {{"ibus", "anthy"}, {"xkb", "de"}, {"xkb", "th"}}},
};
INSTANTIATE_TEST_SUITE_P(Rows, AddingThai, ::testing::ValuesIn(kAddRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GnomeInputSourcesTest, AddingForAUserWithNoSourcesKeepsTheirLayoutFirst)
{
    setSources({});
    // A shell that types German although no source names it (the keymap says so).
    struct GermanDesk : FakeShell {
        using FakeShell::FakeShell;
        std::string activeLayout() override { return "de"; }
    } desk(sourcesSettings);
    std::string error;
    auto input = GnomeInputSources::open(desk, error, kQuick);
    ASSERT_TRUE(input) << error;
    input->addSource("th");
    EXPECT_EQ(sources(), (std::vector<InputSource>{{"xkb", "de"}, {"xkb", "th"}}));
}

TEST_F(GnomeInputSourcesTest, SwitchingToThaiSendsTheBindingOnceAndThaiIsCurrent)
{
    setSources({{"xkb", "us"}, {"xkb", "th"}});
    GnomeInputSources& input = open();
    ASSERT_EQ(input.currentSource(), 0u);

    EXPECT_TRUE(input.switchTo("th"));
    EXPECT_EQ(shell->record, kSuperSpace);
    EXPECT_EQ(input.currentSource(), 1u);
    EXPECT_TRUE(shell->nothingHeld());

    // Asking for the layout that is active sends nothing.
    shell->record.clear();
    EXPECT_TRUE(input.switchTo("th"));
    EXPECT_TRUE(shell->record.empty());
}

// The shell makes the new layout active before its switcher lets the keyboard go; a key sent in
// between would be the shell's. The switch ends once it has let go, or says it has not.
TEST_F(GnomeInputSourcesTest, TheSwitchEndsOnceTheShellLetsTheKeyboardGo)
{
    setSources({{"xkb", "us"}, {"xkb", "th"}});
    shell->holdsAfterSwitch = 3;
    GnomeInputSources& input = open();
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(input.switchTo("th"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(shell->holdsTheKeyboard());

    shell->holdsAfterSwitch = std::numeric_limits<int>::max();
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(input.switchToNext());
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("another program still holds the keyboard"), std::string::npos) << log;
    EXPECT_EQ(shell->activeLayout(), "us");
    EXPECT_TRUE(shell->nothingHeld());
}

TEST_F(GnomeInputSourcesTest, ThaiMissingIsAddedThenSwitchedTo)
{
    setSources({{"xkb", "us"}});
    GnomeInputSources& input = open();
    EXPECT_TRUE(input.switchTo("th"));
    EXPECT_EQ(sources(), (std::vector<InputSource>{{"xkb", "us"}, {"xkb", "th"}}));
    EXPECT_EQ(shell->activeLayout(), "th");
    EXPECT_EQ(shell->record, kSuperSpace);
}

TEST_F(GnomeInputSourcesTest, NextGoesBackAndForthBetweenTwoSources)
{
    setSources({{"xkb", "us"}, {"xkb", "th"}});
    GnomeInputSources& input = open();
    for (const char* want : {"th", "us", "th"}) {
        SCOPED_TRACE(want);
        EXPECT_TRUE(input.switchToNext());
        EXPECT_EQ(shell->activeLayout(), want);
    }
    EXPECT_EQ(shell->switches, 3);
}

TEST_F(GnomeInputSourcesTest, NextWithASingleSourceSendsNothing)
{
    setSources({{"xkb", "us"}});
    EXPECT_FALSE(open().switchToNext());
    EXPECT_TRUE(shell->record.empty());
}

// Whatever the order of use, every one of four sources is reached, each within three uses of
// the bindings, and the keys of each use are all released again.
TEST_F(GnomeInputSourcesTest, EveryOneOfFourSourcesIsReachedWithinThreeSwitches)
{
    setSources({{"xkb", "us"}, {"xkb", "de"}, {"xkb", "fr"}, {"xkb", "th"}});
    shell->use("fr");
    shell->use("th");  // most recent first: th, fr, us, de
    GnomeInputSources& input = open();
    for (const char* want : {"de", "us", "th", "fr", "th", "de"}) {
        SCOPED_TRACE(want);
        const int before = shell->switches;
        EXPECT_TRUE(input.switchTo(want));
        EXPECT_EQ(shell->activeLayout(), want);
        EXPECT_LE(shell->switches - before, 3);
        EXPECT_TRUE(shell->nothingHeld());
    }
}

TEST_F(GnomeInputSourcesTest, TheUsersOwnBindingIsSent)
{
    setSources({{"xkb", "us"}, {"xkb", "th"}});
    writeBinding(bindingsSettings, "switch-input-source", {"<Control><Alt>k"});
    shell->forward = {XKB_KEY_Control_L, XKB_KEY_Alt_L, XKB_KEY_k};
    EXPECT_TRUE(open().switchTo("th"));
    EXPECT_EQ(shell->record, (std::vector<std::string>{"+Control_L", "+Alt_L", "+k", "-k", "-Alt_L",
                                                       "-Control_L"}));
}

TEST_F(GnomeInputSourcesTest, ABindingWhoseKeyTheKeymapLacksGivesWayToTheNextOne)
{
    setSources({{"xkb", "us"}, {"xkb", "th"}});
    writeBinding(bindingsSettings, "switch-input-source", {"<Super>XF86Keyboard", "<Super>space"});
    shell->missingKeys = {XKB_KEY_XF86Keyboard};
    EXPECT_TRUE(open().switchTo("th"));
    // The Super pressed for the first binding is let go before the second is tried.
    EXPECT_EQ(shell->record, (std::vector<std::string>{"+Super_L", "-Super_L", "+Super_L", "+space",
                                                       "-space", "-Super_L"}));
    EXPECT_TRUE(shell->nothingHeld());
}

struct FailureRow {
    const char* name;
    std::vector<const char*> binding;  // switch-input-source
    bool answers;                      // the shell acts on its binding
    std::string logged;                // part of the one line logged
    size_t keysSent;
    std::set<uint32_t> missingKeys = {};  // keysyms no key of the keymap carries
};

void PrintTo(const FailureRow& row, std::ostream* out)
{
    *out << row.name;
}

class FailedSwitch : public GnomeInputSourcesTest,
                     public ::testing::WithParamInterface<FailureRow> {};

// A switch that does not happen says why in the log, and leaves no key held.
TEST_P(FailedSwitch, IsLoggedAndLeavesNothingHeld)
{
    const FailureRow& row = GetParam();
    setSources({{"xkb", "us"}, {"xkb", "th"}});
    writeBinding(bindingsSettings, "switch-input-source", row.binding);
    shell->answers = row.answers;
    shell->missingKeys = row.missingKeys;
    GnomeInputSources& input = open();

    ::testing::internal::CaptureStderr();
    const bool switched = input.switchTo("th");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(switched);
    EXPECT_NE(log.find(row.logged), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(shell->record.size(), row.keysSent);
    EXPECT_TRUE(shell->nothingHeld());
    EXPECT_EQ(shell->activeLayout(), "us");
}

const FailureRow kFailureRows[] = {
    // Sent twice (the shell drops a binding while it takes up a change), then given up.
    {"TheShellIgnoresItsBinding",
     {"<Super>space"},
     false,
     "did not switch its input source on <Super>space (us is still active)",
     8},
    {"TheUserRemovedTheBinding", {}, true, "switch-input-source binding (none is set)", 0},
    {"TheBindingIsDisabled", {"disabled"}, true, "binding (disabled)", 0},
    {"TheBindingNamesNoKey",
     {"<Super>nosuchkey", "<Bogus>space"},
     true,
     "binding (<Super>nosuchkey, <Bogus>space)",
     0},
    // Without its modifier the key would reach the application: a space typed into it.
    {"TheKeymapLacksTheModifier",
     {"<Super>space"},
     true,
     "binding (<Super>space)",
     0,
     {XKB_KEY_Super_L}},
};
INSTANTIATE_TEST_SUITE_P(Rows, FailedSwitch, ::testing::ValuesIn(kFailureRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GnomeInputSourcesTest, AShellThatNeverTakesUpTheNewSourceIsLogged)
{
    setSources({{"xkb", "us"}});
    shell->reloads = false;
    shell->activeLayout();  // the shell has loaded the sources as they were
    GnomeInputSources& input = open();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(input.switchTo("th"));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("th is in the input sources, but the desktop's keymap did not take it up"),
              std::string::npos)
        << log;
    EXPECT_TRUE(shell->record.empty());
}

TEST_F(GnomeInputSourcesTest, WithoutAReadableLayoutNoSwitchIsGuessed)
{
    setSources({{"xkb", "us"}, {"xkb", "th"}});
    shell->blind = true;
    GnomeInputSources& input = open();
    EXPECT_EQ(input.currentSource(), std::nullopt);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(input.switchTo("th"));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot tell which layout is active"),
              std::string::npos);
    EXPECT_TRUE(shell->record.empty());
    // The desktop's own "next" needs no reading: its binding is sent.
    EXPECT_TRUE(input.switchToNext());
    EXPECT_EQ(shell->record, kSuperSpace);
}

struct AcceleratorRow {
    const char* text;
    std::optional<KeyChord> chord;
};

void PrintTo(const AcceleratorRow& row, std::ostream* out)
{
    *out << '"' << row.text << '"';
}

class Accelerators : public ::testing::TestWithParam<AcceleratorRow> {};

TEST_P(Accelerators, ParseAsGnomeWritesThem)
{
    EXPECT_EQ(parseAccelerator(GetParam().text), GetParam().chord);
}

const AcceleratorRow kAcceleratorRows[] = {
    {"<Super>space", KeyChord{{XKB_KEY_Super_L}, XKB_KEY_space}},
    {"<Shift><Super>space", KeyChord{{XKB_KEY_Shift_L, XKB_KEY_Super_L}, XKB_KEY_space}},
    {"<Primary><Alt>k", KeyChord{{XKB_KEY_Control_L, XKB_KEY_Alt_L}, XKB_KEY_k}},
    {"<ctrl><SHIFT>Tab", KeyChord{{XKB_KEY_Control_L, XKB_KEY_Shift_L}, XKB_KEY_Tab}},
    {"<Mod4>Space", KeyChord{{XKB_KEY_Super_L}, XKB_KEY_space}},
    {"<Control><Ctrl>F1", KeyChord{{XKB_KEY_Control_L}, XKB_KEY_F1}},
    {"XF86Keyboard", KeyChord{{}, XKB_KEY_XF86Keyboard}},
    {"", std::nullopt},
    {"disabled", std::nullopt},
    {"<Super>", std::nullopt},
    {"<Super", std::nullopt},
    {"<Bogus>space", std::nullopt},
    {"<Super>nosuchkey", std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Rows, Accelerators, ::testing::ValuesIn(kAcceleratorRows));

struct DesktopRow {
    const char* currentDesktop;  // XDG_CURRENT_DESKTOP; null: unset
    bool gnome;
};

void PrintTo(const DesktopRow& row, std::ostream* out)
{
    *out << (row.currentDesktop ? '"' + std::string(row.currentDesktop) + '"' : "unset");
}

class Desktops : public ::testing::TestWithParam<DesktopRow> {};

TEST_P(Desktops, GnomeOwnsTheLayoutWhenTheSessionNamesIt)
{
    EXPECT_EQ(gnomeOwnsKeyboardLayout(GetParam().currentDesktop), GetParam().gnome);
}

const DesktopRow kDesktopRows[] = {
    {"GNOME", true},  {"ubuntu:GNOME", true}, {"GNOME-Classic:GNOME", true}, {"gnome", true},
    {"KDE", false},   {"XFCE", false},        {"GNOME-Flashback", false},    {"", false},
    {nullptr, false}, {"X-Cinnamon", false},
};
INSTANTIATE_TEST_SUITE_P(Rows, Desktops, ::testing::ValuesIn(kDesktopRows));

}  // namespace
}  // namespace test
}  // namespace dwell
