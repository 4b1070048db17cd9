/*
 * Starts a private Xvfb server for each test, runs the editor and helper programs on it as child
 * processes with a chosen environment, and drives and inspects them through command-line tools run
 * by RunTool. Spawn forks children that are killed when the test process dies, and ReadUntil and
 * Reap put a deadline on every wait. TXServer learns its display number through -displayfd, then
 * polls with xcb until the server accepts connections. TEditor and TBackgroundProgram hand that
 * display to their children, and the editor also gets TEditorUser's folders, whose settings file
 * is read and written through QSettings. TWindowManagerStandIn talks to the server directly over
 * xcb to put windows into frames and publish _NET_CLIENT_LIST.
 */
#include "x11/x_session.h"

#include <QSettings>

#include <xcb/xcb.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace x11 {

namespace {

using TClock = std::chrono::steady_clock;

// Interval between polls of window lists, focus and the server's first connection.
constexpr auto PollStep = 15ms;

// The process environment with `set` put in (or replaced) and `unset` taken out.
std::vector<std::string> Environment(const std::vector<std::pair<std::string, std::string>>& set,
                                     const std::vector<std::string>& unset = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // The key is the text before the first '='; an entry with no '=' is its own key, because
        // find gives npos and substr then takes everything.
        const std::string key = entry.substr(0, entry.find('='));
        bool dropped = false;
        for (const auto& [k, v] : set) {
            dropped = dropped || k == key;
        }
        for (const auto& k : unset) {
            dropped = dropped || k == key;
        }
        // Each key that is set or unset is dropped here, so a set key appears once, with its new
        // value, at the end. For example, DISPLAY=:0 inherited and {DISPLAY, :5} given leaves only
        // DISPLAY=:5.
        if (!dropped) {
            env.push_back(entry);
        }
    }
    for (const auto& [k, v] : set) {
        env.push_back(k + "=" + v);
    }
    return env;
}

// The pointers point into the strings' own storage, so `strings` must outlive the result; the
// trailing null ends the array as exec requires.
std::vector<char*> Pointers(const std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (const std::string& s : strings) {
        p.push_back(const_cast<char*>(s.c_str()));
    }
    p.push_back(nullptr);
    return p;
}

// fork and exec with stdin from /dev/null, stdout to `out` and stderr to `err`. The child dies
// with the test, so that a test killed on a timeout leaves no server or editor behind. `keep` is
// a descriptor the child is to inherit.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int out,
            int err, int keep = -1, const std::string& folder = {}) {
    // Everything the child touches is made before the fork.
    const std::vector<char*> args = Pointers(argv);
    const std::vector<char*> envp = Pointers(env);
    // Taken before the fork so the child can tell whether the test died before the death signal
    // was armed.
    const pid_t parent = getpid();
    // The parent returns here with the child's pid, or with -1 when the fork failed, which callers
    // check.
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // PR_SET_PDEATHSIG only covers a parent that dies later; a parent already gone shows up as a
    // different parent pid.
    if (getppid() != parent) {
        _exit(127);
    }
    const int in = open("/dev/null", O_RDONLY);
    // dup2 clears close-on-exec on descriptors 0, 1 and 2, so the pipe ends and /dev/null opened
    // with O_CLOEXEC still reach the program.
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (keep >= 0) {
        // Clears close-on-exec so this one descriptor, such as Xvfb's -displayfd pipe, survives
        // the exec.
        fcntl(keep, F_SETFD, 0);
    }
    // A folder that cannot be entered ends the child with 127, the same status as a failed exec.
    if (!folder.empty() && chdir(folder.c_str()) != 0) {
        _exit(127);
    }
    execvpe(args[0], args.data(), envp.data());
    // Reached only when exec failed; _exit skips the forked copy's exit handlers and stdio
    // buffers.
    _exit(127);
}

int DevNull() {
    // Close-on-exec, so only the copies put in place by dup2 reach a child.
    return open("/dev/null", O_WRONLY | O_CLOEXEC);
}

