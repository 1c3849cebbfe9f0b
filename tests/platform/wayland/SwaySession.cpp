#include "SwaySession.h"

#include "SessionUser.h"

#include "support/Files.h"
#include "support/ProcessGroup.h"
#include "support/Spawn.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace dwell::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string SwaySession::missingPackages()
{
    return packagesMissingFor({{"sway", "sway"},
                               {"swaymsg", "sway"},
                               {"foot", "foot"},
                               {"Xwayland", "xwayland"},
                               {"xwininfo", "x11-utils"},
                               {"xdotool", "xdotool"},
                               {"setpriv", "util-linux"}});
}

SwaySession::SwaySession()
{
    m_dropPrivileges = ::geteuid() == 0;
    m_dir = makeSessionFolder("dwell-sway");
    m_runtimeDir = m_dir + "/run";
    ::mkdir(m_runtimeDir.c_str(), 0700);
    std::ofstream(m_dir + "/sway.conf")
        << "output HEADLESS-1 resolution 1280x800 position 0 0\n"
        // The X display of XWayland, for the test to read.
        << "exec sh -c 'echo \"$DISPLAY\" > " << m_dir << "/display'\n";
    if (m_dropPrivileges)
        giveToSessionUser(m_dir);
    std::vector<std::string> sway = {"sway", "-c", m_dir + "/sway.conf"};
    std::vector<std::string> argv = asUser(sway, {{"WLR_BACKENDS", "headless"},
                                                  {"WLR_LIBINPUT_NO_DEVICES", "1"},
                                                  {"WLR_RENDERER", "pixman"}});
    // The compositor has no socket names yet: take them out of its environment.
    argv.erase(std::remove_if(argv.begin(), argv.end(),
                              [](const std::string& a) {
                                  return a.starts_with("WAYLAND_DISPLAY=")
                                         || a.starts_with("DISPLAY=");
                              }),
               argv.end());
    const int log = ::open((m_dir + "/sway.log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    m_sway = spawnGroup(argv, {}, log);
    ::close(log);
    try {
        waitUntil("sway's sockets and its XWayland display", [&] {
            m_ipcSocket.clear();
            for (const auto& entry : fs::directory_iterator(m_runtimeDir))
                if (entry.path().filename().string().starts_with("sway-ipc."))
                    m_ipcSocket = entry.path();
            m_xDisplay = readFile(m_dir + "/display");
            while (!m_xDisplay.empty() && m_xDisplay.back() == '\n')
                m_xDisplay.pop_back();
            return !m_ipcSocket.empty() && !waylandSocket().empty() && !m_xDisplay.empty();
        });
    } catch (...) {
        stopGroup(m_sway);
        throw;
    }
}

SwaySession::~SwaySession()
{
    stopGroups(m_children);
    stopGroup(m_sway);
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
}

std::string SwaySession::waylandSocket() const
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(m_runtimeDir, ec)) {
        const std::string name = entry.path().filename();
        if (name.starts_with("wayland-") && !name.ends_with(".lock"))
            return entry.path();
    }
    return {};
}

std::vector<std::string> SwaySession::asUser(std::vector<std::string> argv,
                                             const std::map<std::string, std::string>& env) const
{
    const std::map<std::string, std::string> own = {
        {"WAYLAND_DISPLAY", fs::path(waylandSocket()).filename()},
        {"DISPLAY", m_xDisplay},
        // Programs started here find no session bus: nothing autolaunches one that would
        // outlive the test.
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_dir + "/no-bus"},
    };
    return asSessionUser(m_dropPrivileges, sessionEnvironment(m_dir, m_runtimeDir, own, env), argv);
}

pid_t SwaySession::spawn(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& env)
{
    const pid_t pid = spawnGroup(asUser(argv, env), {});
    m_children.push_back(pid);
    return pid;
}

void SwaySession::kill(pid_t pid)
{
    killGroup(pid);
    std::erase(m_children, pid);
}

std::string SwaySession::run(const std::vector<std::string>& argv)
{
    return runToEnd(asUser(argv, {})).output;
}

std::string SwaySession::swaymsg(const std::vector<std::string>& args)
{
    std::vector<std::string> argv = {"swaymsg", "-s", m_ipcSocket};
    argv.insert(argv.end(), args.begin(), args.end());
    return runToEnd(argv).output;
}

std::string SwaySession::focusedAppId()
{
    // In each window's node of sway's tree "focused" comes before "app_id", with only its
    // rectangles (one level of braces) between them.
    const std::string tree = swaymsg({"-t", "get_tree"});
    static const std::regex focused(
        R"re("focused": true,(?:[^{}\[\]]|\{[^{}]*\}|\[\s*\])*?"app_id": "([^"]*)")re");
    std::smatch m;
    return std::regex_search(tree, m, focused) ? m[1].str() : std::string();
}

pid_t SwaySession::startFoot(const std::string& appId, const std::string& command)
{
    const pid_t pid = spawn({"foot", "--app-id", appId, "--title", appId, "sh", "-c", command});
    waitUntil("foot " + appId + " to have the focus", [&] { return focusedAppId() == appId; });
    return pid;
}

void SwaySession::focus(const std::string& appId)
{
    swaymsg({"[app_id=\"" + appId + "\"]", "focus"});
    waitUntil(appId + " to have the focus", [&] { return focusedAppId() == appId; });
}

std::vector<int> SwaySession::virtualKeyboardLayouts()
{
    const std::string inputs = swaymsg({"-t", "get_inputs"});
    static const std::regex keyboard(
        R"re("identifier": "[^"]*virtual_keyboard"[^{}]*?"xkb_active_layout_index": (\d+))re");
    std::vector<int> out;
    for (auto it = std::sregex_iterator(inputs.begin(), inputs.end(), keyboard);
         it != std::sregex_iterator(); ++it)
        out.push_back(std::stoi((*it)[1]));
    return out;
}

int SwaySession::virtualKeyboards()
{
    return static_cast<int>(virtualKeyboardLayouts().size());
}

void SwaySession::movePointer(int x, int y)
{
    swaymsg({"seat", "seat0", "cursor", "set", std::to_string(x), std::to_string(y)});
}

void SwaySession::pointAtXWindow(int x, int y)
{
    pointXWaylandAt([this](const std::vector<std::string>& argv) { return run(argv); },
                    [this](int toX, int toY) { movePointer(toX, toY); }, x, y);
}

void SwaySession::clickXWindow(int x, int y)
{
    pointAtXWindow(x, y);
    swaymsg({"seat", "seat0", "cursor", "press", "button1"});
    swaymsg({"seat", "seat0", "cursor", "release", "button1"});
}

ScreenRect SwaySession::waitForXWindow(const std::string& name, std::chrono::milliseconds timeout)
{
    return waitForXWaylandWindow([this](const std::vector<std::string>& argv) { return run(argv); },
                                 name, timeout);
}

}  // namespace dwell::test
