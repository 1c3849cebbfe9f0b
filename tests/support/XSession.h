#pragma once
// A private X desktop for end-to-end tests: Xvfb on a free display number (-displayfd),
// openbox as the window manager, and the real clients a test needs. Everything it starts
// it stops again, by PID, when it is destroyed. No X11 header is included here.

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace dwell::test {

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

class XSession {
public:
    // Starts Xvfb (1280x1024x24, -noreset) and openbox; throws std::runtime_error when it
    // cannot. layouts: passed to setxkbmap -layout when not empty (e.g. "us,th").
    explicit XSession(const std::string& layouts = "us");
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // ":N"
    const std::string& display() const { return m_display; }
    // A fresh temporary folder for this session, removed at the end.
    const std::string& tempDir() const { return m_tempDir; }

    // Starts a program with DISPLAY set (and env added); it is stopped at the end.
    pid_t spawn(const std::vector<std::string>& argv,
                const std::map<std::string, std::string>& env = {});
    // Stops one spawned program now (SIGTERM, then SIGKILL after 2 s). Returns its exit
    // status as waitpid reports it, or -1.
    int stop(pid_t pid);
    // Whether a spawned program is still running.
    bool running(pid_t pid);
    // Runs a program to its end with DISPLAY set; returns its standard output.
    std::string run(const std::vector<std::string>& argv);

    // Polls pred every 20 ms until it holds or the timeout runs out.
    static bool waitFor(const std::function<bool()>& pred,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // An xterm -u8 (LANG=C.UTF-8) titled title running `cat > file`, given the focus.
    // Returns when its window is mapped and focused. What is typed lands in file.
    pid_t startCatTerminal(const std::string& file, const std::string& title = "target");
    // xev on a window of its own titled title, logging to file. Returns when mapped.
    pid_t startXev(const std::string& file, const std::string& title = "xev-target");

    // Top-level window by exact title (_NET_WM_NAME / WM_NAME), through the WM's client list.
    std::optional<unsigned long> findWindow(const std::string& title);
    std::optional<Geometry> geometry(unsigned long window);
    // Window that has the input focus (0 when none).
    unsigned long focusedWindow();
    void focus(unsigned long window);

    // Pointer and buttons, injected with XTest as a user would.
    void movePointer(int x, int y);
    void clickButton(int button);

    // Keycodes that the server holds down right now (XQueryKeymap). Empty when none.
    std::vector<int> keysDown();
    // Whether any pointer button is held now.
    bool buttonsDown();

    // Saves a PNG of the whole screen.
    void screenshot(const std::string& pngPath);

    // Reads a whole file; empty when it is missing.
    static std::string readFile(const std::string& path);
    // The folder that holds the built programs (DWELL_BIN_DIR).
    static std::string binDir();

private:
    std::string m_display;
    std::string m_tempDir;
    std::vector<pid_t> m_children;
    void* m_xdisplay = nullptr;  // Display*, opened on demand
    void* xdisplay();
};

}  // namespace dwell::test