int Remaining(TClock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now());
    // Clamped to zero once the deadline has passed, which makes poll return at once.
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Reads from `fd` until its end, until `done` says enough, or until the deadline.
bool ReadUntil(int fd, std::string& text, TClock::time_point deadline,
               const std::function<bool(const std::string&)>& done) {
    char buffer[4096];
    while (!done(text)) {
        pollfd p{fd, POLLIN, 0};
        // A deadline already passed makes this a single check without waiting, which ReadAvailable
        // relies on.
        const int ready = poll(&p, 1, Remaining(deadline));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the time ran out; a negative value is a poll error. Either way the caller
        // learns that the end was not reached.
        if (ready <= 0) {
            return false;
        }
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A read of zero bytes means every writer has closed its end, for example because the
        // child exited.
        if (n <= 0) {
            return true; // the end
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

// Waits for `pid` until the deadline; the raw status, or none while it still runs.
std::optional<int> Reap(pid_t pid, TClock::time_point deadline) {
    for (;;) {
        int status = 0;
        // WNOHANG keeps this loop in charge of the deadline; zero means the child still runs.
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            return status;
        }
        if (r < 0 && errno != EINTR) {
            // For example, a pid already reaped gives ECHILD; -1 is returned as its status so it
            // is not waited for again.
            return -1; // not ours any more
        }
        if (TClock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(5ms);
    }
}

// Ends `pid` politely, then firmly.
void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    // Five seconds' grace after SIGTERM, then SIGKILL and a blocking wait, so no zombie is left.
    if (!Reap(pid, TClock::now() + 5s)) {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
    }
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Blank lines are dropped, so a tool's trailing newline adds no entry.
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::vector<TWindowId> WindowIds(const TToolResult& r) {
    std::vector<TWindowId> ids;
    // A failed search yields no ids; a line that is not a number makes stoul throw.
    if (r.Status == 0) {
        for (const std::string& line : Lines(r.Out)) {
            ids.push_back(static_cast<TWindowId>(std::stoul(line)));
        }
    }
    return ids;
}

} // namespace

TToolResult RunTool(const std::string& display, const std::vector<std::string>& argv,
                    std::chrono::milliseconds timeout) {
    TToolResult result;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        return result;
    }
    const int null = DevNull();
    // Only stdout is captured; stderr goes to /dev/null.
    const pid_t pid = Spawn(argv, Environment({{"DISPLAY", display}}), out[1], null);
    // The parent's copy of the write end must be closed, or the read below would never see the end
    // and would always wait out the deadline.
    close(out[1]);
    close(null);
    const auto deadline = TClock::now() + timeout;
    const bool ended =
        ReadUntil(out[0], result.Out, deadline, [](const std::string&) { return false; });
    close(out[0]);
    if (pid < 0) {
        return result;
    }
    // The same deadline covers both reading and reaping, so timeout bounds the whole run.
    std::optional<int> status = ended ? Reap(pid, deadline) : std::nullopt;
    if (!status) {
        // A tool that overran is killed and reaped, and its Status is left unset.
        kill(pid, SIGKILL);
        Reap(pid, TClock::now() + 5s);
        return result;
    }
    // A tool ended by a signal counts as -1.
    result.Status = WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    return result;
}

std::ostream& operator<<(std::ostream& out, const TPoint& p) {
    return out << "(" << p.X << ", " << p.Y << ")";
}

std::ostream& operator<<(std::ostream& out, const TGeometry& g) {
    return out << g.Width << "x" << g.Height << " at (" << g.X << ", " << g.Y << ")";
}

// --- TXServer ---

TXServer::TXServer() {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        Failure = "no pipe for -displayfd";
        return;
    }
    const int null = DevNull();
    // The screen size matches the 1280 by 1024 bounds the window tests check; -noreset keeps the
    // server as it is when the last client disconnects, as the connection probes below do.
    const pid_t pid = Spawn({"Xvfb", "-displayfd", std::to_string(report[1]), "-screen", "0",
                             "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                            Environment({}), null, null, report[1]);
    // Closing the parent's write end means an Xvfb that dies without writing gives end of file at
    // once instead of a 15-second wait.
    close(report[1]);
    close(null);
    // The server writes its display number once it is ready, or nothing when it fails.
    std::string number;
    const auto deadline = TClock::now() + 15s;
    ReadUntil(report[0], number, deadline,
              [](const std::string& t) { return t.find('\n') != std::string::npos; });
    close(report[0]);
    if (pid < 0 || number.find('\n') == std::string::npos) {
        Failure = "Xvfb did not report a display";
        if (pid > 0) {
            Stop(pid);
        }
        return;
    }
    // For example, "5\n" gives ":5".
    Name = ":" + number.substr(0, number.find('\n'));
    // Shares the 15-second deadline with the display report; Pid is set only on success, so the
    // destructor stops only a server that came up, and the failure paths stop it themselves.
    while (TClock::now() < deadline) {
        // xcb_connect returns a connection object even on failure, so every attempt is
        // disconnected.
        xcb_connection_t* c = xcb_connect(Name.c_str(), nullptr);
        const bool connected = xcb_connection_has_error(c) == 0;
        xcb_disconnect(c);
        if (connected) {
            Pid = pid;
            return;
        }
        std::this_thread::sleep_for(PollStep);
    }
    Failure = "Xvfb on " + Name + " accepted no connection";
    Stop(pid);
}

TXServer::~TXServer() {
    if (Pid > 0) {
        Stop(Pid);
    }
}

bool TXServer::Screenshot(const std::string& path) const {
    // Grabs the whole root window with ImageMagick's import, with a longer timeout than for other
    // tools.
    return Tool({"import", "-window", "root", path}, 20s).Status == 0;
}

// --- TEditorUser ---

TEditorUser::TEditorUser() = default; // QTemporaryDir makes each folder 0700

std::string TEditorUser::ConfigHome() const {
    return Config.path().toStdString();
}

std::string TEditorUser::RuntimeDir() const {
    return Runtime.path().toStdString();
}

std::string TEditorUser::SettingsFile() const {
    // The file the editor's QSettings reads under the XDG_CONFIG_HOME it is given.
    return ConfigHome() + "/Quillmoran/Vantrokelmissory/1.0.conf";
}

std::optional<TPoint> TEditorUser::StoredPlace() const {
    const QSettings ini(QString::fromStdString(SettingsFile()), QSettings::IniFormat);
    bool left = false;
    bool top = false;
    // A missing key or a value that is not an integer clears its flag, and either one makes the
    // place unknown.
    const TPoint p{ini.value("Left").toInt(&left), ini.value("Top").toInt(&top)};
    if (!left || !top) {
        return std::nullopt;
    }
    return p;
}

void TEditorUser::StorePlace(int left, int top) const {
    Store("Left", std::to_string(left));
    Store("Top", std::to_string(top));
}

void TEditorUser::Store(const std::string& key, const std::string& value) const {
    // Each call opens the file afresh, and QSettings writes it back when destroyed at the end, so
    // separate stores add up.
    QSettings ini(QString::fromStdString(SettingsFile()), QSettings::IniFormat);
    ini.setValue(QString::fromStdString(key), QString::fromStdString(value));
}

// --- TEditor ---

TEditor::TEditor(const TXServer& server, const TEditorUser& user,
                 const std::vector<std::string>& arguments, const std::string& folder,
                 const std::string& binary)
    : Server(server), OpensFile(!arguments.empty()) {
    // A process-wide counter gives each editor its own log, even within one test.
    static std::atomic<int> count = 0;
    LogFile = user.RuntimeDir() + "/editor-" + std::to_string(++count) + ".log";
    const int log = open(LogFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::vector<std::string> argv{binary.empty() ? std::string(VKO_EDITOR_BINARY) : binary};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The XDG folders make the editor use this user's settings and runtime folder; WAYLAND_DISPLAY
    // and SESSION_MANAGER are taken out of the inherited environment.
    Process = Spawn(argv,
                    Environment({{"DISPLAY", server.Display()},
                                 {"QT_QPA_PLATFORM", "xcb"},
                                 {"XDG_CONFIG_HOME", user.ConfigHome()},
                                 {"XDG_RUNTIME_DIR", user.RuntimeDir()}},
                                {"WAYLAND_DISPLAY", "SESSION_MANAGER"}),
                    log, log, -1, folder);
    // The child holds its own copies of the log descriptor from the fork.
    close(log);
}

TEditor::~TEditor() {
    Kill();
}

TWindowId TEditor::WaitForMainWindow(std::chrono::milliseconds timeout) {
    const auto deadline = TClock::now() + timeout;
    for (;;) {
        const auto ids =
            WindowIds(Server.Tool({"xdotool", "search", "--all", "--onlyvisible", "--pid",
                                   std::to_string(Process), "--name", "^Vantrokelmissory"}));
        if (!ids.empty()) {
            Main = ids.front();
            break;
        }
        // Returns 0 early once the editor has exited instead of waiting out the timeout.
        if (!Running() || TClock::now() >= deadline) {
            return 0;
        }
        std::this_thread::sleep_for(PollStep);
    }
    // The window opens a file of its command line once it has painted: the title names a file
    // then, or a message box says why it could not.
    while (OpensFile && WindowName().find(" [") == std::string::npos &&
           VisibleWindows().size() < 2 && TClock::now() < deadline) {
        std::this_thread::sleep_for(PollStep);
    }
    return Main;
}

std::string TEditor::WindowName(TWindowId window) const {
    std::string name =
        Server.Tool({"xdotool", "getwindowname", std::to_string(Window(window))}).Out;
    // Strips xdotool's newline; a failed call gives an empty name.
    if (!name.empty() && name.back() == '\n') {
        name.pop_back();
    }
    return name;
}

std::optional<TGeometry> TEditor::Geometry(TWindowId window) const {
    const TToolResult r =
        Server.Tool({"xdotool", "getwindowgeometry", "--shell", std::to_string(Window(window))});
    if (r.Status != 0) {
        return std::nullopt;
    }
    TGeometry g;
    int found = 0;
    for (const std::string& line : Lines(r.Out)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            continue;
        }
        const std::string key = line.substr(0, eq);
        // For example, the line "X=160" sets g.X to 160; lines with other keys, such as WINDOW,
        // are skipped.
        const int value = std::atoi(line.c_str() + eq + 1);
        for (auto [name, field] : {std::pair{"X", &g.X}, std::pair{"Y", &g.Y},
                                   std::pair{"WIDTH", &g.Width}, std::pair{"HEIGHT", &g.Height}}) {
            if (key == name) {
                *field = value;
                ++found;
            }
        }
    }
    // All four values are needed; a partial answer gives no geometry.
    if (found != 4) {
        return std::nullopt;
    }
    return g;
}

std::vector<TWindow> TEditor::VisibleWindows() const {
    std::vector<TWindow> windows;
    for (const TWindowId id : WindowIds(Server.Tool(
             {"xdotool", "search", "--onlyvisible", "--pid", std::to_string(Process)}))) {
        windows.push_back({id, WindowName(id)});
    }
    return windows;
}

std::optional<TWindow> TEditor::WaitForOtherWindow(const std::string& name,
                                                   std::chrono::milliseconds timeout) {
    const auto deadline = TClock::now() + timeout;
    // The loop body runs at least once, so a zero timeout still checks once; an empty name accepts
    // any window but the main one.
    do {
        for (const TWindow& w : VisibleWindows()) {
            if (w.Id != Main && (name.empty() || w.Name == name)) {
                return w;
            }
        }
        if (!Running()) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(PollStep);
    } while (TClock::now() < deadline);
    return std::nullopt;
}

namespace {

// xdotool typing keys, after `before` (a focus command, or nothing).
std::vector<std::string> KeyCommand(std::vector<std::string> before,
                                    const std::vector<std::string>& keys, int delayMs) {
    // For example, focus {"windowfocus","--sync","42"}, keys {"ctrl+s"} and delay 12 give xdotool
    // windowfocus --sync 42 key --delay 12 ctrl+s, with xdotool chaining the two commands.
    before.insert(before.begin(), "xdotool");
    before.insert(before.end(), {"key", "--delay", std::to_string(delayMs)});
    before.insert(before.end(), keys.begin(), keys.end());
    return before;
}

} // namespace

bool TEditor::SendKeys(const std::vector<std::string>& keys, TWindowId window, int delayMs) const {
    // --sync waits until the window has the focus before the keys go out.
    const std::vector<std::string> focus{"windowfocus", "--sync", std::to_string(Window(window))};
    return Server.Tool(KeyCommand(focus, keys, delayMs), 10s).Status == 0;
}

bool TEditor::TypeKeys(const std::vector<std::string>& keys, int delayMs) const {
    // Without a focus command the keys go to whatever window has the focus, such as a menu or
    // dialog that took it itself.
    return Server.Tool(KeyCommand({}, keys, delayMs), 10s).Status == 0;
}

bool TEditor::WaitForFocus(TWindowId window, std::chrono::milliseconds timeout) const {
    // xdotool prints the id with a newline, so the comparison includes it.
    const std::string wanted = std::to_string(Window(window)) + "\n";
    const auto deadline = TClock::now() + timeout;
    do {
        if (Server.Tool({"xdotool", "getwindowfocus"}).Out == wanted) {
            return true;
        }
        std::this_thread::sleep_for(PollStep);
    } while (TClock::now() < deadline);
    return false;
}

std::optional<int> TEditor::WaitForExit(std::chrono::milliseconds timeout) {
    // The status is kept once reaped, so later calls never wait on a pid that is gone.
    if (!Status && Process > 0) {
        Status = Reap(Process, TClock::now() + timeout);
    }
    // An end by a signal, or the -1 from Reap, gives no exit code.
    if (!Status || !WIFEXITED(*Status)) {
        return std::nullopt;
    }
    return WEXITSTATUS(*Status);
}

bool TEditor::Running() {
    WaitForExit(0ms);
    // A failed fork leaves Process at or below zero, which never counts as running.
    return Process > 0 && !Status;
}

void TEditor::Kill() {
    if (Running()) {
        kill(Process, SIGKILL);
        // Waits after SIGKILL so the child is reaped and its status kept.
        WaitForExit(10s);
    }
}

std::string TEditor::Log() const {
    // Reads the whole log as it stands now, with stdout and stderr together.
    std::ifstream in(LogFile);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// --- TBackgroundProgram ---

TBackgroundProgram::TBackgroundProgram(const TXServer& server,
                                       const std::vector<std::string>& argv) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        return;
    }
    // stdout and stderr share one pipe, which WaitForLine and Output read.
    Process = Spawn(argv, Environment({{"DISPLAY", server.Display()}}), out[1], out[1]);
    close(out[1]);
    Out = out[0];
}

TBackgroundProgram::~TBackgroundProgram() {
    Kill();
    if (Out >= 0) {
        close(Out);
    }
}

void TBackgroundProgram::ReadAvailable() {
    if (Out >= 0) {
        // A deadline of now makes each poll a check without waiting, so this takes only what is
        // buffered already.
        ReadUntil(Out, Text, TClock::now(), [](const std::string&) { return false; });
    }
}

bool TBackgroundProgram::WaitForLine(const std::string& line, std::chrono::milliseconds timeout) {
    const auto has = [&line](const std::string& text) {
        for (std::size_t at = text.find(line); at != std::string::npos;
             at = text.find(line, at + 1)) {
            // Only a whole line counts: it starts the text or follows a newline, and a newline
            // follows it. For example, in "xready\nready\n" the line "ready" is rejected at 1 and
            // accepted at 7.
            const bool starts = at == 0 || text[at - 1] == '\n';
            const std::size_t end = at + line.size();
            if (starts && end < text.size() && text[end] == '\n') {
                return true;
            }
        }
        return false;
    };
    const auto deadline = TClock::now() + timeout;
    while (!has(Text)) {
        if (Out < 0) {
            return false;
        }
        const std::size_t before = Text.size();
        const auto lineEnd = [before](const std::string& t) {
            // Looks only at text added after `before`, so a fresh newline is needed before the
            // search runs again.
            return t.find('\n', before) != std::string::npos;
        };
        // Reads until a line ends, the output ends or the time runs out.
        if (!ReadUntil(Out, Text, deadline, lineEnd) || !lineEnd(Text)) {
            return false;
        }
    }
    return true;
}

std::optional<int> TBackgroundProgram::WaitForExit(std::chrono::milliseconds timeout) {
    if (!Status && Process > 0) {
        Status = Reap(Process, TClock::now() + timeout);
    }
    if (!Status || !WIFEXITED(*Status)) {
        return std::nullopt;
    }
    return WEXITSTATUS(*Status);
}

bool TBackgroundProgram::Running() {
    WaitForExit(0ms);
    return Process > 0 && !Status;
}

void TBackgroundProgram::Kill() {
    if (Running()) {
        kill(Process, SIGKILL);
        WaitForExit(10s);
    }
}

std::string TBackgroundProgram::Output() {
    // Drains what is waiting, then returns everything gathered since the start.
    ReadAvailable();
    return Text;
}

// --- TWindowManagerStandIn ---

TWindowManagerStandIn::TWindowManagerStandIn(const TXServer& server)
    : C(xcb_connect(server.Display().c_str(), nullptr)) {
    if (!Ok()) {
        return;
    }
    // The first screen's root, where the frames and the client list go.
    Root = xcb_setup_roots_iterator(xcb_get_setup(C)).data->root;
    const char name[] = "_NET_CLIENT_LIST";
    // Creates the atom when missing; sizeof name - 1 leaves out the terminator.
    const auto cookie = xcb_intern_atom(C, 0, sizeof name - 1, name);
    if (auto* reply = xcb_intern_atom_reply(C, cookie, nullptr)) {
        Atom = reply->atom;
        std::free(reply);
    }
}

TWindowManagerStandIn::~TWindowManagerStandIn() {
    if (Ok()) {
        xcb_delete_property(C, Root, Atom);
        Sync();
    }
    xcb_disconnect(C); // the save set puts the framed windows back on the root
}

bool TWindowManagerStandIn::Ok() const {
    return xcb_connection_has_error(C) == 0;
}

void TWindowManagerStandIn::Frame(TWindowId window, int frames) {
    // With zero frames the window is reparented straight onto the root.
    TWindowId parent = Root;
    for (int i = 0; i < frames; ++i) {
        const TWindowId frame = xcb_generate_id(C);
        // Each frame is an 800 by 700 child of the one before, so the window ends up nested
        // `frames` levels deep.
        xcb_create_window(C, XCB_COPY_FROM_PARENT, frame, parent, 0, 0, 800, 700, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(C, frame);
        parent = frame;
    }
    // The save set makes the server return the window to the root when this connection closes.
    xcb_change_save_set(C, XCB_SET_MODE_INSERT, window);
    xcb_reparent_window(C, window, parent, 0, 0);
    Sync();
}

void TWindowManagerStandIn::List(TWindowId window) {
    // Appends one 32-bit window id to the root's _NET_CLIENT_LIST.
    xcb_change_property(C, XCB_PROP_MODE_APPEND, Root, Atom, XCB_ATOM_WINDOW, 32, 1, &window);
    Sync();
}

void TWindowManagerStandIn::Sync() {
    // A round trip: the reply comes only after the server has handled every earlier request; free
    // also takes the null of a failed reply.
    std::free(xcb_get_input_focus_reply(C, xcb_get_input_focus(C), nullptr));
}

} // namespace x11
